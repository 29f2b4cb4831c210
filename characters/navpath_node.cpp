#include "characters/navpath_node.h"

namespace game {

HOST_REGISTER(navpath_node, trigger) {}

}  // namespace game
