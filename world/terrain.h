#pragma once
#include "host/scene/component.h"

namespace game {

// Marks ground objects; the tag "Terrain" is what the ground sensor and the
// impact effects read.
class Terrain : public host::Component {
  HOST_TYPE(Terrain)
};

}  // namespace game
