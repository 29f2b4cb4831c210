#include "characters/speech_behavior.h"

namespace game {

HOST_REGISTER(SpeechBehavior, host::Component) {
  t.field("flexfilenames", &SpeechBehavior::flexfilenames, "the flex files to play, in order");
  t.field("flexeditorobject", &SpeechBehavior::flexeditorobject, "the current flex library");
  t.field("cliplength_multiplier", &SpeechBehavior::cliplength_multiplier, "duration factor of the lines");
}

}  // namespace game
