/*
 * Looks up the player rig in the world once, at start, and keeps it in `playermovement`, replacing
 * whatever reference was set there before.
 */
#include "game_flow/playerhands_parent.h"

#include "game_flow/player_movement.h"
#include "host/scene/world.h"

namespace game {

void playerhands_parent::on_start() { playermovement.reset(world().find_component<PlayerMovement>()); }

HOST_REGISTER(playerhands_parent, host::Component) {
  t.field("player", &playerhands_parent::player);
  t.field("playermovement", &playerhands_parent::playermovement, "the player rig, found at start");
  t.field("moving", &playerhands_parent::moving, "written by nothing");
}

}  // namespace game
