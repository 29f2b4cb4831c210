#pragma once
// A volume that hides or shows the move button when the player or an enemy
// NPC touches it. Its volume is the box collider on its object.
#include "host/physics/collider.h"
#include "host/scene/component.h"

namespace game {

class NavButton;

class NavButtonTrigger : public host::Component {
  HOST_TYPE(NavButtonTrigger)
 public:
  bool npccantrigger = false, playercantrigger = false;
  host::Ref<NavButton> forwardbutton;
  bool enablenavbuttonontrigger = false;  // show rather than hide
  bool Ontriggerenter = true, Ontriggerexit = false, Ontriggerstay = false;
  bool triggeronce = false;  // disarm after acting

  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  void contact(host::Collider& other);
  void act();
};

}  // namespace game
