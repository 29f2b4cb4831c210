#include "world/ufo_root_parent.h"

namespace game {

void ufo_root_parent::ToggleFlightMode() {
  if (lockflightmode) return;
  if (UFO_FLIGHT_MODE == UFO_IDLE_MODE || UFO_FLIGHT_MODE == UFO_DELTA_MODE)
    UFO_FLIGHT_MODE = UFO_OMICRON_MODE;
  else if (UFO_FLIGHT_MODE == UFO_OMICRON_MODE)
    UFO_FLIGHT_MODE = UFO_DELTA_MODE;
}

void ufo_root_parent::LockFlightMode(bool state) {
  if (omicroninitiated) return;
  lockflightmode = state;
  omicroninitiated = true;
}

HOST_REGISTER(ufo_root_parent, host::Component) {
  t.field("UFO_FLIGHT_MODE", &ufo_root_parent::UFO_FLIGHT_MODE);
  t.field("lockflightmode", &ufo_root_parent::lockflightmode);
  t.field("omicroninitiated", &ufo_root_parent::omicroninitiated);
  t.field("enableHUDButtons", &ufo_root_parent::enableHUDButtons);
  t.field("moving", &ufo_root_parent::moving);
  t.field("playhudglitcheffect", &ufo_root_parent::playhudglitcheffect);
  t.field("glitcheffectplayed", &ufo_root_parent::glitcheffectplayed);
  t.field("playwarpeffect", &ufo_root_parent::playwarpeffect);
  t.op("ToggleFlightMode", &ufo_root_parent::ToggleFlightMode);
  t.op("LockFlightMode", &ufo_root_parent::LockFlightMode);
  t.op("ToggleMovement", &ufo_root_parent::ToggleMovement);
}

}  // namespace game
