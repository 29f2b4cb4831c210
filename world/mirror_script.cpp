#include "world/mirror_script.h"

namespace game {

HOST_REGISTER(MirrorScript, host::Component) {}

}  // namespace game
