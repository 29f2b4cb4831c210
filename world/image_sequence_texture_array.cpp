#include "world/image_sequence_texture_array.h"

namespace game {

HOST_REGISTER(ImageSequenceTextureArray, host::Component) {}

}  // namespace game
