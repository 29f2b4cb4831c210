#pragma once
// A node volume of a nav path.
//
// Only what the story events use so far: the node itself, which an event
// moves to the player. The node's script comes with the path nodes.
#include "game_flow/trigger.h"

namespace game {

class navpath_node : public trigger {
  HOST_TYPE(navpath_node)
};

}  // namespace game
