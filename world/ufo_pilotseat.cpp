#include "world/ufo_pilotseat.h"

namespace game {

void ufo_pilotseat::ActivateHUD() {
  if (alienhudcanvas) alienhudcanvas->set_enabled(true);
}

HOST_REGISTER(ufo_pilotseat, host::Component) {
  t.field("alienhudcanvas", &ufo_pilotseat::alienhudcanvas, "the cockpit display");
  t.op("ActivateHUD", &ufo_pilotseat::ActivateHUD);
}

}  // namespace game
