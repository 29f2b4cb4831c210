#include "characters/navpath_manager.h"

#include "characters/navpath_node.h"
#include "host/scene/scene_object.h"
#include "world/ufo_sportsmodel_fly.h"

namespace game {

void navpath_manager::on_create() { nodeArray = nodeList; }

bool navpath_manager::hasNode(int index) const {
  return index >= 0 && index < nodeCount() && nodeArray[static_cast<size_t>(index)];
}

host::Vec3 navpath_manager::getNodePosition(int index) const {
  if (!hasNode(index)) return transform().position();
  return nodeArray[static_cast<size_t>(index)]->transform().position();
}

void navpath_manager::on_frame() {
  if (!ufosportsmodelflyscript || !ufosportsmodelflyscript->getFinishCurrentPathState() || nodeArray.empty()) return;
  if (auto* first = nodeArray.front() ? nodeArray.front()->get<navpath_node>() : nullptr) first->IsStartNode = true;
  if (auto* last = nodeArray.back() ? nodeArray.back()->get<navpath_node>() : nullptr) last->IsEndNode = true;
}

HOST_REGISTER(navpath_manager, host::Component) {
  t.field("nodeList", &navpath_manager::nodeList, "the path's node objects, in order");
  t.field("ufosportsmodelflyscript", &navpath_manager::ufosportsmodelflyscript, "the craft body following this path");
}

}  // namespace game
