/*
 * Answers the explosives' questions about space from sphere queries: which root bodies are in
 * reach, and which wall collider is nearest on each side of the room. The colliders a query
 * returns are narrowed by root object, by name or by distance.
 */
#include "world/blast.h"

#include <unordered_set>

#include "host/core/strings.h"
#include "host/scene/scene_object.h"

namespace game {

std::vector<BlastBody> bodies_in_blast(host::Physics& physics, host::Vec3 centre, float radius,
                                       const host::SceneObject* except) {
  std::vector<BlastBody> out;
  std::unordered_set<const host::Rigidbody*> seen;
  // A body with many colliders (an NPC's bones) is hit once, not once a bone.
  for (host::Collider* c : physics.overlap_sphere(centre, radius)) {
    host::SceneObject& root = c->transform().root().object();
    // Roots are compared, so `except` has to be a root object itself; a child passed here would
    // exclude nothing.
    if (&root == except) continue;
    host::Rigidbody* body = root.get<host::Rigidbody>();
    if (!body) continue;
    if (!seen.insert(body).second) continue;
    out.push_back({body, &root});
  }
  return out;
}

std::vector<host::Collider*> colliders_named(std::string_view part, const std::vector<host::Collider*>& colliders) {
  std::vector<host::Collider*> out;
  for (host::Collider* c : colliders)
    if (host::contains(c->object().name, part)) out.push_back(c);
  return out;
}

std::array<host::Collider*, 4> nearest_side_walls(host::Physics& physics, host::Vec3 centre, float radius) {
  const std::vector<host::Collider*> walls = physics.overlap_sphere(centre, radius, 1u << kRoomWallLayer);
  std::array<host::Collider*, 4> nearest{};
  for (size_t side = 0; side < kSideWallNames.size(); ++side) {
    float best = 0;
    for (host::Collider* c : colliders_named(kSideWallNames[side], walls)) {
      const float d = host::distance(centre, wall_position(*c));
      // The null test admits the first candidate although best starts at 0, and the strict < keeps
      // the earlier of equals: distances 4, 2.5, 2.5 pick the second.
      if (!nearest[side] || d < best) {
        nearest[side] = c;
        best = d;
      }
    }
  }
  return nearest;
}

}  // namespace game
