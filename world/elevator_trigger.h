#pragma once
// An elevator stop's volume: calls the car when the player or a guard steps
// in at the closed stop, sends it back after a time at the open stop, and
// makes NPCs ride: an NPC that stays in a volume with the up or down role is
// made to ride after a wait, the stop's doors closing behind it and the car
// leaving once they have closed. It shrinks the player while it rides.
#include "game_flow/trigger.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/nav/nav_obstacle.h"
#include "host/physics/collider.h"
#include "host/scene/scene_object.h"

namespace game {

class elevator;
class enemy_npc;

class elevator_trigger : public trigger {
  HOST_TYPE(elevator_trigger)
 public:
  host::Ref<host::SceneObject> elevator;  // stored, unused
  host::Ref<game::elevator> elevatorscript;  // the car operated
  host::Ref<host::SceneObject> player;    // stored, unused
  host::Ref<host::BoxCollider> playerBoxCollider;
  host::Ref<host::NavObstacle> playernavmeshobst;
  bool shrinkplayerboxcollider = false, growplayerboxcollider = false;  // one-frame requests
  bool playerornpcinsidetrigger = false;
  bool closeelevatortimer = false;  // auto-return timer armed
  bool useonstaydelay = true;       // NPCs wait before riding
  float timeelapsed = 0;            // seconds of the auto-return timer; never reset
  float onstaytimeelapsed = 0;      // seconds of NPC waits in this volume; never reset
  float waittime = 5;               // NPC wait before riding
  float timetoclose = 5;            // seconds at the open stop before the car returns
  host::Ref<enemy_npc> npcscript;   // the NPC of the last NPC contact
  bool npcwithnavpathcantrigger = true;
  bool playercantrigger = true;
  bool shouldshrinkplayerboundingbox = false, shouldgrowplayerboundingbox = false;
  bool ontriggerstay = true;
  bool ontriggerenter = false, ontriggerexit = false;
  bool wasmoving = false;  // with enter handling off: the car was moving when someone entered
  bool isuptrigger = false, isdowntrigger = false;  // the NPC-ride roles
  host::Vec3 playerBoxColliderShrinkSize{0.25f, 3.502667f, 0.25f};

  void on_start() override;
  void on_frame() override;
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  // One ride role: the NPC waited long enough (or needs no wait) and is made
  // to ride from stop `from` to the other; false while it still waits.
  bool ride(enemy_npc& npc, size_t from);
};

}  // namespace game
