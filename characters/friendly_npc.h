#pragma once
// The unarmed NPC: an enemy_npc that never fights.
//
// Only what the player volumes use so far: the path it is handed, through
// its enemy_npc fields. Its own steps come with the friendly NPCs.
#include "characters/enemy_npc.h"

namespace game {

class friendly_npc : public enemy_npc {
  HOST_TYPE(friendly_npc)
};

}  // namespace game
