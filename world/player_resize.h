#pragma once
// The player rig's size while it passes a door or rides the elevator: the
// door and elevator volumes set the rig's box collider and navigation
// obstacle to one vector when asked, and consume the request.
#include "host/core/math.h"
#include "host/nav/nav_obstacle.h"
#include "host/physics/collider.h"

namespace game {

// The sizes the volumes give the player back.
inline constexpr host::Vec3 kDoorGrowSize{1.750176f, 3.862667f, 1.750176f};
inline constexpr host::Vec3 kElevatorGrowSize{1.750176f, 3.502667f, 1.750176f};

inline void resize_player(host::BoxCollider* box, host::NavObstacle* obstacle, host::Vec3 size) {
  if (box) box->set_size(size);
  if (obstacle) obstacle->size = size;
}

// A frame's resize requests of a volume, shrink before grow, each cleared
// once applied.
template <class Volume>
void apply_player_resize(Volume& v, host::Vec3 grow_size) {
  if (v.shouldshrinkplayerboundingbox && v.shrinkplayerboxcollider) {
    resize_player(v.playerBoxCollider.get(), v.playernavmeshobst.get(), v.playerBoxColliderShrinkSize);
    v.shrinkplayerboxcollider = false;
  }
  if (v.shouldgrowplayerboundingbox && v.growplayerboxcollider) {
    resize_player(v.playerBoxCollider.get(), v.playernavmeshobst.get(), grow_size);
    v.growplayerboxcollider = false;
  }
}

}  // namespace game
