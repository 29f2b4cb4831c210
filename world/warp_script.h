#pragma once
// The warp window's settings. For now only the class, whose object the pilot seat
// switches; the rendering comes with the mirror cameras' own work.
#include "host/scene/component.h"

namespace game {

class WarpScript : public host::Component {
  HOST_TYPE(WarpScript)
};

}  // namespace game
