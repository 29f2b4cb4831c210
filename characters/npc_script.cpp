/*
 * Registers NpcScript with friendly_npc as its base, adding nothing more.
 */
#include "characters/npc_script.h"

namespace game {

HOST_REGISTER(NpcScript, friendly_npc) {}

}  // namespace game
