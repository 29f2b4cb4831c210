/*
 * Hands a flex library's files and timing to a speech driver, then rebuilds at once, leaves a
 * request in loadflexfiles, or does neither. The library and its file list must be in place before
 * LoadNextFlexTextResource(0) runs, so the reload comes last.
 */
#include "characters/flex_library_swap.h"

#include "characters/flexeditor.h"
#include "characters/speech_behavior.h"

namespace game {

void FlexLibrarySwap(SpeechBehavior* speech, flexeditor* library, std::optional<float> factor, FlexReload reload,
                     const std::vector<float>* manual_times, bool duration_factors) {
  if (!speech || !library) return;
  speech->flexeditorobject.reset(library);
  if (factor) speech->cliplength_multiplier = *factor;
  speech->SetFlexFileArrayToLoad(library->flexfilenames);
  if (manual_times) {
    library->usemanualstartendtime = true;
    library->startendtimes = *manual_times;
    speech->usemanualstartendtime = true;
    speech->startendtimes = *manual_times;
  }
  // A library without factors leaves the driver's earlier ones in place.
  if (duration_factors && !library->clip_length_multiplier.empty())
    speech->SetFlexFileClipLengthMultiplierArrayToLoad(library->clip_length_multiplier);
  // Leaves loadflexfiles untouched, so a request already pending stays pending.
  if (reload == FlexReload::None) return;
  library->loadflexfiles = true;
  if (reload == FlexReload::Immediate) {
    speech->LoadNextFlexTextResource(0);
    // That rebuild serves the request; a second one next frame would only
    // append the same records again.
    library->loadflexfiles = false;
  }
}

}  // namespace game
