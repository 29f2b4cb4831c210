#pragma once
// The craft's pilot seat.
//
// Only what the story events and the hands' cockpit presses use so far:
// switching the cockpit display on, the glitch sound, the reactor glow's
// once-only start. Seating the player, the warp and the glitch itself come
// with its own work.
#include "host/audio/audio.h"
#include "host/scene/component.h"
#include "host/ui/graphic.h"

namespace game {

class ufo_pilotseat : public host::Component {
  HOST_TYPE(ufo_pilotseat)
 public:
  host::Ref<host::ui::Canvas> alienhudcanvas;  // the cockpit display; unset: the display operations do nothing
  host::Ref<host::SoundSource> glitchsoundeffect;  // may be unset
  bool reactorinitialized = false;

  void ActivateHUD();
  // Once per seat, until the glow is switched off again.
  void ActivateReactorGlow();
};

}  // namespace game
