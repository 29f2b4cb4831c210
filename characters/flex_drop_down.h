#pragma once
// A marker for the flex tool's dropdown object; it has no fields and does
// nothing (the tool itself fills and reads the dropdown).
#include "host/scene/component.h"

namespace game {

class FlexDropDown : public host::Component {
  HOST_TYPE(FlexDropDown)
};

}  // namespace game
