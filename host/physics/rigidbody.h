#pragma once
// Rigid bodies: what makes colliders move under forces, or follow their
// transform as kinematic bodies that push and carry others.
#include <cstdint>

#include "host/core/math.h"
#include "host/scene/component.h"

namespace host {

class Physics;
namespace physics_detail {
struct BodyRec;
}

enum class ForceMode {
  Force,           // a continuous force over the next step (mass-dependent)
  Acceleration,    // the same, ignoring the mass
  Impulse,         // an instant change of momentum (mass-dependent)
  VelocityChange,  // an instant change of velocity, ignoring the mass
};

enum class Interpolation { None, Interpolate, Extrapolate };
enum class CollisionDetection { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Axes a rigid body may not move along or turn about (world axes).
enum Freeze : int {
  FreezeNone = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

// The settings are plain fields; a change takes effect at the next physics
// step or query (the setters only spell that out).
class Rigidbody final : public Component {
  HOST_TYPE(Rigidbody)
 public:
  ~Rigidbody() override;

  float mass = 1;             // clamped to [1e-7, 1e9]
  float drag = 0;             // linear damping
  float angular_drag = 0.05f;
  bool use_gravity = true;
  bool is_kinematic = false;  // follows its transform; pushes and carries dynamic bodies
  int constraints = FreezeNone;
  Interpolation interpolation = Interpolation::None;  // kept; poses are written at each step
  CollisionDetection collision_detection = CollisionDetection::Discrete;

  void set_mass(float m) { mass = m; }
  void set_use_gravity(bool on) { use_gravity = on; }
  void set_is_kinematic(bool on) { is_kinematic = on; }
  void set_constraints(int freeze) { constraints = freeze; }

  // Linear velocity (units per second) and angular velocity (radians per
  // second, world axes). A kinematic body reports the motion of its last step.
  Vec3 velocity() const;
  void set_velocity(Vec3 v);
  Vec3 angular_velocity() const;
  void set_angular_velocity(Vec3 w);

  // Forces are gathered and applied at the next step, to a body that is
  // dynamic then (a kinematic body ignores them).
  void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
  void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void add_force_at_position(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  // A push away from `centre`, applied at the body's point nearest to it and
  // falling off linearly to nothing at `radius` (no effect beyond it; a
  // radius of 0 or less pushes with full force at any distance). A positive
  // `upward_lift` lowers the centre by that much for the direction, which
  // tips the push upward.
  void add_explosion_force(float force, Vec3 centre, float radius, float upward_lift = 0,
                           ForceMode mode = ForceMode::Force);

  // World pose; setting it moves the transform (a teleport for a dynamic body).
  Vec3 position() const;
  Quat rotation() const;
  void set_position(Vec3 p);
  void set_rotation(Quat q);
  // World-space centre of mass (the volume-weighted centre of its colliders).
  Vec3 world_center_of_mass() const;

  bool is_sleeping() const;
  void sleep();
  void wake_up();

  void on_enable() final;
  void on_disable() final;

 private:
  friend class Physics;
  Physics* physics_ = nullptr;
  physics_detail::BodyRec* rec_ = nullptr;
  // While not in a world (disabled or inactive).
  Vec3 velocity_, angular_velocity_;
};

}  // namespace host
