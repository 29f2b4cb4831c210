/*
 * Takes one capped step toward the path's next node; without a path the follower stays put.
 */
#include "world/path_follow.h"

#include "characters/navpath_manager.h"

namespace game {

void move_along_path(host::Transform& follower, const navpath_manager* path, float speed, float dt) {
  if (!path) return;
  float distance = speed * dt;
  // The negated test also turns NaN into 0, not only negative distances.
  if (!(distance >= 0)) distance = 0;
  const host::Vec3 node = path->getNodePosition(path->getNextNodeInPath());
  follower.set_position(host::move_toward(follower.position(), node, distance));
}

}  // namespace game
