#include "world/image_sequence_texture_array.h"

namespace game {

HOST_REGISTER(ImageSequenceTextureArray, host::Component) {
  t.field("islocked", &ImageSequenceTextureArray::islocked, "the sequence waits to be released");
}

}  // namespace game
