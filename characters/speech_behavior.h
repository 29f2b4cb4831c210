#pragma once
// The speech driver of an NPC: plays the flex files of its current flex
// library one after another while the NPC speaks.
//
// Only what the NPCs use so far: the current library and the file list it
// is handed.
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
};

}  // namespace game
