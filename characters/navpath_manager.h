#pragma once
// A nav path: the ordered node volumes of a path and the index of the node
// to head for next. NPCs walk toward that node's position; the craft model
// flies toward it. Nodes hand the follower on (`setNextNodeInPath`); the
// index is saved by the scene exit and restored at scene start from the
// carried-over nav path entries, matched by the manager's object name.
//
// A node that is missing from the list or destroyed is reported once and
// skipped: the path heads for the next node that exists.
#include <string>
#include <vector>

#include "game_flow/settings.h"
#include "host/core/math.h"
#include "host/scene/component.h"

namespace game {

class ufo_sportsmodel_fly;

class navpath_manager : public host::Component {
  HOST_TYPE(navpath_manager)
 public:
  std::vector<host::Ref<host::SceneObject>> nodeList;  // in path order
  host::Ref<ufo_sportsmodel_fly> ufosportsmodelflyscript;
  host::Ref<host::Component> sspcraftflyscript;  // not read
  host::Ref<Settings> GameSettings;

  int getNextNodeInPath() const { return nextNode; }
  // World position of node `index`. An index outside the path, or a node
  // that no longer exists, gives the manager's own position.
  host::Vec3 getNodePosition(int index) const;
  // The node's object name; empty for an index outside the path or a node
  // that no longer exists.
  std::string getNodeName(int index) const;
  host::SceneObject* getNavPathNodeGO(int index) const;
  // Whether `index` names a node of the path that still exists.
  bool hasNode(int index) const;
  int nodeCount() const { return static_cast<int>(nodeArray.size()); }
  // The index, or 0 past the last node.
  void setNextNodeInPath(int index);
  int getFirstPathNode() const { return 0; }

  void on_create() override;
  void on_start() override;
  void on_frame() override;

  // The path's nodes, copied from nodeList when the manager is created.
  std::vector<host::Ref<host::SceneObject>> nodeArray;
  int nextNode = 0;
  std::string nodename, prevnodename;

 private:
  void restore_to(int index);
  // Moves nextNode on past nodes that do not exist (reporting each once).
  void skip_missing();
  std::vector<bool> reported_;
};

}  // namespace game
