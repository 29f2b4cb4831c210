#pragma once
// The contact table of the step: one entry per touching pair of colliders,
// keyed by their registration order, with what a collision callback reports
// (points seen from the first collider, impulse, relative velocity). After
// each step, Impl::contacts (step.cpp) compares it with the table of the
// step before and delivers enter, stay and exit to both sides.
#include <cstdint>
#include <utility>
#include <vector>

#include "host/core/math.h"
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"

namespace host::physics_detail {

struct PairState {
  Ref<Collider> a, b;
  Ref<Rigidbody> body_a, body_b;
  bool trigger = false;
  bool entered = false;
  std::vector<ContactPoint> points;  // seen from a
  Vec3 impulse;                      // on a
  Vec3 relative_velocity;            // b minus a
};
using PairKey = std::pair<uint64_t, uint64_t>;

enum class ContactKind { Enter, Stay, Exit };

}  // namespace host::physics_detail
