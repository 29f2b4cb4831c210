/*
 * Passes a rigid body's operations to the physics service while the body has a record there, and
 * falls back to local state otherwise. rec_ decides which: with it set, physics_ is used without a
 * further test, so the two must be set and cleared together. Enabling registers the body and
 * disabling removes it. The pose takes neither path, as it lives in the transform.
 */
#include "host/physics/rigidbody.h"

#include "host/physics/physics.h"
#include "host/scene/scene_object.h"
#include "host/scene/world.h"

namespace host {

HOST_REGISTER(Rigidbody, Component) {
  t.field("mass", &Rigidbody::mass);
  t.field("drag", &Rigidbody::drag, "linear damping");
  t.field("angular_drag", &Rigidbody::angular_drag);
  t.field("use_gravity", &Rigidbody::use_gravity);
  t.field("is_kinematic", &Rigidbody::is_kinematic, "follows its transform, pushes dynamic bodies");
  t.field("constraints", &Rigidbody::constraints, "frozen axes: bits 0-2 position x y z, 3-5 rotation x y z");
  t.field("interpolation", &Rigidbody::interpolation, "0 none, 1 interpolate, 2 extrapolate");
  t.field("collision_detection", &Rigidbody::collision_detection,
          "0 discrete, 1 continuous, 2 continuous dynamic, 3 continuous speculative");
}

// The service's tear-down nulls both pointers, so a body that outlives it makes no call into it
// here.
Rigidbody::~Rigidbody() {
  if (rec_ && physics_) physics_->remove_body(*this);
}

void Rigidbody::on_enable() { world().service<Physics>().add_body(*this); }

void Rigidbody::on_disable() {
  if (physics_) physics_->remove_body(*this);
}

Vec3 Rigidbody::velocity() const { return rec_ ? physics_->body_velocity(*this, false) : velocity_; }
Vec3 Rigidbody::angular_velocity() const { return rec_ ? physics_->body_velocity(*this, true) : angular_velocity_; }

// Without a record the value waits in velocity_, where velocity() reads it back.
void Rigidbody::set_velocity(Vec3 v) {
  if (rec_)
    physics_->set_body_velocity(*this, v, false);
  else
    velocity_ = v;
}

void Rigidbody::set_angular_velocity(Vec3 w) {
  if (rec_)
    physics_->set_body_velocity(*this, w, true);
  else
    angular_velocity_ = w;
}

// Without a record the push is dropped, not queued for a later enable.
void Rigidbody::add_force(Vec3 force, ForceMode mode) {
  if (rec_) physics_->body_push(*this, force, nullptr, mode, false);
}

void Rigidbody::add_torque(Vec3 torque, ForceMode mode) {
  if (rec_) physics_->body_push(*this, torque, nullptr, mode, true);
}

// The pointer is to this call's own parameter, so it must not be kept after body_push returns.
void Rigidbody::add_force_at_position(Vec3 force, Vec3 position, ForceMode mode) {
  if (rec_) physics_->body_push(*this, force, &position, mode, false);
}

void Rigidbody::add_explosion_force(float force, Vec3 centre, float radius, float upward_lift, ForceMode mode) {
  if (rec_) physics_->body_explosion(*this, force, centre, radius, upward_lift, mode);
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::set_position(Vec3 p) { transform().set_position(p); }
void Rigidbody::set_rotation(Quat q) { transform().set_rotation(q); }

// The fallback ignores collider offsets: with one box centred 1 above the origin, it still gives
// the origin.
Vec3 Rigidbody::world_center_of_mass() const { return rec_ ? physics_->body_center_of_mass(*this) : position(); }

// A body without a record counts as awake, and sleep() on it leaves nothing behind.
bool Rigidbody::is_sleeping() const { return rec_ && physics_->body_sleeping(*this); }
void Rigidbody::sleep() {
  if (rec_) physics_->body_set_sleeping(*this, true);
}
void Rigidbody::wake_up() {
  if (rec_) physics_->body_set_sleeping(*this, false);
}

}  // namespace host
