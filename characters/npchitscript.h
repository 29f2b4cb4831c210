#pragma once
// Forwards an integer damage (a scene binding's) to the NPC on its object.
#include "characters/enemy_npc.h"

namespace game {

class npchitscript : public host::Component {
  HOST_TYPE(npchitscript)
 public:
  host::Ref<enemy_npc> npcEnemy;  // the NPC on this object, found at creation

  void on_create() override { npcEnemy.reset(get<enemy_npc>()); }
  void setNpcTakeDamage(int dmgamount) {
    if (npcEnemy) npcEnemy->TakeDamage(static_cast<float>(dmgamount));
  }
};

}  // namespace game
