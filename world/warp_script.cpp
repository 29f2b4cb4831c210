#include "world/warp_script.h"

namespace game {

HOST_REGISTER(WarpScript, host::Component) {}

}  // namespace game
