#pragma once
// Forces, torques, impulses and velocity changes asked of a body between two
// steps, gathered and applied at the next step (Impl::apply_push), and the
// contact test that finds how far an explosion's centre is from a body.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <limits>

#include "host/core/math.h"

namespace host::physics_detail {

struct Push {
  Vec3 force, torque, impulse, angular_impulse, accel, angular_accel, dv, dw;
  bool any = false;
};

// The nearest point of a body to a probe sphere, from a contact pair test.
struct ExplosionReach : btCollisionWorld::ContactResultCallback {
  explicit ExplosionReach(const btCollisionObject* probe) : probe(probe) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override;

  const btCollisionObject* probe;
  float best = std::numeric_limits<float>::infinity();
  Vec3 point;
};

}  // namespace host::physics_detail
