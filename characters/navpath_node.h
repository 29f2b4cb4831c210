#pragma once
// A node volume of a nav path.
//
// Only what the story events and the path-following craft use so far: the
// node itself, which an event moves to the player, and the craft's passage.
// A craft entering notes which node its path heads for; while it stays and
// this node is the one due, an end node stops it (the second craft is also
// hidden) and a middle node hands the path on to the next node, turning the
// second craft toward it when asked. The NPC script comes with the path
// nodes.
#include "game_flow/trigger.h"

namespace game {

class navpath_manager;
class SceneTrigger;

class navpath_node : public trigger {
  HOST_TYPE(navpath_node)
 public:
  bool IsEndNode = false;
  bool IsStartNode = false;
  host::Ref<navpath_manager> navpathManagerScript;
  bool shouldLookAtnextNode = true;
  host::Ref<SceneTrigger> scenetriggerobj;
  float starttime = 0;
  int thisnode = 0;

  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;

 private:
  bool due() const;
  void hand_on();
};

}  // namespace game
