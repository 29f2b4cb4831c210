#pragma once
// The warp window's settings (the pilot seat switches its object on during
// the warp). Also runs while a scene is edited.
#include "world/mirror_settings.h"

namespace game {

class WarpScript : public MirrorSettings {
  HOST_TYPE(WarpScript)
};

}  // namespace game
