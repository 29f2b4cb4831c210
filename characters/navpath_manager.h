#pragma once
// A nav path: the ordered node objects of a path and the index of the node
// to head for next. NPCs walk toward that node's position.
//
// Only what the NPCs use so far: the node list, the next-node index and the
// position look-up. Node scripting, saving and restoring come with the path
// nodes.
#include <vector>

#include "host/core/math.h"
#include "host/scene/component.h"

namespace game {

class ufo_sportsmodel_fly;

class navpath_manager : public host::Component {
  HOST_TYPE(navpath_manager)
 public:
  std::vector<host::Ref<host::SceneObject>> nodeList;  // in path order
  // The craft body that follows this path, if any: once it has finished its
  // path, the first node is marked as start and the last as end.
  host::Ref<ufo_sportsmodel_fly> ufosportsmodelflyscript;

  int getNextNodeInPath() const { return nextNode; }
  // World position of node `index`. An index outside the path, or a node
  // that no longer exists, gives the manager's own position.
  host::Vec3 getNodePosition(int index) const;
  // Whether `index` names a node of the path that still exists.
  bool hasNode(int index) const;
  int nodeCount() const { return static_cast<int>(nodeArray.size()); }

  void on_create() override;
  void on_frame() override;

  // The path's nodes, copied from nodeList when the manager is created.
  std::vector<host::Ref<host::SceneObject>> nodeArray;
  int nextNode = 0;
};

}  // namespace game
