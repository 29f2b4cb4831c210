#pragma once
// A scripted character: the friendly tables, but the start and the step of
// the armed NPC alone (it fights like a guard). Clip events named like the
// friendly operations reach those.
#include "characters/friendly_npc.h"

namespace game {

class NpcScript : public friendly_npc {
  HOST_TYPE(NpcScript)
 public:
  void on_start() override { npc_start(); }
  void on_step() override { npc_step(); }
};

}  // namespace game
