#pragma once
// The interlude-and-teleport volume: hands the player display an interlude
// that fades to black, teleports the player to `target` (or releases the
// next scene) and fades back. It answers the object named "Player".
#include "host/physics/collider.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"

namespace game {

class PlayerMovement;
class player_health;
class weapon_manager;

class PlayerTeleportTrigger : public host::Component {
  HOST_TYPE(PlayerTeleportTrigger)
 public:
  host::Ref<PlayerMovement> playermovementscript;
  host::Ref<player_health> playerhealthscript;
  host::Ref<weapon_manager> weaponmanagerscript;  // not read
  host::Ref<host::Transform> target;              // where the player goes
  bool disableonexit = true;
  bool ontriggerstay = false, ontriggerenter = false, ontriggerexit = false;
  int typeoftrigger = 0;  // 0 teleport, 1 release the next scene
  float TriggerStayDelay = 0;
  float elapsedtime = 0;  // stay time of every object inside; never reset
  float fadeouttime = 0, fadeintime = 0;

  // Teleports the rig to `targ` at once (controls and clips call it).
  void PlayerTeleport(host::Transform* targ);

  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  void start_interlude();
};

}  // namespace game
