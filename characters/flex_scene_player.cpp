#include "characters/flex_scene_player.h"

#include "characters/enemy_npc.h"

namespace game {

HOST_REGISTER(flex_scene_player, host::Component) {
  t.field("npcscript", &flex_scene_player::npcscript, "the NPC that plays the scenes");
  t.field("eventtriggered", &flex_scene_player::eventtriggered);
  t.field("shouldwait", &flex_scene_player::shouldwait);
  t.op("FlexSceneTriggerEvent", &flex_scene_player::FlexSceneTriggerEvent);
}

}  // namespace game
