#pragma once
// The flex library swap: story events, path nodes and the NPC point an NPC's
// speech driver at another flex library, from whose first file it then
// plays. Each call site chooses the duration factor, the reload, and
// whether manual line times and the library's per-file factors go along.
#include <optional>
#include <vector>

namespace game {

class SpeechBehavior;
class flexeditor;

enum class FlexReload {
  None,       // the library is left as it is
  Deferred,   // the library rebuilds at its next frame
  Immediate,  // the library rebuilds now and the first file is taken at once
};

// `factor`, when given, becomes the driver's duration factor. With
// `manual_times`, the library and the driver take them as every line's
// start and end; with `duration_factors`, the driver takes the library's
// per-file factors (when it has any). Nothing happens without a driver or a
// library.
void FlexLibrarySwap(SpeechBehavior* speech, flexeditor* library, std::optional<float> factor, FlexReload reload,
                     const std::vector<float>* manual_times = nullptr, bool duration_factors = false);

}  // namespace game
