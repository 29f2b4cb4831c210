#pragma once
// A volume that sends a scientist along a path when the player steps in,
// and arms a further volume. It stays armed and repeats at every contact.
#include "game_flow/switched_volume.h"
#include "game_flow/trigger.h"
#include "host/physics/collider.h"

namespace game {

class friendly_npc;
class navpath_manager;

class Phase1ReportExperimentTrigger : public SwitchedVolume<trigger> {
  HOST_TYPE(Phase1ReportExperimentTrigger)
 public:
  bool onTriggerEnter = false, onTriggerStay = false, onTriggerExit = false;
  bool disableonexit = false, playercantrigger = false, npccantrigger = false;  // not read
  host::Ref<trigger> triggerobjtoenable;
  host::Ref<friendly_npc> npcscripttotrigger;
  host::Ref<navpath_manager> navpathmanagerscript;

 private:
  VolumeSwitches switches() const override { return {onTriggerEnter, onTriggerStay, onTriggerExit}; }
  void contact(host::Collider& other) override;
};

}  // namespace game
