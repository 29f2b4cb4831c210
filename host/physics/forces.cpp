// Forces on rigid bodies. Pushes are gathered per body in every force mode
// and applied at the next step to a body that is dynamic then. An
// explosion pushes from its centre (lowered by the upward lift) through the
// body's nearest point, falling off linearly to nothing at its radius.
#include "host/physics/internal/physics_world.h"
#include "host/scene/scene_object.h"

namespace host {

using namespace physics_detail;
using Impl = Physics::Impl;

namespace physics_detail {

// Called for each contact point found; keeps the one with the smallest distance, which is the
// deepest while the two overlap. The probe can be either side of the pair, so the point is taken
// from whichever side is the body.
btScalar ExplosionReach::addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                         const btCollisionObjectWrapper*, int, int) {
  if (cp.getDistance() < best) {
    best = cp.getDistance();
    bool first_is_probe = w0->getCollisionObject() == probe;
    point = vec(first_is_probe ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
  }
  return 0;
}

}  // namespace physics_detail

// Empties the gathered push before looking at the body's state, so a push on a body that is
// kinematic or out of the world is dropped and does not fire later.
void Impl::apply_push(BodyRec& b, float dt) {
  if (!b.push.any) return;  // nothing gathered: all of it is zero
  Push p = b.push;
  b.push = Push{};
  if (!p.any || b.kinematic || !b.obj.in_world) return;
  btRigidBody& o = *b.obj.obj;
  o.applyCentralForce(bt(p.force));
  o.applyTorque(bt(p.torque));
  o.applyCentralImpulse(bt(p.impulse));
  o.applyTorqueImpulse(bt(p.angular_impulse));
  // Setting a velocity directly bypasses the linear and angular factors that Bullet applies to
  // forces and impulses, so they are multiplied in here to keep locked axes still. Accelerations
  // become velocity over the step: 10 over 0.02 adds 0.2.
  btVector3 dv = bt(p.accel * dt + p.dv) * o.getLinearFactor();
  btVector3 dw = bt(p.angular_accel * dt + p.dw) * o.getAngularFactor();
  o.setLinearVelocity(o.getLinearVelocity() + dv);
  o.setAngularVelocity(o.getAngularVelocity() + dw);
  // A sleeping body is not integrated, so without waking it the push would have no visible effect.
  o.activate(true);
}

// Adds to the body's push and moves nothing yet. A null point means through the centre of mass;
// for a torque the point is not used.
void Physics::body_push(Rigidbody& b, Vec3 f, const Vec3* at, ForceMode mode, bool torque) {
  // One NaN or infinity would spoil the whole sum gathered for the step, so such a push is refused
  // before anything is added.
  if (!finite(f) || (at && !finite(*at))) {
    world().log().error("physics: force must be finite, got " + f.str(), b.name());
    return;
  }
  BodyRec& r = *b.rec_;
  Push& p = r.push;
  p.any = true;
  float mass = r.mass;
  if (torque) {
    switch (mode) {
      case ForceMode::Force: p.torque += f; break;
      case ForceMode::Acceleration: p.angular_accel += f; break;
      case ForceMode::Impulse: p.angular_impulse += f; break;
      case ForceMode::VelocityChange: p.dw += f; break;
    }
    return;
  }
  if (!at) {
    switch (mode) {
      case ForceMode::Force: p.force += f; break;
      case ForceMode::Acceleration: p.accel += f; break;
      case ForceMode::Impulse: p.impulse += f; break;
      case ForceMode::VelocityChange: p.dv += f; break;
    }
    return;
  }
  // The lever arm is fixed now, from the current centre of mass, even though the push acts at the
  // next step. An arm of (1, 0, 0) with a force of (0, 0, 10) gives a torque of (0, -10, 0).
  Vec3 arm = *at - body_center_of_mass(b);
  switch (mode) {
    case ForceMode::Force:
      p.force += f;
      p.torque += cross(arm, f);
      break;
    case ForceMode::Acceleration:
      // Turned into a force by the mass, so that the spin goes through the body's inertia: 3 on a
      // mass of 2 is a force of 6.
      p.force += f * mass;
      p.torque += cross(arm, f * mass);
      break;
    case ForceMode::Impulse:
      p.impulse += f;
      p.angular_impulse += cross(arm, f);
      break;
    case ForceMode::VelocityChange:
      p.impulse += f * mass;
      p.angular_impulse += cross(arm, f * mass);
      break;
  }
}

// Measures the distance, scales the force by it and hands the result to body_push. A radius of
// zero or less means no limit and no falloff, with the push going through the centre of mass.
void Physics::body_explosion(Rigidbody& b, float force, Vec3 centre, float radius, float upward_lift, ForceMode mode) {
  if (!std::isfinite(force) || !finite(centre) || std::isnan(radius) || !std::isfinite(upward_lift)) {
    world().log().error("physics: explosion needs finite numbers", b.name());
    return;
  }
  Impl& m = *impl_;
  m.sync_poses();
  BodyRec* r = b.rec_;
  if (!r) return;
  Vec3 point = body_center_of_mass(b);
  float falloff = 1;
  if (radius > 0) {
    float dist = distance(point, centre);
    if (!r->obj.shapeless && r->obj.in_world) {
      btSphereShape sphere(radius);
      btCollisionObject probe;
      probe.setCollisionShape(&sphere);
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
      ExplosionReach cb(&probe);
      m.dyn.contactPairTest(&probe, r->obj.obj.get(), cb);
      // Written as a negation so that infinity, left when no contact was reported, also ends here.
      if (!(cb.best <= 0)) return;  // out of reach
      // The overlap depth gives the distance from the centre: radius 5 and best -3 make 2, and a
      // falloff of 0.6. Overlap deeper than the radius counts as distance 0, the full force.
      dist = std::max(0.0f, radius + cb.best);
      point = cb.point;
    } else if (dist > radius) {
      return;
    }
    falloff = std::clamp(1 - dist / radius, 0.0f, 1.0f);
  }
  // The lift bends only the direction; the falloff was measured from the real centre. Lift 1 and a
  // point 3 to the side at the same height push along (3, 1, 0).
  Vec3 from = centre - Vec3(0, upward_lift, 0);
  Vec3 dir = point - from;
  // When the point coincides with the lowered centre there is no direction to normalise, so the
  // push goes straight up.
  dir = dir.sqr_length() > 1e-12f ? dir.normalized() : Vec3::up();
  body_push(b, dir * (force * falloff), &point, mode, false);
}

}  // namespace host
