#pragma once
// The contact table: one entry per touching pair of colliders, keyed by
// their registration order, with what a collision callback reports (points
// seen from the first collider, impulse, relative velocity). It is kept
// between steps: after each step, Impl::contacts (step.cpp) refreshes the
// entries Bullet still reports, adds new ones, takes out those it no longer
// reports and delivers enter, stay and exit to both sides.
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
  bool fresh = false;   // added by the latest step
  uint64_t round = 0;   // the latest step that reported it
  std::vector<ContactPoint> points;  // seen from a
  Vec3 impulse;                      // on a
  Vec3 relative_velocity;            // b minus a
};
using PairKey = std::pair<uint64_t, uint64_t>;

enum class ContactKind { Enter, Stay, Exit };

struct ContactEvent {
  ContactKind kind;
  PairKey key;
  PairState exit_state;  // exits: the pair as it last was
};

}  // namespace host::physics_detail
