#pragma once
// The flex library swap: points an NPC's speech driver at another flex
// library, from whose first file it then plays.
#include <optional>

namespace game {

class SpeechBehavior;
class flexeditor;

enum class FlexReload {
  None,       // the library is left as it is
  Deferred,   // the library rebuilds at its next frame
  Immediate,  // the library rebuilds now and the first file is taken at once
};

// `factor`, when given, becomes the driver's duration factor. Nothing
// happens without a driver or a library.
void FlexLibrarySwap(SpeechBehavior* speech, flexeditor* library, std::optional<float> factor, FlexReload reload);

}  // namespace game
