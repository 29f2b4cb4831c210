#pragma once
// What the explosives share: the damage by distance, the bodies a blast
// reaches, and the search for the side walls of the blast's room.
#include <array>
#include <string_view>
#include <vector>

#include "host/core/math.h"
#include "host/physics/collider.h"
#include "host/physics/physics.h"
#include "host/physics/rigidbody.h"

namespace game {

// 2 x base / d as a float: infinite at distance 0, which the receivers
// saturate.
inline float blast_damage(int base, float d) { return 2.0f * static_cast<float>(base) / d; }

struct BlastBody {
  host::Rigidbody* body;  // on the root object of a collider in range
  host::SceneObject* root;
};

// The rigid bodies of the root objects of the colliders within `radius` of
// `centre` (all layers), each once, in the order of their first collider; a
// root without a body is skipped, and so is `except` (the exploding object).
std::vector<BlastBody> bodies_in_blast(host::Physics& physics, host::Vec3 centre, float radius,
                                       const host::SceneObject* except);

inline constexpr int kRoomWallLayer = 8;
enum WallSide { kLeftWall, kRightWall, kFrontWall, kBackWall };
// The side-wall slab names; carved pieces extend them, so names are matched
// by containment.
inline constexpr std::array<std::string_view, 4> kSideWallNames{"left(Clone)", "right(Clone)", "front(Clone)",
                                                                 "back(Clone)"};

// The colliders of `colliders` whose object name contains `part`, in order.
std::vector<host::Collider*> colliders_named(std::string_view part, const std::vector<host::Collider*>& colliders);

// Where a wall is measured from: the centre of its collider. A hollow
// room's slabs all sit on the room's own origin, so their objects' positions
// would put every wall at the room's centre.
inline host::Vec3 wall_position(const host::Collider& wall) { return wall.bounds().center; }

// For each side, the nearest wall-layer collider of that side within
// `radius` (the first of equal ones), or null when the side has none.
std::array<host::Collider*, 4> nearest_side_walls(host::Physics& physics, host::Vec3 centre, float radius);

}  // namespace game
