/*
 * Moves a part toward an end position in its own space: local under a parent, world without one.
 */
#include "world/sliding_part.h"

namespace game::sliding {

host::Vec3 own_position(const host::Transform& part) {
  return part.parent() ? part.local_position() : part.position();
}

void set_own_position(host::Transform& part, host::Vec3 p) {
  if (part.parent())
    part.set_local_position(p);
  else
    part.set_position(p);
}

host::Vec3 mark_position(const host::Transform& part, const host::Transform* mark) {
  if (!mark) return own_position(part);
  // The part's parent, not the mark's, picks the space, so the result compares with
  // `own_position(part)`.
  return part.parent() ? mark->local_position() : mark->position();
}

host::Vec3 step(host::Transform& part, host::Vec3 end, float speed, float dt) {
  float distance = speed * dt;
  // Written as a negation to catch NaN too; speed -2 over 0.5 gives -1, which becomes 0.
  if (!(distance >= 0)) distance = 0;
  host::Vec3 p = host::move_toward(own_position(part), end, distance);
  set_own_position(part, p);
  return p;
}

}  // namespace game::sliding
