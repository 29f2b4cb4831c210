#pragma once
// A location-hint marker: reached by the player, it hides and disarms itself
// and shows and arms the next marker of its chain. With the location-hint
// option off every marker starts hidden and disarmed.
#include "game_flow/switched_volume.h"
#include "game_flow/trigger.h"
#include "host/physics/collider.h"

namespace game {

class Settings;

class PlayerHintCylinder : public SwitchedVolume<trigger> {
  HOST_TYPE(PlayerHintCylinder)
 public:
  bool onTriggerEnter = false, onTriggerStay = false, onTriggerExit = false;
  bool startHidden = true;
  host::Ref<PlayerHintCylinder> hintcylindertotriggeronfinish;  // the next marker
  host::Ref<Settings> GameSettings;

  void on_start() override;

 private:
  VolumeSwitches switches() const override { return {onTriggerEnter, onTriggerStay, onTriggerExit}; }
  void contact(host::Collider& other) override;
};

}  // namespace game
