#include "characters/navpath_manager.h"

#include "host/scene/scene_object.h"

namespace game {

void navpath_manager::on_create() { nodeArray = nodeList; }

bool navpath_manager::hasNode(int index) const {
  return index >= 0 && index < nodeCount() && nodeArray[static_cast<size_t>(index)];
}

host::Vec3 navpath_manager::getNodePosition(int index) const {
  if (!hasNode(index)) return transform().position();
  return nodeArray[static_cast<size_t>(index)]->transform().position();
}

HOST_REGISTER(navpath_manager, host::Component) {
  t.field("nodeList", &navpath_manager::nodeList, "the path's node objects, in order");
}

}  // namespace game
