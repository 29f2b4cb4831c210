#pragma once
// The animated hangar door. `MoveDoor` toggles a standing door (a locked one
// only rattles, a moving one ignores the call); the clip's end calls
// `FinishOpeningDoor` or `FinishClosingDoor`, and a door that has opened
// sets its outer crane tracks moving. Everything that plays a sound or
// changes the animator does nothing while the door's active-in-room flag is
// off.
#include <vector>

#include "game_flow/game_object_base_class.h"
#include "host/anim/animator.h"
#include "host/audio/audio.h"
#include "host/core/object.h"

namespace game {

class door;

class HangarDoor : public GameObjectBaseClass {
  HOST_TYPE(HangarDoor)
 public:
  host::Ref<host::Animator> anim;
  host::Ref<host::SpatialAudioSource> doormovesound, doorstopsound, doorlockedsound;
  std::vector<host::Ref<door>> gantrycranetrackouter;
  bool idle = false, open = false, closed = false, opening = false, closing = false;
  bool startlocked = false;
  bool islocked = false;
  bool isopen = false;
  bool isclosed = false;
  bool ismoving = false;

  void on_start() override;

  void MoveDoor();
  void LockDoor() { islocked = true; }
  void UnLockDoor() { islocked = false; }
  void OpenDoor() { start_motion(true); }
  void CloseDoor() { start_motion(false); }
  void FinishOpeningDoor() { end_motion(true); }
  void FinishClosingDoor() { end_motion(false); }
  void PlayDoorLockedSound();
  void PlayDoorStopSound();

 private:
  void start_motion(bool opening_now);
  void end_motion(bool opened);
  void write_animator();
};

}  // namespace game
