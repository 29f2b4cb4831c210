#pragma once
// The player rig's box collider and navigation obstacle take one size
// together when a volume resizes the player.
#include "host/core/math.h"
#include "host/nav/nav_obstacle.h"
#include "host/physics/collider.h"

namespace game {

inline void resize_player(host::BoxCollider* box, host::NavObstacle* obstacle, host::Vec3 size) {
  if (box) box->size = size;
  if (obstacle) obstacle->size = size;
}

}  // namespace game
