#pragma once
// A flex library: the flex files one NPC speaks from, turned into facial
// curves when asked.
//
// Only what the NPCs use so far: the file list and the reload request.
#include <string>
#include <vector>

#include "host/scene/component.h"

namespace game {

class flexeditor : public host::Component {
  HOST_TYPE(flexeditor)
 public:
  std::vector<std::string> flexfilenames;  // resource names, in order
  bool loadflexfiles = false;              // rebuild the curves at the next frame
};

}  // namespace game
