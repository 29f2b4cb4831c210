#pragma once
// The craft's pilot seat.
//
// Only what the story events use so far: switching the cockpit display on.
// Seating the player, the glow, the warp and the glitch come with its own
// work.
#include "host/scene/component.h"
#include "host/ui/graphic.h"

namespace game {

class ufo_pilotseat : public host::Component {
  HOST_TYPE(ufo_pilotseat)
 public:
  host::Ref<host::ui::Canvas> alienhudcanvas;  // the cockpit display; unset: the display operations do nothing

  void ActivateHUD();
};

}  // namespace game
