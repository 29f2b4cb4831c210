#include "characters/flex_library_swap.h"

#include "characters/flexeditor.h"
#include "characters/speech_behavior.h"

namespace game {

void FlexLibrarySwap(SpeechBehavior* speech, flexeditor* library, std::optional<float> factor, FlexReload reload) {
  if (!speech || !library) return;
  speech->flexeditorobject.reset(library);
  if (factor) speech->cliplength_multiplier = *factor;
  speech->SetFlexFileArrayToLoad(library->flexfilenames);
  if (reload == FlexReload::None) return;
  library->loadflexfiles = true;
  if (reload == FlexReload::Immediate) speech->LoadNextFlexTextResource(0);
}

}  // namespace game
