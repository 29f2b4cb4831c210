#pragma once
// A volume that hands an NPC a path and sets it walking.
//
// Only what the story events use so far: arming and disarming it, which
// switches its own box collider. Its contacts come with the path nodes.
#include "host/scene/component.h"

namespace game {

class npcnavagentresume : public host::Component {
  HOST_TYPE(npcnavagentresume)
 public:
  void Enable();
  void Disable();
};

}  // namespace game
