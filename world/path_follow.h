#pragma once
// One frame of following a nav path, shared by the craft body and the second
// craft: the object moves toward the position of its path's next node by at
// most speed x frame time. The path nodes advance the path and end it.
#include "host/scene/scene_object.h"

namespace game {

class navpath_manager;

void move_along_path(host::Transform& follower, const navpath_manager* path, float speed, float dt);

}  // namespace game
