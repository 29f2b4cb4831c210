#pragma once
// The physics world's records of its colliders and rigid bodies, and what a
// Bullet object stands for. A rigid body is one Bullet body whose shape is a
// compound of the solid colliders on its object and below it (child index =
// collider), or, for one collider in the body's frame, that collider's
// shape itself; every other collider is a standalone Bullet object: static
// geometry, or a "follower" of a body (its trigger volumes and the
// non-convex meshes of a kinematic body) placed from the body's pose.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/physics/internal/convert.h"
#include "host/physics/internal/forces.h"
#include "host/physics/internal/shapes.h"
#include "host/physics/physics.h"
#include "host/physics/rigidbody.h"

namespace host::physics_detail {

struct BodyRec;
struct ColliderRec;

// What a Bullet object stands for (its user pointer).
struct ObjData {
  std::unique_ptr<btRigidBody> obj;
  ColliderRec* single = nullptr;       // standalone object of one collider
  BodyRec* body = nullptr;             // the body it is or follows
  std::vector<ColliderRec*> children;  // a body: child index -> collider
  uint32_t layer_bits = 0, collide_mask = 0;
  bool in_world = false;
  bool shapeless = false;
};

enum class Placement { None, Child, Standalone };

struct ColliderRec {
  // What every step reads first, together: the collider, its object and
  // transform (fixed for the collider's life), the settings and the shape's
  // key in effect, the transform stamp last seen, what contacts look up.
  Collider* c = nullptr;
  const SceneObject* obj = nullptr;
  const Transform* t = nullptr;
  uint64_t stamp = 0;
  uint64_t seq = 0;
  BodyRec* body = nullptr;
  int layer = 0;
  bool trigger = false;
  bool has_key = false;
  bool settings_dirty = false;
  bool dead = false;
  Placement placement = Placement::None;
  ShapeKey key;

  Physics::Impl* impl = nullptr;
  Ref<Collider> ref;
  size_t slot = 0;
  bool needs_placement = true;
  int child_index = -1;
  ObjData own;

  // Mesh data the shape refers to (declared first: the shape goes first).
  std::vector<float> mesh_verts;
  std::vector<int> mesh_idx;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_iface;
  std::unique_ptr<btCollisionShape> shape;
  float volume = 0;
  const Mesh* seen_mesh = nullptr;
  uint64_t seen_version = 0, seen_hash = 0;

  uint64_t hierarchy = 0;  // Transform::hierarchy_version() when its body was found
  Pose shape_pose;  // world pose of the shape frame at the last sync
  Pose rel;         // shape frame in the body frame (children and followers)
  bool moved = false;  // static geometry moved since the last step
  bool bad_pose = false;
};

struct BodyRec {
  // What contacts read, together.
  Rigidbody* rb = nullptr;
  uint64_t seq = 0;  // unique among every body the world registered
  Vec3 pre_velocity;
  Transform* t = nullptr;  // the body's transform, fixed for its life
  Physics::Impl* impl = nullptr;
  Ref<Rigidbody> ref;
  size_t slot = 0;
  bool dead = false;
  ObjData obj;
  std::unique_ptr<btCompoundShape> compound;  // none while its one collider is its shape
  btEmptyShape empty;
  std::vector<ColliderRec*> colliders;  // children and followers
  bool needs_rebuild = true;
  uint64_t stamp = 0;
  Vec3 com_local;  // centre of mass in the body object's rotated frame
  // Settings in effect.
  float mass = 1;
  bool kinematic = false;
  bool gravity = true;
  int constraints = 0;
  float drag = -1, angular_drag = -1;
  CollisionDetection detection = CollisionDetection::Discrete;
  bool ccd_dirty = true;
  Push push;
};

inline ObjData* data_of(const btCollisionObject* o) { return o ? static_cast<ObjData*>(o->getUserPointer()) : nullptr; }

// The collider of a Bullet object, or of one child of its compound.
inline ColliderRec* collider_of(const ObjData* d, int index) {
  if (!d) return nullptr;
  if (d->single) return d->single;
  if (index >= 0 && index < static_cast<int>(d->children.size())) return d->children[index];
  if (d->children.size() == 1) return d->children[0];
  return nullptr;
}

}  // namespace host::physics_detail
