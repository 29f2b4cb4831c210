#pragma once
// Colliders: the shapes that physics collides, casts rays against and
// reports contacts for. A collider takes part while it is enabled on an
// active object; a collider under a rigid body (on its object or below it)
// moves with that body, any other one is static geometry that follows its
// transform.
#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/math.h"
#include "host/core/object.h"
#include "host/render/mesh.h"
#include "host/scene/component.h"

namespace host {

class Physics;
class Rigidbody;
namespace physics_detail {
struct ColliderRec;
}

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

// Base of every collider. Switch it with the component's enabled flag.
class Collider : public Component {
  HOST_TYPE(Collider)
 public:
  ~Collider() override;

  // A trigger is a volume: it reports overlaps and pushes nothing.
  bool is_trigger = false;
  // The setters also tell the physics world at once (see Physics queries).
  void set_trigger(bool on);

  virtual ColliderShape shape() const = 0;
  // The rigid body this collider moves with: the nearest enabled one on its
  // object or a parent, or null for static geometry.
  Rigidbody* attached_rigidbody() const;
  // Axis-aligned box around the collider in world space, computed from the
  // transform and the shape when asked (also for a switched-off collider).
  virtual Bounds bounds() const = 0;

  void on_enable() final;
  void on_disable() final;
  void on_destroy() final;

 protected:
  void shape_changed();

 private:
  friend class Physics;
  Physics* physics_ = nullptr;
  physics_detail::ColliderRec* rec_ = nullptr;
};

class BoxCollider final : public Collider {
  HOST_TYPE(BoxCollider)
 public:
  Vec3 center;              // in the object's local space
  Vec3 size = Vec3::one();  // local size, scaled by the transform
  void set_center(Vec3 c) { center = c; shape_changed(); }
  void set_size(Vec3 s) { size = s; shape_changed(); }
  ColliderShape shape() const override { return ColliderShape::Box; }
  Bounds bounds() const override;
};

class SphereCollider final : public Collider {
  HOST_TYPE(SphereCollider)
 public:
  Vec3 center;
  float radius = 0.5f;  // scaled by the largest axis of the transform's scale
  void set_center(Vec3 c) { center = c; shape_changed(); }
  void set_radius(float r) { radius = r; shape_changed(); }
  ColliderShape shape() const override { return ColliderShape::Sphere; }
  Bounds bounds() const override;
};

class CapsuleCollider final : public Collider {
  HOST_TYPE(CapsuleCollider)
 public:
  enum Axis { X = 0, Y = 1, Z = 2 };
  Vec3 center;
  float radius = 0.5f;
  float height = 2.0f;  // end to end, the two caps included
  int direction = Y;    // local axis the capsule lies along
  void set_center(Vec3 c) { center = c; shape_changed(); }
  void set_radius(float r) { radius = r; shape_changed(); }
  void set_height(float h) { height = h; shape_changed(); }
  void set_direction(int axis) { direction = axis; shape_changed(); }
  ColliderShape shape() const override { return ColliderShape::Capsule; }
  Bounds bounds() const override;

  // World-space centres of the two caps and the world radius.
  void world_segment(Vec3& a, Vec3& b, float& world_radius) const;
};

// Triangle mesh collider over a render mesh (all its sub-meshes). Non-convex
// meshes suit static geometry and kinematic bodies; a convex one uses the
// hull of the vertices. The shape is rebuilt only when the positions or
// triangles changed (compared by content once the mesh's stamp moved), so a
// mesh refilled with the same data, or given new normals, builds nothing.
class MeshCollider final : public Collider {
  HOST_TYPE(MeshCollider)
 public:
  std::shared_ptr<Mesh> mesh;  // usually shared with the object's renderer
  bool convex = false;
  ColliderShape shape() const override { return ColliderShape::Mesh; }
  Bounds bounds() const override;

  void set_convex(bool on) { convex = on; shape_changed(); }
  void set_shared_mesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); shape_changed(); }
  // Replaces the geometry of the collider's mesh (made when it has none;
  // its other channels are cleared, and every holder of a shared mesh sees
  // the change). Bad triangles are refused with a logged error and change
  // nothing.
  bool set_mesh(std::vector<Vec3> vertices, std::vector<int> triangles);

 private:
  mutable const Mesh* bounds_mesh_ = nullptr;
  mutable uint64_t bounds_version_ = 0, bounds_stamp_ = 0;
  mutable Bounds bounds_cache_;
};

class Rigidbody;

// One contact point of a collision, seen from the collider receiving it.
struct ContactPoint {
  Vec3 point;
  Vec3 normal;             // away from the other collider, toward this one
  float separation = 0;    // negative while the two overlap
  float impulse = 0;       // what the solver applied along the normal this step
};

// What a collision callback gets. All of it is about the other side.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its rigid body, or null
  std::vector<ContactPoint> contacts;  // empty on exit
  Vec3 relative_velocity;          // the other body's velocity minus this one's, before the step
  Vec3 impulse;                    // total impulse of the step on this side

  SceneObject& object() const { return collider->object(); }
  Transform& transform() const { return collider->transform(); }
};

}  // namespace host
