#pragma once
// A door's proximity volume: opens its door when the player or an NPC comes
// near, refuses (with the locked sound) while the door is locked, closes it
// again when the opener leaves, and closes an open door left empty after a
// time. It shrinks the player rig while it passes and grows it back, and,
// on a door of an elevator stop, hands the car back to its own volume.
#include "game_flow/trigger.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/nav/nav_obstacle.h"
#include "host/physics/collider.h"
#include "host/scene/scene_object.h"

namespace game {

class door;
class elevator;
class elevator_trigger;
class enemy_npc;

class doortrigger : public trigger {
  HOST_TYPE(doortrigger)
 public:
  host::Ref<host::SceneObject> door;   // stored, unused
  host::Ref<game::door> doorscript;    // the door operated
  host::Ref<host::SceneObject> player;  // stored, unused
  host::Ref<host::SceneObject> Elevator;            // elevator car (doors of an elevator stop)
  host::Ref<host::SceneObject> Elevatorcartrigger;  // object of the car's volume
  host::Ref<elevator_trigger> elevatortriggerscript;
  host::Ref<elevator> elevatorscript;  // the car; taken from `Elevator` when an occupant leaves
  host::Ref<host::BoxCollider> playerBoxCollider;
  host::Ref<host::NavObstacle> playernavmeshobst;
  bool shrinkplayerboxcollider = false, growplayerboxcollider = false;  // one-frame requests
  bool playerornpcinsidetrigger = false;
  bool usetimertoclose = true;  // auto-close is enabled
  bool closedoortimer = false;  // auto-close timer armed
  float timeelapsed = 0;        // seconds of the auto-close timer; never reset
  float timetoclose = 5;        // seconds of open, empty door before it closes
  host::Ref<enemy_npc> npcscript;  // the NPC of the last NPC contact
  bool npcwithnavpathcantrigger = true;
  bool playercantrigger = true;
  bool ispartofelevator = false;
  bool shouldshrinkplayerboundingbox = false, shouldgrowplayerboundingbox = false;
  bool disableboxcollideronenter = false;  // when the player opens the door, switch this volume off
  host::Vec3 playerBoxColliderShrinkSize{0.25f, 3.862667f, 0.25f};

  // A door volume does not run the base start step: `startdisabled` has no
  // effect on it.
  void on_start() override;
  void on_frame() override;
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  // The NPC of a contact tagged with an NPC root tag, remembered in
  // `npcscript`; null for other contacts.
  enemy_npc* npc_of(host::Collider& other);
};

}  // namespace game
