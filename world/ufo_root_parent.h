#pragma once
// The craft root: its flight mode and movement switches, and the request
// flags that the pilot seat serves. The flight itself (ascent, pan, forward
// motion) is not built yet.
#include "host/scene/component.h"

namespace game {

class ufo_root_parent : public host::Component {
  HOST_TYPE(ufo_root_parent)
 public:
  static constexpr int UFO_IDLE_MODE = 0;
  static constexpr int UFO_OMICRON_MODE = 1;
  static constexpr int UFO_DELTA_MODE = 2;

  int UFO_FLIGHT_MODE = UFO_IDLE_MODE;
  bool lockflightmode = false;
  bool omicroninitiated = false;  // cleared again when the player leaves the seat
  bool enableHUDButtons = false;
  bool moving = false;
  bool playhudglitcheffect = false;
  bool glitcheffectplayed = false;
  bool playwarpeffect = false;

  // Unless locked: idle or delta becomes Omicron, Omicron becomes delta.
  void ToggleFlightMode();
  // Once per seating: sets the lock.
  void LockFlightMode(bool state);
  void ToggleMovement(bool state) { moving = state; }
};

}  // namespace game
