#include "characters/friendly_npc.h"

namespace game {

HOST_REGISTER(friendly_npc, enemy_npc) {}

}  // namespace game
