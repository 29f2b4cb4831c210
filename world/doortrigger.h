#pragma once
// A door's proximity volume: opens its door when the player comes near,
// refuses (with the locked sound) while the door is locked, closes it again
// when the player leaves, and closes an open door left empty after a time.
//
// Not here yet: NPC contacts only mark the volume occupied (opening for NPCs
// needs the NPC actor's path state), the player collider resizing and the
// elevator-stop hand-over.
#include "game_flow/trigger.h"
#include "host/core/object.h"
#include "host/scene/scene_object.h"

namespace game {

class door;
class elevator;

class doortrigger : public trigger {
  HOST_TYPE(doortrigger)
 public:
  host::Ref<door> doorscript;          // the door operated
  host::Ref<elevator> elevatorscript;  // the car, for doors of an elevator stop
  bool playerornpcinsidetrigger = false;
  bool usetimertoclose = true;  // auto-close is enabled
  bool closedoortimer = false;  // auto-close timer armed
  float timeelapsed = 0;        // seconds of the auto-close timer; never reset
  float timetoclose = 5;        // seconds of open, empty door before it closes
  bool playercantrigger = true;
  bool disableboxcollideronenter = false;  // when the player opens the door, switch this volume off

  // A door volume does not run the base start step: `startdisabled` has no
  // effect on it.
  void on_start() override;
  void on_frame() override;
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;
};

}  // namespace game
