#include "characters/navpath_node.h"

#include "characters/navpath_manager.h"
#include "game_flow/scene_trigger.h"
#include "host/scene/scene_object.h"
#include "world/ssp_craft.h"
#include "world/ufo_sportsmodel_fly.h"

namespace game {

namespace {
bool is_follower(const host::SceneObject& o) {
  for (const char* tag : {"npc_enemy", "npc_scientist", "ufo_vehicle", "ssp_vehicle"})
    if (o.compare_tag(tag)) return true;
  return false;
}
}  // namespace

bool navpath_node::due() const {
  const navpath_manager* path = navpathManagerScript.get();
  const int next = path ? path->getNextNodeInPath() : -1;
  return path && path->hasNode(next) && path->nodeArray[static_cast<size_t>(next)]->name == object().name;
}

void navpath_node::hand_on() {
  navpath_manager& path = *navpathManagerScript;
  path.nextNode = thisnode + 1 < path.nodeCount() ? thisnode + 1 : 0;
}

void navpath_node::on_volume_enter(host::Collider& other) {
  if (!is_follower(other.object())) return;
  starttime = time().time;
  if (navpathManagerScript) thisnode = navpathManagerScript->getNextNodeInPath();
}

void navpath_node::on_volume_stay(host::Collider& other) {
  host::SceneObject& o = other.object();
  if (o.compare_tag("ufo_vehicle")) {
    auto* craft = o.get_in_parents<ufo_sportsmodel_fly>();
    if (!craft || !due()) return;
    if (IsEndNode)
      craft->shouldfollowpath = false;
    else
      hand_on();
  } else if (o.compare_tag("ssp_vehicle")) {
    auto* craft = o.get_in_parents<SSP_Craft>();
    if (!craft || !due()) return;
    if (IsEndNode) {
      craft->shouldfollowpath = false;
      craft->object().set_active(false);
    } else {
      hand_on();
      if (shouldLookAtnextNode)
        craft->SSPCraft_LookAt(navpathManagerScript->getNodePosition(navpathManagerScript->getNextNodeInPath()));
    }
    if (scenetriggerobj) scenetriggerobj->TimedTriggerStart(&object());
  }
}

HOST_REGISTER(navpath_node, trigger) {
  t.field("IsEndNode", &navpath_node::IsEndNode, "last node of its path");
  t.field("IsStartNode", &navpath_node::IsStartNode, "first node of its path");
  t.field("navpathManagerScript", &navpath_node::navpathManagerScript, "the path this node belongs to");
  t.field("shouldLookAtnextNode", &navpath_node::shouldLookAtnextNode, "turn the follower toward the next node");
  t.field("scenetriggerobj", &navpath_node::scenetriggerobj, "story event fired as the second craft passes");
}

}  // namespace game
