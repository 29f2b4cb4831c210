#include "world/ufo_pilotseat.h"

namespace game {

void ufo_pilotseat::ActivateHUD() {
  if (alienhudcanvas) alienhudcanvas->set_enabled(true);
}

void ufo_pilotseat::ActivateReactorGlow() {
  if (reactorinitialized) return;
  reactorinitialized = true;
}

HOST_REGISTER(ufo_pilotseat, host::Component) {
  t.field("alienhudcanvas", &ufo_pilotseat::alienhudcanvas, "the cockpit display");
  t.field("glitchsoundeffect", &ufo_pilotseat::glitchsoundeffect, "the cockpit display's glitch sound");
  t.hidden("reactorinitialized", &ufo_pilotseat::reactorinitialized);
  t.op("ActivateHUD", &ufo_pilotseat::ActivateHUD);
  t.op("ActivateReactorGlow", &ufo_pilotseat::ActivateReactorGlow);
}

}  // namespace game
