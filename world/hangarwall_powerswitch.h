#pragma once
// The power switch lever on the hangar wall.
//
// Only what the story events use so far: its lock, which an event lifts.
// The lever, its lamp and what it sets going come with its own work.
#include "host/scene/component.h"

namespace game {

class HangarWall_PowerSwitch : public host::Component {
  HOST_TYPE(HangarWall_PowerSwitch)
 public:
  bool islocked = false;

  void Unlock() { islocked = false; }
};

}  // namespace game
