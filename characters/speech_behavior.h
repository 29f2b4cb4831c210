#pragma once
// The speech driver of an NPC: plays the flex files of its current flex
// library one after another while the NPC speaks.
//
// Only what the NPCs and the story events use so far: the current library,
// the file list it is handed, the duration factor and the reload of the
// first file.
#include <string>
#include <vector>

#include "characters/flexeditor.h"
#include "host/scene/component.h"

namespace game {

class SpeechBehavior : public host::Component {
  HOST_TYPE(SpeechBehavior)
 public:
  std::vector<std::string> flexfilenames;
  host::Ref<flexeditor> flexeditorobject;  // the current flex library

  // Plays `names` from the first one on.
  void SetFlexFileArrayToLoad(const std::vector<std::string>& names) {
    flexfilenames = names;
    flexfileindex = 0;
  }

  // Plays the one file `name`.
  void SetFlexFileToLoad(const std::string& name) { SetFlexFileArrayToLoad({name}); }

  int flexfileindex = 0;
  float cliplength_multiplier = 1;  // duration factor of the lines

  // Rebuilds the current library at once and takes file `index` from it;
  // the duration factor goes back to 1.
  void LoadNextFlexTextResource(int index) {
    if (flexeditorobject) flexeditorobject->loadflexfiles = false;
    flexfileindex = index;
    cliplength_multiplier = 1;
  }
};

}  // namespace game
