#pragma once
// A texture sequence played on a material or the sky. For now only the
// class, which the craft root holds for its scene; the sequence itself comes
// with its own work.
#include "host/scene/component.h"

namespace game {

class ImageSequenceTextureArray : public host::Component {
  HOST_TYPE(ImageSequenceTextureArray)
};

}  // namespace game
