#pragma once
// A component of the menu scene without fields or behaviour.
#include "host/scene/component.h"

namespace game {

class CameraClamp : public host::Component {
  HOST_TYPE(CameraClamp)
};

}  // namespace game
