#pragma once
// Physics::Impl, the Bullet world behind the Physics service: Bullet's
// configuration, dispatcher, broadphase, solver and dynamics world, the
// records of colliders and bodies, the layer matrix and the contact table.
// Its operations are defined beside their concept: shapes.cpp, structure.cpp
// (placement, rebuild, sync), step.cpp (the step and its contacts),
// queries.cpp, forces.cpp; the service's own operations in physics.cpp and
// bodies.cpp. Nothing outside the physics area sees this file.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "host/physics/internal/bodies.h"
#include "host/physics/internal/continuous_world.h"
#include "host/physics/internal/convert.h"
#include "host/physics/internal/forces.h"
#include "host/physics/internal/queries.h"
#include "host/physics/internal/shapes.h"
#include "host/physics/internal/step.h"
#include "host/physics/internal/structure.h"
#include "host/physics/physics.h"

namespace host {

struct Physics::Impl {
  using ColliderRec = physics_detail::ColliderRec;
  using BodyRec = physics_detail::BodyRec;
  using ObjData = physics_detail::ObjData;
  using Pose = physics_detail::Pose;
  using ShapeKey = physics_detail::ShapeKey;
  using PairKey = physics_detail::PairKey;
  using PairState = physics_detail::PairState;
  using ContactKind = physics_detail::ContactKind;
  using RayHitOut = physics_detail::RayHitOut;
  using PairFilter = physics_detail::PairFilter;

  Physics& self;
  World& world;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::ContinuousWorld dyn{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderRec>> colliders, dead_colliders;
  std::vector<std::unique_ptr<BodyRec>> bodies, dead_bodies;
  uint32_t matrix[kLayerCount];
  bool hit_triggers = true;
  bool structure_dirty = false;
  bool aabbs_stale = false;  // a step moved bodies since Bullet's boxes were made
  uint64_t written_back = 0;  // Transform::latest_stamp() after the step's write-back
  uint64_t next_seq = 1;
  Stats stats;
  float last_dt = 0.02f;

  std::vector<physics_detail::PairEntry> pairs;  // sorted by key
  std::vector<std::unique_ptr<PairState>> spare_pairs, exiting;
  // The entry each manifold last named (states are pooled, never freed
  // before the world: a slot is checked by its key).
  struct ManifoldSlot {
    const btPersistentManifold* manifold = nullptr;
    PairState* pair = nullptr;
  };
  std::array<ManifoldSlot, 509> manifold_slots{};
  uint64_t contact_round = 0;
  std::vector<physics_detail::ContactEvent> contact_events;
  std::vector<PairState> pending_exits;
  bool dispatching = false;
  size_t ended_pairs = 0;  // entries marked ended while dispatching
  std::vector<std::unique_ptr<physics_detail::Delivery>> deliveries;
  size_t delivery_depth = 0;
  int unloading_scene = 0;
  bool settings_dirty = false;
  uint64_t epoch = 0;
  uint64_t mesh_epoch = 0;
  std::vector<ColliderRec*> promoted;
  std::vector<ColliderRec*> moved_statics;  // static geometry moved since the last step

  Impl(Physics& s, World& w);
  ~Impl();

  // ---- the world (physics_world.cpp)
  bool layers_ok(int a, int b) const { return (matrix[a] >> b) & 1u; }
  uint32_t mask_for(uint32_t bits) const;
  static int layer_in(int l) { return l >= 0 && l < kLayerCount ? l : 0; }
  static int layer_of(const Collider& c);
  void remove_obj(ObjData& d);
  void remove_own(ColliderRec& r) { remove_obj(r.own); }
  void add_obj(ObjData& d);
  // Bullet's boxes of the bodies a step moved, when something reads them.
  void fresh_aabbs();
  // Wakes the dynamic bodies whose boxes touch the given one.
  void wake_aabb(const btVector3& lo, const btVector3& hi);
  void wake_around(ObjData& d);
  static Pose object_pose(const Transform& t) { return {t.position(), t.rotation()}; }
  Pose body_frame(const BodyRec& b) const { return object_pose(*b.t) * Pose{b.com_local, Quat()}; }
  static Pose shape_pose_of(const Collider& c);
  BodyRec* resolve_body(const Collider& c) const;

  // ---- shapes (shapes.cpp)
  static bool wants_hull(const Collider& c, const BodyRec* body);
  ShapeKey key_of(ColliderRec& r);
  bool shape_changed(ColliderRec& r);
  void build_shape(ColliderRec& r, const ShapeKey& k);
  void build_mesh(ColliderRec& r, const ShapeKey& k, Vec3 s);

  // ---- structure and sync (structure.cpp)
  void detach(ColliderRec& r);
  void place(ColliderRec& r);
  bool pose_ok(ColliderRec& r);
  Pose follower_pose(const BodyRec& b, const ColliderRec& r) const;
  void rebuild(BodyRec& b);
  void apply_settings(BodyRec& b);
  void make_compound(BodyRec& b);
  void move_follower(BodyRec& b, ColliderRec& r, bool teleport);
  void flush();
  void sync_body(BodyRec& b, bool settings);
  void sync_collider(ColliderRec& r, bool settings);
  bool mark_epoch();
  bool mark_mesh_epoch();
  void sync();
  void sync_poses();

  // ---- forces (forces.cpp)
  void apply_push(BodyRec& b, float dt);

  // ---- the step and contacts (step.cpp)
  Vec3 kinematic_velocity(btRigidBody& o, float dt);
  void step(float dt);
  PairState& pair_entry(const PairKey& key, bool& fresh);
  PairState& pair_entry(const btPersistentManifold* m, const PairKey& key, bool& fresh);
  void recycle(std::unique_ptr<PairState> s);
  void collect();
  void receivers(Collider& self, const Ref<Rigidbody>& body, std::vector<physics_detail::Receiver>& out) const;
  void deliver_side(ContactKind kind, const PairState& ps, bool side_a);
  void deliver(ContactKind kind, const PairState& ps);
  void flush_pending_exits();
  void contacts();
  void end_pairs_of(uint64_t seq);

  // ---- queries (queries.cpp)
  bool query_sees(const ColliderRec& r, uint32_t mask) const;
  bool query_sees(const ObjData& d, uint32_t mask) const;
  bool enclosed_by_mesh(const ColliderRec& r, Vec3 origin, Vec3 dir) const;
  // Hits along a ray (direction normalised), nearest first.
  std::vector<RayHitOut> ray_hits(Vec3 origin, Vec3 dir, float maxd, uint32_t mask) const;
  static RaycastHit to_hit(const RayHitOut& h, Vec3 origin, Vec3 dir);
  static bool ray_args(Vec3 origin, Vec3& dir, float& maxd);
  std::vector<int> scene_key(const Collider& c) const;
};

}  // namespace host
