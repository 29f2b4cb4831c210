#pragma once
// A volume that sends a scientist along a path when the player steps in,
// and arms a further volume. It stays armed and repeats at every contact.
#include "game_flow/trigger.h"
#include "host/physics/collider.h"

namespace game {

class friendly_npc;
class navpath_manager;

class Phase1ReportExperimentTrigger : public trigger {
  HOST_TYPE(Phase1ReportExperimentTrigger)
 public:
  bool onTriggerEnter = false, onTriggerStay = false, onTriggerExit = false;
  bool disableonexit = false, playercantrigger = false, npccantrigger = false;  // not read
  host::Ref<trigger> triggerobjtoenable;
  host::Ref<friendly_npc> npcscripttotrigger;
  host::Ref<navpath_manager> navpathmanagerscript;

  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  void contact(host::Collider& other);
};

}  // namespace game
