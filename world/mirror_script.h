#pragma once
// The viewport mirror's settings. For now only the class, whose object the pilot seat
// switches; the rendering comes with the mirror cameras' own work.
#include "host/scene/component.h"

namespace game {

class MirrorScript : public host::Component {
  HOST_TYPE(MirrorScript)
};

}  // namespace game
