#pragma once
// The player rig's size while it passes a door or rides the elevator: the
// door and elevator volumes apply a frame's resize requests, shrink before
// grow, and consume them.
#include "game_flow/player_size.h"
#include "host/core/math.h"

namespace game {

// The sizes the volumes give the player back.
inline constexpr host::Vec3 kDoorGrowSize{1.750176f, 3.862667f, 1.750176f};
inline constexpr host::Vec3 kElevatorGrowSize{1.750176f, 3.502667f, 1.750176f};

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
