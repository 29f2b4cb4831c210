#pragma once
// A left-over tool component of the menu scene: nothing reads its fields and
// it does nothing at start or per frame.
#include <string>
#include <vector>

#include "host/scene/component.h"

namespace game {

class TagFinder : public host::Component {
  HOST_TYPE(TagFinder)
 public:
  bool maketxtfileoftags = true;
  bool readtags = false;
  bool writetags = false;
  std::string datatowrite;
  std::vector<std::string> tags;
};

}  // namespace game
