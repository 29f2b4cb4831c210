#pragma once
// The narrow-passage volume: while the player or an NPC is inside, three
// other volumes are disarmed; the player's collider and navigation obstacle
// shrink while the player is inside and grow back after, each resize only
// while its switch is on (a request waits until then).
#include "host/nav/nav_obstacle.h"
#include "host/physics/collider.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"

namespace game {

class PlayerColliderTrigger : public host::Component {
  HOST_TYPE(PlayerColliderTrigger)
 public:
  static constexpr host::Vec3 kShrinkSize{1.550176f, 3.502667f, 1.550176f};
  static constexpr host::Vec3 kGrowSize{1.750176f, 3.502667f, 1.750176f};

  host::Ref<host::SceneObject> otherTrigger1, otherTrigger2, otherTrigger3;
  host::Ref<host::SceneObject> player;  // not read
  host::Ref<host::BoxCollider> playerBoxCollider;
  host::Ref<host::NavObstacle> playernavmeshobst;
  bool shrinkplayerboxcollider = false, growplayerboxcollider = false;  // pending requests
  bool playerornpcinsidetrigger = false;
  bool closedoortimer = false;  // not inside; read by nothing
  float timeelapsed = 0;        // not read
  float timetoclose = 5;        // not read
  bool playercantrigger = true;  // not read
  bool shouldshrinkplayerboundingbox = false, shouldgrowplayerboundingbox = false;

  void on_frame() override;
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  void arm_others(bool on);
};

}  // namespace game
