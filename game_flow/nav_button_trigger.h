#pragma once
// A volume that hides or shows the move button when the player or an enemy
// NPC touches it. Its volume is the box collider on its object.
#include "game_flow/switched_volume.h"
#include "host/physics/collider.h"
#include "host/scene/component.h"

namespace game {

class NavButton;

class NavButtonTrigger : public SwitchedVolume<host::Component> {
  HOST_TYPE(NavButtonTrigger)
 public:
  bool npccantrigger = false, playercantrigger = false;
  host::Ref<NavButton> forwardbutton;
  bool enablenavbuttonontrigger = false;  // show rather than hide
  bool Ontriggerenter = true, Ontriggerexit = false, Ontriggerstay = false;
  bool triggeronce = false;  // disarm after acting

 private:
  VolumeSwitches switches() const override { return {Ontriggerenter, Ontriggerstay, Ontriggerexit}; }
  void contact(host::Collider& other) override;
  void act();
};

}  // namespace game
