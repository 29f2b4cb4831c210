#pragma once
// The mechanics shared by the sliding parts (doors, crane tracks, physical
// buttons): positions are local under a parent and world otherwise, a mark
// is read in the same space, and each physics step moves the part toward its
// destination by speed x step time (a negative or undefined speed does not
// move it).
#include "host/core/math.h"
#include "host/scene/scene_object.h"

namespace game::sliding {

host::Vec3 own_position(const host::Transform& part);
void set_own_position(host::Transform& part, host::Vec3 p);
// The mark's position in the part's space; the part's own when unset.
host::Vec3 mark_position(const host::Transform& part, const host::Transform* mark);
// One step toward `end`; returns where the part now stands.
host::Vec3 step(host::Transform& part, host::Vec3 end, float speed, float dt);

}  // namespace game::sliding
