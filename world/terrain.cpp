#include "world/terrain.h"

namespace game {

HOST_REGISTER(Terrain, host::Component) {}

}  // namespace game
