/*
 * Registers the component type with no fields and no operations.
 */
#include "game_flow/camera_clamp.h"

namespace game {

HOST_REGISTER(CameraClamp, host::Component) {}

}  // namespace game
