#pragma once
// A physical push button of the craft sequences.
//
// Only what the player volumes use so far: its lock, which the x-ray
// volume lifts. Pressing and what it sets going come with its own work.
#include "host/scene/component.h"

namespace game {

class PhysicalButton : public host::Component {
  HOST_TYPE(PhysicalButton)
 public:
  bool islocked = false;

  void UnLockDoor() { islocked = false; }
  void LockDoor() { islocked = true; }
};

}  // namespace game
