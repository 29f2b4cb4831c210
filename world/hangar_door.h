#pragma once
// The animated hangar door. For now only its state flags, the lock and the
// toggle that the crane tracks call; the animator, its sounds and the outer
// tracks it opens come with its own work.
#include "game_flow/game_object_base_class.h"

namespace game {

class HangarDoor : public GameObjectBaseClass {
  HOST_TYPE(HangarDoor)
 public:
  bool idle = false, open = false, closed = false, opening = false, closing = false;
  bool startlocked = false;
  bool islocked = false;
  bool isopen = false;
  bool isclosed = false;
  bool ismoving = false;

  void on_start() override { islocked = startlocked; }

  // Toggle: an open door at rest starts closing, a closed one opening; a
  // locked door does nothing.
  void MoveDoor();
  void LockDoor() { islocked = true; }
  void UnLockDoor() { islocked = false; }
};

}  // namespace game
