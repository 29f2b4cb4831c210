#pragma once
// The viewport mirror's settings (the pilot seat switches its object on and
// off with the cockpit display). Also runs while a scene is edited.
#include "world/mirror_settings.h"

namespace game {

class MirrorScript : public MirrorSettings {
  HOST_TYPE(MirrorScript)
};

}  // namespace game
