#pragma once
// A texture sequence played on a material or the sky. For now only the
// class, which the craft root holds for its scene, and its lock, which the
// power switch releases; the sequence itself comes with its own work.
#include "host/scene/component.h"

namespace game {

class ImageSequenceTextureArray : public host::Component {
  HOST_TYPE(ImageSequenceTextureArray)
 public:
  bool islocked = false;  // the power switch releases it
};

}  // namespace game
