#pragma once
// The crouch volume: crouches or half-crouches the player (shrinking the
// rig's box collider and navigation obstacle) or, with neither switch, is a
// stand-up volume that restores the size and lifts the rig by 2.5.
#include "host/core/math.h"
#include "host/nav/nav_obstacle.h"
#include "host/physics/collider.h"
#include "host/scene/component.h"

namespace game {

class PlayerMovement;
class ufo_root_parent;

class PlayerCrouchTrigger : public host::Component {
  HOST_TYPE(PlayerCrouchTrigger)
 public:
  static constexpr host::Vec3 kStandSize{1.750176f, 3.862667f, 1.750176f};
  static constexpr float kStandLift = 2.5f;

  host::Ref<PlayerMovement> playermovementscript;
  host::Ref<host::BoxCollider> playerboxcollider;
  host::Ref<host::NavObstacle> playernavmeshobstacle;
  bool TriggerCrouch = false, TriggerSemiCrouch = false;
  bool onTriggerEnter = false, onTriggerStay = false, onTriggerExit = false;
  host::Vec3 playerBoxColliderShrinkSize{1.750176f, 1.4313335f, 1.750176f};
  host::Ref<ufo_root_parent> uforootparentscript;  // may be unset

  void on_volume_enter(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  void act(bool entry);
};

}  // namespace game
