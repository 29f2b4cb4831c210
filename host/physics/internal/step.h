#pragma once
// The contact table: one entry per touching pair of colliders, keyed by
// their registration order and sorted by key, with what a collision
// callback reports (points seen from the first collider, impulse, relative
// velocity). It is kept between steps: after each step, Impl::contacts
// (step.cpp) refreshes the entries Bullet still reports, adds new ones,
// takes out those it no longer reports and delivers enter, stay and exit to
// both sides, from buffers kept between deliveries.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "host/core/math.h"
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"

namespace host::physics_detail {

// A component that hears one side of a pair.
struct Receiver {
  Component* c;
  int id;          // its instance id
  bool on_body;    // on the body's object, not the collider's
};

// The components one side's callbacks go to, taken at the world's layout
// version `layout` (0: to be taken).
struct Receivers {
  std::vector<Receiver> list;
  uint64_t layout = 0;
};

using PairKey = std::pair<uint64_t, uint64_t>;

struct PairState {
  PairKey key;  // {0, 0} while not in the table
  Ref<Collider> a, b;
  Ref<Rigidbody> body_a, body_b;
  uint64_t body_seq_a = 0, body_seq_b = 0;  // the BodyRec::seq of each, 0: none
  // The objects whose components hear the pair (the colliders' and their
  // bodies'), kept to check a receiver after the world's layout changed.
  Ref<SceneObject> object_a, object_b, body_object_a, body_object_b;
  mutable Receivers heard_a, heard_b;
  bool trigger = false;
  bool entered = false;
  bool fresh = false;   // added by the latest step
  bool ended = false;   // a collider went while contacts were delivered
  uint64_t round = 0;   // the latest step that reported it
  std::vector<ContactPoint> points;  // seen from a
  Vec3 impulse;                      // on a
  Vec3 relative_velocity;            // b minus a
};
enum class ContactKind { Enter, Stay, Exit };

// An entry of the table, kept sorted by key. The state stays where it is
// while the table changes around it.
struct PairEntry {
  PairKey key;
  std::unique_ptr<PairState> state;
};

struct ContactEvent {
  ContactKind kind;
  PairState* pair;  // exits: the pair as it last was, out of the table
};

// What one delivery needs, kept from one to the next.
struct Delivery {
  Collision collision;
};

}  // namespace host::physics_detail
