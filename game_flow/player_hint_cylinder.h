#pragma once
// A location-hint marker: reached by the player, it hides and disarms itself
// and shows and arms the next marker of its chain. With the location-hint
// option off every marker starts hidden and disarmed.
#include "game_flow/trigger.h"
#include "host/physics/collider.h"

namespace game {

class Settings;

class PlayerHintCylinder : public trigger {
  HOST_TYPE(PlayerHintCylinder)
 public:
  bool onTriggerEnter = false, onTriggerStay = false, onTriggerExit = false;
  bool startHidden = true;
  host::Ref<PlayerHintCylinder> hintcylindertotriggeronfinish;  // the next marker
  host::Ref<Settings> GameSettings;

  void on_start() override;
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  void contact(host::Collider& other);
};

}  // namespace game
