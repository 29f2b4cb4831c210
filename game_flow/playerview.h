#pragma once
// A marker on the player's view object, without fields or behaviour.
#include "host/scene/component.h"

namespace game {

class playerview : public host::Component {
  HOST_TYPE(playerview)
};

}  // namespace game
