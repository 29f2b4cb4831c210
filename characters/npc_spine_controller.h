#pragma once
#include "characters/enemy_npc.h"
#include "host/scene/world.h"

namespace game {

// Finds an NPC of the scene at start and does nothing with it.
class npc_spine_controller : public host::Component {
  HOST_TYPE(npc_spine_controller)
 public:
  host::Ref<enemy_npc> Npc;
  void on_start() override { Npc.reset(world().find_component<enemy_npc>()); }
};

}  // namespace game
