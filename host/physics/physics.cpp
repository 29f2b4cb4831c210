// The physics world on Bullet. Nothing outside this file sees a Bullet type.
//
// Layout in Bullet:
// - A rigid body is one btRigidBody whose shape is a compound of the solid
//   colliders on its object and below it (child index = collider).
// - Every other collider is a standalone object: static geometry (mass 0),
//   or a "follower" of a rigid body (trigger volumes and non-convex meshes
//   of kinematic bodies), kinematic in Bullet and placed from the body's pose.
// - Pairs are filtered by our own broadphase callback (layer matrix, at least
//   one rigid body, not two parts of one body) and, inside compounds, by the
//   child-pair callbacks (layers of the two colliders).
#include "host/physics/physics.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btConvexHullComputer.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_set>

#include "host/scene/scene_object.h"

namespace host {

using Impl = Physics::Impl;

namespace {

constexpr float kContactOffset = 0.01f;   // solid pairs closer than this are in contact
constexpr float kRayLimit = 1e7f;         // "infinite" rays end here
constexpr float kTeleportSpeed = 100.0f;  // a kinematic jump faster than this carries nothing
constexpr float kTeleportSpin = 50.0f;    // radians per second
constexpr int kMaxContactPoints = 8;
// Pairs multiply the two frictions: 0.6 for every pair.
const float kFriction = std::sqrt(0.6f);

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat quat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct Pose {
  Vec3 p;
  Quat q;
};
Pose operator*(const Pose& a, const Pose& b) { return {a.p + a.q * b.p, (a.q * b.q).normalized()}; }
Pose inverse(const Pose& a) {
  Quat qi = a.q.inverse();
  return {qi * (-a.p), qi};
}
btTransform bt(const Pose& p) { return btTransform(bt(p.q), bt(p.p)); }
Pose pose(const btTransform& t) { return {vec(t.getOrigin()), quat(t.getRotation())}; }
bool near(const Pose& a, const Pose& b) {
  return (a.p - b.p).sqr_length() < 1e-12f && std::fabs(std::fabs(dot(a.q, b.q)) - 1.0f) < 1e-7f;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const Pose& p) {
  return finite(p.p) && std::isfinite(p.q.x) && std::isfinite(p.q.y) && std::isfinite(p.q.z) && std::isfinite(p.q.w);
}
Vec3 abs3(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float max_abs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

uint64_t hash_bytes(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// Positions and triangles only: other channels do not shape a collider.
uint64_t hash_mesh(const Mesh& m) {
  uint64_t h = 14695981039346656037ull;
  size_t nv = m.vertices().size();
  h = hash_bytes(h, &nv, sizeof nv);
  if (nv) h = hash_bytes(h, m.vertices().data(), nv * sizeof(Vec3));
  for (int s = 0; s < m.sub_mesh_count(); ++s) {
    const std::vector<int>& t = m.triangles(s);
    size_t nt = t.size();
    h = hash_bytes(h, &nt, sizeof nt);
    if (nt) h = hash_bytes(h, t.data(), nt * sizeof(int));
  }
  return h;
}

}  // namespace

namespace physics_detail {

struct BodyRec;
struct ColliderRec;

// What a Bullet object stands for (its user pointer).
struct ObjData {
  std::unique_ptr<btRigidBody> obj;
  ColliderRec* single = nullptr;       // standalone object of one collider
  BodyRec* body = nullptr;             // the body it is (compound) or follows
  std::vector<ColliderRec*> children;  // compound: child index -> collider
  uint32_t layer_bits = 0, collide_mask = 0;
  bool in_world = false;
  bool shapeless = false;
};

enum class Placement { None, Child, Standalone };

struct ShapeKey {
  ColliderShape type = ColliderShape::Box;
  Vec3 center, size, scale;
  float radius = 0, height = 0;
  int direction = 1;
  const Mesh* mesh = nullptr;
  uint64_t mesh_hash = 0;
  bool convex = false;
  bool hull = false;
  bool operator==(const ShapeKey& o) const {
    return type == o.type && std::memcmp(&center, &o.center, sizeof center) == 0 &&
           std::memcmp(&size, &o.size, sizeof size) == 0 && std::memcmp(&scale, &o.scale, sizeof scale) == 0 &&
           radius == o.radius && height == o.height && direction == o.direction && mesh == o.mesh &&
           mesh_hash == o.mesh_hash && convex == o.convex && hull == o.hull;
  }
};

struct Plane4 {
  Vec3 n;
  float d = 0;  // n . x + d = 0, outside positive
};

struct ColliderRec {
  Impl* impl = nullptr;
  Collider* c = nullptr;
  Ref<Collider> ref;
  uint64_t seq = 0;
  size_t slot = 0;
  bool dead = false;
  bool needs_placement = true;
  bool settings_dirty = false;
  BodyRec* body = nullptr;
  Placement placement = Placement::None;
  int child_index = -1;
  ObjData own;

  // Mesh data the shape refers to (declared first: the shape goes first).
  std::vector<float> mesh_verts;
  std::vector<int> mesh_idx;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_iface;
  std::unique_ptr<btCollisionShape> shape;
  bool has_key = false;
  ShapeKey key;
  float volume = 0;
  std::vector<Plane4> planes;   // convex hull faces, shape frame
  std::vector<Vec3> tri_soup;   // flat hulls: triangles for rays
  const Mesh* seen_mesh = nullptr;
  uint64_t seen_version = 0, seen_hash = 0;

  uint64_t stamp = 0;
  Pose shape_pose;  // world pose of the shape frame at the last sync
  Pose rel;         // shape frame in the body frame (children and followers)
  int layer = 0;
  bool trigger = false;
  bool moved = false;  // static geometry moved since the last step
  bool bad_pose = false;
};

struct Push {
  Vec3 force, torque, impulse, angular_impulse, accel, angular_accel, dv, dw;
  bool any = false;
};

struct BodyRec {
  Impl* impl = nullptr;
  Rigidbody* rb = nullptr;
  Ref<Rigidbody> ref;
  size_t slot = 0;
  bool dead = false;
  ObjData obj;
  std::unique_ptr<btCompoundShape> compound;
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
  Vec3 pre_velocity;
};

}  // namespace physics_detail

using namespace physics_detail;

namespace {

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

ObjData* data_of(const btCollisionObject* o) { return o ? static_cast<ObjData*>(o->getUserPointer()) : nullptr; }

ColliderRec* collider_of(const ObjData* d, int index) {
  if (!d) return nullptr;
  if (d->single) return d->single;
  if (index >= 0 && index < static_cast<int>(d->children.size())) return d->children[index];
  if (d->children.size() == 1) return d->children[0];
  return nullptr;
}

bool pair_allowed(const ObjData& a, const ObjData& b) {
  if (a.shapeless || b.shapeless) return false;
  if (!a.body && !b.body) return false;  // static geometry with static geometry
  if (a.body && a.body == b.body) return false;
  return (a.layer_bits & b.collide_mask) != 0;
}

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjData* a = data_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjData* b = data_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && pair_allowed(*a, *b);
  }
};

bool child_pair_allowed(const btCollisionShape* s0, const btCollisionShape* s1);

}  // namespace

struct Physics::Impl {
  Physics& self;
  World& world;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderRec>> colliders, dead_colliders;
  std::vector<std::unique_ptr<BodyRec>> bodies, dead_bodies;
  uint32_t matrix[kLayerCount];
  bool hit_triggers = true;
  bool structure_dirty = false;
  uint64_t next_seq = 1;
  Stats stats;
  float last_dt = 0.02f;

  std::map<PairKey, PairState> pairs;
  std::vector<PairState> pending_exits;
  bool dispatching = false;
  int unloading_scene = 0;
  bool settings_dirty = false;
  uint64_t epoch = 0;
  uint64_t mesh_epoch = 0;
  std::vector<ColliderRec*> promoted;

  Impl(Physics& s, World& w) : self(s), world(w) {
    for (uint32_t& m : matrix) m = 0xFFFFFFFFu;
    dyn.setGravity(btVector3(0, -9.81f, 0));
    dyn.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    gCompoundChildShapePairCallback = &child_pair_allowed;
    gCompoundCompoundChildShapePairCallback = &child_pair_allowed;
  }

  ~Impl() {
    for (auto& r : colliders) {
      remove_own(*r);
      if (r->c) {
        r->c->rec_ = nullptr;
        r->c->physics_ = nullptr;
      }
    }
    for (auto& r : dead_colliders) remove_own(*r);
    for (auto& b : bodies) {
      remove_obj(b->obj);
      if (b->rb) {
        b->rb->rec_ = nullptr;
        b->rb->physics_ = nullptr;
      }
    }
    for (auto& b : dead_bodies) remove_obj(b->obj);
  }

  bool layers_ok(int a, int b) const { return (matrix[a] >> b) & 1u; }
  uint32_t mask_for(uint32_t bits) const {
    uint32_t m = 0;
    for (int i = 0; i < kLayerCount; ++i)
      if (bits & (1u << i)) m |= matrix[i];
    return m;
  }
  static int layer_of(const Collider& c) {
    int l = c.object().layer;
    return l >= 0 && l < kLayerCount ? l : 0;
  }

  // ---------------------------------------------------------------- helpers

  void remove_obj(ObjData& d) {
    if (d.in_world && d.obj) dyn.removeRigidBody(d.obj.get());
    d.in_world = false;
  }
  void remove_own(ColliderRec& r) { remove_obj(r.own); }

  void add_obj(ObjData& d) {
    dyn.addRigidBody(d.obj.get(), 1, -1);
    d.in_world = true;
  }

  // Wakes the dynamic bodies whose boxes touch the given one.
  void wake_aabb(const btVector3& lo, const btVector3& hi) {
    struct Waker : btBroadphaseAabbCallback {
      bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!o->isStaticOrKinematicObject()) o->activate(true);
        return true;
      }
    } waker;
    broadphase.aabbTest(lo - btVector3(0.05f, 0.05f, 0.05f), hi + btVector3(0.05f, 0.05f, 0.05f), waker);
  }
  void wake_around(ObjData& d) {
    if (!d.in_world || !d.obj) return;
    btVector3 lo, hi;
    d.obj->getCollisionShape()->getAabb(d.obj->getWorldTransform(), lo, hi);
    wake_aabb(lo, hi);
  }

  static Pose object_pose(const Transform& t) { return {t.position(), t.rotation()}; }

  Pose body_frame(const BodyRec& b) const { return object_pose(b.rb->transform()) * Pose{b.com_local, Quat()}; }

  static Pose shape_pose_of(const Collider& c) {
    const Transform& t = c.transform();
    Vec3 center;
    switch (c.shape()) {
      case ColliderShape::Box: center = static_cast<const BoxCollider&>(c).center; break;
      case ColliderShape::Sphere: center = static_cast<const SphereCollider&>(c).center; break;
      case ColliderShape::Capsule: center = static_cast<const CapsuleCollider&>(c).center; break;
      case ColliderShape::Mesh: break;
    }
    Quat q = t.rotation();
    return {t.position() + q * scale(t.lossy_scale(), center), q};
  }

  BodyRec* resolve_body(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      for (Rigidbody* rb : t->object().get_all<Rigidbody>())
        if (rb->rec_ && !rb->rec_->dead) return rb->rec_;
    return nullptr;
  }

  // Hull wanted for a mesh: convex flag, or a dynamic body that cannot carry a triangle mesh.
  static bool wants_hull(const Collider& c, const BodyRec* body) {
    if (c.shape() != ColliderShape::Mesh) return false;
    if (static_cast<const MeshCollider&>(c).convex) return true;
    if (c.is_trigger) return true;  // volumes need an inside
    return body && !body->rb->is_kinematic;
  }

  ShapeKey key_of(ColliderRec& r) {
    const Collider& c = *r.c;
    ShapeKey k;
    k.type = c.shape();
    k.scale = c.transform().lossy_scale();
    switch (k.type) {
      case ColliderShape::Box: {
        auto& b = static_cast<const BoxCollider&>(c);
        k.center = b.center;
        k.size = b.size;
        break;
      }
      case ColliderShape::Sphere: {
        auto& s = static_cast<const SphereCollider&>(c);
        k.center = s.center;
        k.radius = s.radius;
        break;
      }
      case ColliderShape::Capsule: {
        auto& s = static_cast<const CapsuleCollider&>(c);
        k.center = s.center;
        k.radius = s.radius;
        k.height = s.height;
        k.direction = s.direction;
        break;
      }
      case ColliderShape::Mesh: {
        auto& m = static_cast<const MeshCollider&>(c);
        k.convex = m.convex;
        k.hull = wants_hull(c, r.body);
        const Mesh* mesh = m.mesh.get();
        if (mesh) {
          if (mesh != r.seen_mesh || mesh->change_stamp() != r.seen_version) {
            r.seen_mesh = mesh;
            r.seen_version = mesh->change_stamp();
            r.seen_hash = hash_mesh(*mesh);
          }
          k.mesh_hash = r.seen_hash;
        }
        // Identity matters only through the content: the same data in
        // another mesh object builds nothing new.
        k.mesh = nullptr;
        break;
      }
    }
    return k;
  }

  // ---------------------------------------------------------------- shapes

  void build_shape(ColliderRec& r, const ShapeKey& k) {
    r.shape.reset();
    r.mesh_iface.reset();
    r.mesh_verts.clear();
    r.mesh_idx.clear();
    r.planes.clear();
    r.tri_soup.clear();
    r.volume = 0;
    r.key = k;
    r.has_key = true;
    if (!finite(k.center) || !finite(k.size) || !finite(k.scale) || !std::isfinite(k.radius) ||
        !std::isfinite(k.height)) {
      world.log().error("collider: a size, centre or scale is not a finite number; it takes no part until fixed",
                        r.c->object().name);
      return;
    }
    Vec3 s = abs3(k.scale);
    switch (k.type) {
      case ColliderShape::Box: {
        Vec3 half = vmax(scale(s, abs3(k.size)) * 0.5f, Vec3(1e-4f, 1e-4f, 1e-4f));
        auto box = std::make_unique<btBoxShape>(bt(half));
        box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
        r.volume = 8 * half.x * half.y * half.z;
        r.shape = std::move(box);
        break;
      }
      case ColliderShape::Sphere: {
        float rad = std::max(std::fabs(k.radius) * max_abs(s), 1e-4f);
        r.shape = std::make_unique<btSphereShape>(rad);
        r.volume = 4.18879f * rad * rad * rad;
        break;
      }
      case ColliderShape::Capsule: {
        int axis = k.direction >= 0 && k.direction <= 2 ? k.direction : 1;
        float along = s[axis], across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float rad = std::max(std::fabs(k.radius) * across, 1e-4f);
        float half = std::max(std::fabs(k.height) * along * 0.5f, rad);
        float cyl = 2 * (half - rad);
        if (axis == 0)
          r.shape = std::make_unique<btCapsuleShapeX>(rad, cyl);
        else if (axis == 2)
          r.shape = std::make_unique<btCapsuleShapeZ>(rad, cyl);
        else
          r.shape = std::make_unique<btCapsuleShape>(rad, cyl);
        r.volume = 3.14159265f * rad * rad * cyl + 4.18879f * rad * rad * rad;
        break;
      }
      case ColliderShape::Mesh:
        build_mesh(r, k, s);
        break;
    }
    if (r.shape) {
      r.shape->setUserPointer(&r);
      ++stats.shape_builds;
    }
  }

  void build_mesh(ColliderRec& r, const ShapeKey& k, Vec3 s) {
    const auto& mc = static_cast<const MeshCollider&>(*r.c);
    if (!mc.mesh) return;
    const auto& verts = mc.mesh->vertices();
    const std::vector<int> tris = mc.mesh->triangles();
    const std::string& who = r.c->object().name;
    // Scaled copies, kept alive for Bullet.
    std::vector<Vec3> scaled;
    scaled.reserve(verts.size());
    for (Vec3 v : verts) scaled.push_back(scale(v, s));
    std::vector<int> good;
    good.reserve(tris.size());
    size_t bad = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      bool ok = true;
      for (int j = 0; j < 3; ++j) {
        int ix = tris[i + j];
        if (ix < 0 || static_cast<size_t>(ix) >= verts.size() || !finite(verts[ix])) ok = false;
      }
      if (!ok) {
        ++bad;
        continue;
      }
      good.insert(good.end(), {tris[i], tris[i + 1], tris[i + 2]});
    }
    if (bad)
      world.log().error("mesh collider: " + std::to_string(bad) +
                            " triangles refer to missing or invalid vertices and were skipped",
                        who);
    if (k.hull && !k.convex && !r.c->is_trigger)
      world.log().warning("mesh collider: a dynamic body cannot carry a non-convex mesh; its convex hull is used", who);
    if (k.hull) {
      std::vector<Vec3> pts;
      for (Vec3 v : scaled)
        if (finite(v)) pts.push_back(v);
      if (pts.empty()) return;
      btConvexHullComputer hc;
      hc.compute(&pts[0].x, static_cast<int>(sizeof(Vec3)), static_cast<int>(pts.size()), 0, 0);
      auto hull = std::make_unique<btConvexHullShape>();
      Vec3 lo = pts[0], hi = pts[0];
      if (hc.vertices.size() > 0) {
        for (int i = 0; i < hc.vertices.size(); ++i) hull->addPoint(hc.vertices[i], false);
      } else {
        for (Vec3 p : pts) hull->addPoint(bt(p), false);
      }
      hull->recalcLocalAabb();
      for (Vec3 p : pts) {
        lo = vmin(lo, p);
        hi = vmax(hi, p);
      }
      hull->setMargin(0.005f);
      Vec3 centroid;
      for (int i = 0; i < hc.vertices.size(); ++i) centroid += vec(hc.vertices[i]);
      if (hc.vertices.size() > 0) centroid = centroid / static_cast<float>(hc.vertices.size());
      for (int f = 0; f < hc.faces.size(); ++f) {
        const btConvexHullComputer::Edge* e0 = &hc.edges[hc.faces[f]];
        const btConvexHullComputer::Edge* e = e0;
        Vec3 n, first = vec(hc.vertices[e0->getSourceVertex()]);
        int guard = 0;
        do {  // Newell's normal of the face loop
          Vec3 a = vec(hc.vertices[e->getSourceVertex()]), b = vec(hc.vertices[e->getTargetVertex()]);
          n += Vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
          e = e->getNextEdgeOfFace();
        } while (e != e0 && ++guard < 1024);
        if (n.length() < 1e-12f) continue;
        n = n.normalized();
        float d = -dot(n, first);
        if (dot(n, centroid) + d > 0) {
          n = -n;
          d = -d;
        }
        r.planes.push_back({n, d});
      }
      if (r.planes.size() < 4) {  // flat: rays use the triangles
        r.planes.clear();
        for (int ix : good) r.tri_soup.push_back(scaled[ix]);
      }
      Vec3 ext = hi - lo;
      r.volume = std::max(ext.x * ext.y * ext.z, 1e-9f);
      r.shape = std::move(hull);
      return;
    }
    if (good.empty()) return;
    r.mesh_verts.reserve(scaled.size() * 3);
    for (Vec3 v : scaled) r.mesh_verts.insert(r.mesh_verts.end(), {v.x, v.y, v.z});
    r.mesh_idx = std::move(good);
    r.mesh_iface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(r.mesh_idx.size() / 3), r.mesh_idx.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(scaled.size()), r.mesh_verts.data(), static_cast<int>(3 * sizeof(float)));
    r.shape = std::make_unique<btBvhTriangleMeshShape>(r.mesh_iface.get(), true, true);
    btVector3 lo, hi;
    r.shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = hi - lo;
    r.volume = std::max(ext.x() * ext.y() * ext.z(), 1e-9f);
  }

  // ---------------------------------------------------------------- structure

  void detach(ColliderRec& r) {
    if (r.placement == Placement::Standalone && r.own.in_world) {
      wake_around(r.own);
      remove_own(r);
    }
    if (r.body) {
      if (r.placement == Placement::Child) r.body->needs_rebuild = true;
      auto& v = r.body->colliders;
      v.erase(std::remove(v.begin(), v.end(), &r), v.end());
    }
    r.placement = Placement::None;
    r.child_index = -1;
    r.body = nullptr;
  }

  void place(ColliderRec& r) {
    r.needs_placement = false;
    detach(r);
    Collider& c = *r.c;
    BodyRec* body = resolve_body(c);
    r.body = body;
    r.layer = layer_of(c);
    r.trigger = c.is_trigger;
    ShapeKey k = key_of(r);
    if (!r.has_key || !(k == r.key)) build_shape(r, k);
    r.stamp = c.transform().change_stamp();
    r.shape_pose = shape_pose_of(c);
    if (body) body->colliders.push_back(&r);
    if (!r.shape || !pose_ok(r)) return;
    bool concave = c.shape() == ColliderShape::Mesh && !k.hull;
    if (body && !r.trigger && !concave) {
      r.placement = Placement::Child;
      body->needs_rebuild = true;
      return;
    }
    r.placement = Placement::Standalone;
    ObjData& d = r.own;
    if (!d.obj) {
      btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, r.shape.get());
      d.obj = std::make_unique<btRigidBody>(ci);
      d.obj->setUserPointer(&d);
    } else {
      d.obj->setCollisionShape(r.shape.get());
    }
    d.single = &r;
    d.body = body;
    d.layer_bits = 1u << r.layer;
    d.collide_mask = mask_for(d.layer_bits);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (body) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    d.obj->setCollisionFlags(flags);
    d.obj->setFriction(kFriction);
    d.obj->setRestitution(0);
    Pose world_pose = r.shape_pose;
    if (body) {
      r.rel = inverse(body_frame(*body)) * r.shape_pose;
      world_pose = follower_pose(*body, r);
    }
    d.obj->setWorldTransform(bt(world_pose));
    d.obj->setInterpolationWorldTransform(bt(world_pose));
    d.obj->setLinearVelocity(btVector3(0, 0, 0));
    d.obj->setAngularVelocity(btVector3(0, 0, 0));
    add_obj(d);
    if (body)
      d.obj->forceActivationState(DISABLE_DEACTIVATION);
    else
      d.obj->forceActivationState(ISLAND_SLEEPING);
    wake_around(d);
  }

  // A transform with a non-finite pose keeps its collider out until fixed.
  bool pose_ok(ColliderRec& r) {
    if (finite(r.shape_pose)) {
      r.bad_pose = false;
      return true;
    }
    if (!r.bad_pose)
      world.log().error("collider: its transform is not a finite pose; it takes no part until fixed",
                        r.c->object().name);
    r.bad_pose = true;
    return false;
  }

  Pose follower_pose(const BodyRec& b, const ColliderRec& r) const {
    if (b.obj.obj && b.obj.in_world) return pose(b.obj.obj->getWorldTransform()) * r.rel;
    return body_frame(b) * r.rel;
  }

  void rebuild(BodyRec& b) {
    b.needs_rebuild = false;
    Rigidbody& rb = *b.rb;
    ObjData& d = b.obj;
    if (d.in_world) {
      wake_around(d);
      remove_obj(d);
    }
    std::vector<ColliderRec*> kids;
    for (ColliderRec* r : b.colliders)
      if (r->placement == Placement::Child) kids.push_back(r);
    Pose obj = object_pose(rb.transform());
    if (!finite(obj)) {
      world.log().error("rigid body: its transform is not a finite pose; it starts at the origin", rb.name());
      obj = Pose{};
    }
    // Centre of mass: volume-weighted centre of the solid colliders.
    float vol = 0;
    Vec3 acc;
    for (ColliderRec* r : kids) {
      vol += r->volume;
      acc += r->shape_pose.p * r->volume;
    }
    Vec3 com_world = vol > 0 ? acc / vol : obj.p;
    b.com_local = obj.q.inverse() * (com_world - obj.p);
    Pose frame = obj * Pose{b.com_local, Quat()};
    Pose inv = inverse(frame);
    b.compound.reset();
    d.children = kids;
    d.layer_bits = 0;
    if (!kids.empty()) {
      b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(kids.size()));
      for (size_t i = 0; i < kids.size(); ++i) {
        ColliderRec* r = kids[i];
        r->rel = inv * r->shape_pose;
        r->child_index = static_cast<int>(i);
        b.compound->addChildShape(bt(r->rel), r->shape.get());
        d.layer_bits |= 1u << r->layer;
      }
    }
    d.collide_mask = mask_for(d.layer_bits);
    d.shapeless = kids.empty();
    d.body = &b;
    btCollisionShape* shape = kids.empty() ? static_cast<btCollisionShape*>(&b.empty) : b.compound.get();
    d.obj->setCollisionShape(shape);

    b.kinematic = rb.is_kinematic;
    b.mass = std::isfinite(rb.mass) ? std::clamp(rb.mass, 1e-7f, 1e9f) : 1.0f;
    int flags = d.obj->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
      d.obj->setMassProps(0, btVector3(0, 0, 0));
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
    } else {
      btVector3 inertia(0, 0, 0);
      if (kids.size() == 1 && near(kids[0]->rel, Pose{}))
        kids[0]->shape->calculateLocalInertia(b.mass, inertia);
      else if (!kids.empty())
        b.compound->calculateLocalInertia(b.mass, inertia);
      else
        inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
      inertia.setMax(btVector3(1e-9f, 1e-9f, 1e-9f));
      d.obj->setMassProps(b.mass, inertia);
    }
    d.obj->setCollisionFlags(flags);
    d.obj->setWorldTransform(bt(frame));
    d.obj->setInterpolationWorldTransform(bt(frame));
    d.obj->updateInertiaTensor();
    d.obj->setFriction(kFriction);
    d.obj->setRestitution(0);
    d.obj->setSleepingThresholds(0.1f, 0.1f);
    b.gravity = !rb.use_gravity;  // force the settings below
    b.constraints = -1;
    b.drag = b.angular_drag = -1;
    b.ccd_dirty = true;
    add_obj(d);
    apply_settings(b);
    if (b.kinematic)
      d.obj->forceActivationState(DISABLE_DEACTIVATION);
    else {
      d.obj->forceActivationState(ACTIVE_TAG);
      d.obj->activate(true);
    }
    b.stamp = rb.transform().change_stamp();
    for (ColliderRec* r : b.colliders)
      if (r->placement == Placement::Standalone) {
        r->rel = inv * r->shape_pose;
        move_follower(b, *r, true);
      }
  }

  void apply_settings(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& o = *b.obj.obj;
    if (b.gravity != rb.use_gravity) {
      b.gravity = rb.use_gravity;
      if (b.gravity) {
        o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        o.setGravity(dyn.getGravity());
      } else {
        o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        o.setGravity(btVector3(0, 0, 0));
      }
      o.activate(true);
    }
    if (b.constraints != rb.constraints) {
      b.constraints = rb.constraints;
      int f = rb.constraints;
      o.setLinearFactor(btVector3(f & FreezePositionX ? 0 : 1, f & FreezePositionY ? 0 : 1, f & FreezePositionZ ? 0 : 1));
      o.setAngularFactor(btVector3(f & FreezeRotationX ? 0 : 1, f & FreezeRotationY ? 0 : 1, f & FreezeRotationZ ? 0 : 1));
      // Frozen axes stop at once.
      o.setLinearVelocity(o.getLinearVelocity() * o.getLinearFactor());
      o.setAngularVelocity(o.getAngularVelocity() * o.getAngularFactor());
      o.activate(true);
    }
    if (b.drag != rb.drag || b.angular_drag != rb.angular_drag) {
      b.drag = rb.drag;
      b.angular_drag = rb.angular_drag;
      auto damping = [](float x) { return std::isfinite(x) && x > 0 ? x / (1 + x) : 0.0f; };
      o.setDamping(damping(rb.drag), damping(rb.angular_drag));
    }
    if (b.detection != rb.collision_detection || b.ccd_dirty) {
      b.ccd_dirty = false;
      b.detection = rb.collision_detection;
      float threshold = 0, swept = 0;
      if (b.detection != CollisionDetection::Discrete && b.compound) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = hi - lo;
        float smallest = std::min({ext.x(), ext.y(), ext.z()});
        threshold = 0.5f * smallest;
        swept = 0.4f * smallest;
      }
      o.setCcdMotionThreshold(threshold);
      o.setCcdSweptSphereRadius(swept);
    }
  }

  void move_follower(BodyRec& b, ColliderRec& r, bool teleport) {
    if (!r.own.in_world) return;
    btTransform t = bt(follower_pose(b, r));
    r.own.obj->setWorldTransform(t);
    if (teleport) r.own.obj->setInterpolationWorldTransform(t);
    dyn.updateSingleAabb(r.own.obj.get());
  }

  void flush() {
    if (!structure_dirty) return;
    structure_dirty = false;
    for (auto& r : dead_colliders) {
      detach(*r);
      r->shape.reset();
    }
    // Bodies being rebuilt below may still list a dead child until then.
    std::vector<std::unique_ptr<ColliderRec>> dead = std::move(dead_colliders);
    dead_colliders.clear();
    for (auto& b : dead_bodies) {
      wake_around(b->obj);
      remove_obj(b->obj);
      for (ColliderRec* r : b->colliders) {
        r->body = nullptr;
        if (r->placement == Placement::Standalone) remove_own(*r);
        r->placement = Placement::None;
        r->needs_placement = true;
      }
    }
    dead_bodies.clear();
    for (auto& r : colliders)
      if (r->needs_placement) place(*r);
    for (auto& b : bodies)
      if (b->needs_rebuild) rebuild(*b);
    dead.clear();
  }

  // ---------------------------------------------------------------- sync

  void sync_body(BodyRec& b, bool settings) {
    Rigidbody& rb = *b.rb;
    if (settings) {
      float mass = std::isfinite(rb.mass) ? std::clamp(rb.mass, 1e-7f, 1e9f) : 1.0f;
      if (rb.is_kinematic != b.kinematic) {
        // Placement of meshes depends on it.
        for (ColliderRec* r : b.colliders) r->needs_placement = true;
        b.needs_rebuild = true;
        structure_dirty = true;
        return;
      }
      if (mass != b.mass) {
        b.needs_rebuild = true;
        structure_dirty = true;
        return;
      }
      apply_settings(b);
    }
    uint64_t stamp = rb.transform().change_stamp();
    if (stamp == b.stamp) return;
    b.stamp = stamp;
    btRigidBody& o = *b.obj.obj;
    Pose p = body_frame(b);
    if (!finite(p)) {
      world.log().error("rigid body: its transform is not a finite pose; it stays where it was", rb.name());
      return;
    }
    btTransform frame = bt(p);
    o.setWorldTransform(frame);
    if (!b.kinematic) {
      o.setInterpolationWorldTransform(frame);
      o.activate(true);
    }
    if (b.obj.in_world) dyn.updateSingleAabb(&o);
    for (ColliderRec* r : b.colliders)
      if (r->placement == Placement::Standalone) move_follower(b, *r, !b.kinematic);
  }

  void sync_collider(ColliderRec& r, bool settings) {
    Collider& c = *r.c;
    if (settings) {
      r.settings_dirty = false;
      if (c.is_trigger != r.trigger) {
        r.needs_placement = true;
        structure_dirty = true;
        return;
      }
      int layer = layer_of(c);
      if (layer != r.layer) {
        r.layer = layer;
        if (r.placement == Placement::Standalone) {
          r.own.layer_bits = 1u << layer;
          r.own.collide_mask = mask_for(r.own.layer_bits);
          dyn.refreshBroadphaseProxy(r.own.obj.get());
          wake_around(r.own);
        } else if (r.placement == Placement::Child) {
          ObjData& d = r.body->obj;
          d.layer_bits = 0;
          for (ColliderRec* k : d.children) d.layer_bits |= 1u << k->layer;
          d.collide_mask = mask_for(d.layer_bits);
          if (d.in_world) dyn.refreshBroadphaseProxy(d.obj.get());
          d.obj->activate(true);
        }
      }
    }
    uint64_t stamp = c.transform().change_stamp();
    if (stamp != r.stamp) {
      r.stamp = stamp;
      if (resolve_body(c) != r.body || (r.has_key && r.key.scale != c.transform().lossy_scale())) {
        r.needs_placement = true;
        structure_dirty = true;
        return;
      }
      r.shape_pose = shape_pose_of(c);
      if (!finite(r.shape_pose) || r.bad_pose) {
        r.needs_placement = true;
        structure_dirty = true;
        return;
      }
      if (r.placement == Placement::Standalone) {
        if (r.body) {
          r.rel = inverse(body_frame(*r.body)) * r.shape_pose;
          move_follower(*r.body, r, false);
        } else {
          r.own.obj->setWorldTransform(bt(r.shape_pose));
          dyn.updateSingleAabb(r.own.obj.get());
          r.moved = true;
        }
      } else if (r.placement == Placement::Child) {
        BodyRec& b = *r.body;
        Pose rel = inverse(body_frame(b)) * r.shape_pose;
        if (!near(rel, r.rel)) {
          r.rel = rel;
          b.compound->updateChildTransform(r.child_index, bt(rel), true);
          if (b.obj.in_world) dyn.updateSingleAabb(b.obj.obj.get());
          b.obj.obj->activate(true);
        }
      }
    }
    if (settings) {
      ShapeKey k = key_of(r);
      if (!r.has_key || !(k == r.key)) {
        r.needs_placement = true;
        structure_dirty = true;
      }
    }
  }

  // Whether any transform anywhere changed since the last call.
  bool mark_epoch() {
    uint64_t now = Transform::latest_stamp();
    bool changed = now != epoch;
    epoch = now;
    return changed;
  }

  // The same for meshes.
  bool mark_mesh_epoch() {
    uint64_t now = Mesh::latest_stamp();
    bool changed = now != mesh_epoch;
    mesh_epoch = now;
    return changed;
  }

  // Steps and sync_transforms(): settings, shapes and poses of everything.
  void sync() {
    mark_epoch();
    mark_mesh_epoch();
    settings_dirty = false;
    flush();
    for (auto& b : bodies) sync_body(*b, true);
    for (auto& r : colliders) sync_collider(*r, true);
    flush();
  }

  // Queries: structure and announced shape changes at once, poses when
  // some transform moved since the last look.
  void sync_poses() {
    flush();
    if (settings_dirty) {
      settings_dirty = false;
      for (auto& r : colliders)
        if (r->settings_dirty) sync_collider(*r, true);
    }
    if (mark_epoch()) {
      for (auto& b : bodies) sync_body(*b, false);
      for (auto& r : colliders) sync_collider(*r, false);
    }
    if (mark_mesh_epoch())
      for (auto& r : colliders)
        if (r->c->shape() == ColliderShape::Mesh) sync_collider(*r, true);
    flush();
  }

  // ---------------------------------------------------------------- step

  void apply_push(BodyRec& b, float dt) {
    Push p = b.push;
    b.push = Push{};
    if (!p.any || b.kinematic || !b.obj.in_world) return;
    btRigidBody& o = *b.obj.obj;
    o.applyCentralForce(bt(p.force));
    o.applyTorque(bt(p.torque));
    o.applyCentralImpulse(bt(p.impulse));
    o.applyTorqueImpulse(bt(p.angular_impulse));
    btVector3 dv = bt(p.accel * dt + p.dv) * o.getLinearFactor();
    btVector3 dw = bt(p.angular_accel * dt + p.dw) * o.getAngularFactor();
    o.setLinearVelocity(o.getLinearVelocity() + dv);
    o.setAngularVelocity(o.getAngularVelocity() + dw);
    o.activate(true);
  }

  // Velocity a kinematic object gets from its move since the last step;
  // a jump too fast to be motion is a teleport and carries nothing.
  Vec3 kinematic_velocity(btRigidBody& o, float dt) {
    btVector3 lin, ang;
    btTransformUtil::calculateVelocity(o.getInterpolationWorldTransform(), o.getWorldTransform(), dt, lin, ang);
    if (lin.length() > kTeleportSpeed || ang.length() > kTeleportSpin) {
      o.setInterpolationWorldTransform(o.getWorldTransform());
      return {};
    }
    return vec(lin);
  }

  void step(float dt) {
    last_dt = dt;
    sync();
    for (auto& b : bodies) {
      apply_push(*b, dt);
      btRigidBody& o = *b->obj.obj;
      b->pre_velocity = b->kinematic ? kinematic_velocity(o, dt) : vec(o.getLinearVelocity());
    }
    for (auto& r : colliders) {
      if (r->placement != Placement::Standalone || !r->own.in_world) continue;
      btRigidBody& o = *r->own.obj;
      if (r->body) {
        kinematic_velocity(o, dt);
      } else if (r->moved) {
        // Static geometry moved by its transform rides this step as a
        // kinematic object, so what rests on it moves along.
        o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(ACTIVE_TAG);
        kinematic_velocity(o, dt);
        promoted.push_back(r.get());
      }
      r->moved = false;
    }
    dyn.stepSimulation(dt, 0);
    for (ColliderRec* r : promoted) {
      btRigidBody& o = *r->own.obj;
      o.setCollisionFlags(o.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      o.setInterpolationWorldTransform(o.getWorldTransform());
      o.setLinearVelocity(btVector3(0, 0, 0));
      o.setAngularVelocity(btVector3(0, 0, 0));
      o.forceActivationState(ISLAND_SLEEPING);
    }
    promoted.clear();
    // Dynamic bodies write their pose back.
    for (auto& b : bodies) {
      if (b->kinematic || !b->obj.in_world) continue;
      btRigidBody& o = *b->obj.obj;
      if (!o.isActive()) continue;
      Pose frame = pose(o.getWorldTransform());
      Pose obj = frame * Pose{-b->com_local, Quat()};
      if (!finite(obj)) continue;
      Transform& t = b->rb->transform();
      t.set_position_and_rotation(obj.p, obj.q);
      b->stamp = t.change_stamp();
      for (ColliderRec* r : b->colliders) {
        r->stamp = r->c->transform().change_stamp();
        if (r->placement == Placement::Standalone) move_follower(*b, *r, false);
        r->shape_pose = frame * r->rel;
      }
    }
    dyn.updateAabbs();
    ++stats.steps;
  }

  // ---------------------------------------------------------------- contacts

  std::map<PairKey, PairState> collect() {
    std::map<PairKey, PairState> now;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const ObjData* d0 = data_of(m->getBody0());
      const ObjData* d1 = data_of(m->getBody1());
      if (!d0 || !d1 || !pair_allowed(*d0, *d1)) continue;
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        ColliderRec* c0 = collider_of(d0, pt.m_index0);
        ColliderRec* c1 = collider_of(d1, pt.m_index1);
        if (!c0 || !c1 || c0->dead || c1->dead || !layers_ok(c0->layer, c1->layer)) continue;
        bool trigger = c0->trigger || c1->trigger;
        if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
        bool swap = c1->seq < c0->seq;
        ColliderRec* a = swap ? c1 : c0;
        ColliderRec* b = swap ? c0 : c1;
        auto [it, fresh] = now.try_emplace(PairKey{a->seq, b->seq});
        PairState& ps = it->second;
        if (fresh) {
          ps.a = a->ref;
          ps.b = b->ref;
          ps.body_a = a->body ? a->body->ref : Ref<Rigidbody>();
          ps.body_b = b->body ? b->body->ref : Ref<Rigidbody>();
          ps.trigger = trigger;
          Vec3 va = a->body ? a->body->pre_velocity : Vec3();
          Vec3 vb = b->body ? b->body->pre_velocity : Vec3();
          ps.relative_velocity = vb - va;
        }
        if (trigger) continue;
        // normalWorldOnB points from body 1 toward body 0.
        Vec3 n0 = vec(pt.m_normalWorldOnB);
        Vec3 na = swap ? -n0 : n0;
        ps.impulse += na * pt.getAppliedImpulse();
        if (static_cast<int>(ps.points.size()) < kMaxContactPoints) {
          Vec3 p = (vec(pt.getPositionWorldOnA()) + vec(pt.getPositionWorldOnB())) * 0.5f;
          ps.points.push_back({p, na, pt.getDistance(), pt.getAppliedImpulse()});
        }
      }
    }
    return now;
  }

  void receivers(Collider& self, const Ref<Rigidbody>& body, std::vector<Ref<Component>>& out) const {
    out.clear();
    auto add_from = [&](SceneObject& o) {
      if (unloading_scene && o.scene() && o.scene()->handle() == unloading_scene) return;
      for (const auto& comp : o.components())
        if (comp.get() != &o.transform()) out.emplace_back(comp.get());
    };
    add_from(self.object());
    if (Rigidbody* rb = body.get())
      if (&rb->object() != &self.object()) add_from(rb->object());
  }

  enum class Kind { Enter, Stay, Exit };

  // One side of a pair: `self`'s receivers hear about `other`.
  void deliver_side(Kind kind, const PairState& ps, bool side_a) {
    const Ref<Collider>& self_ref = side_a ? ps.a : ps.b;
    const Ref<Collider>& other_ref = side_a ? ps.b : ps.a;
    Collider* self = self_ref.get();
    if (!self || !other_ref || self->world().tearing_down()) return;
    std::vector<Ref<Component>> list;
    receivers(*self, side_a ? ps.body_a : ps.body_b, list);
    Collision col;
    if (!ps.trigger) {
      col.rigidbody = (side_a ? ps.body_b : ps.body_a).get();
      col.relative_velocity = side_a ? ps.relative_velocity : -ps.relative_velocity;
      col.impulse = side_a ? ps.impulse : -ps.impulse;
      if (kind != Kind::Exit) {
        col.contacts = ps.points;
        if (!side_a)
          for (ContactPoint& p : col.contacts) p.normal = -p.normal;
      }
    }
    for (auto& r : list) {
      Component* comp = r.get();
      Collider* other = other_ref.get();
      if (!comp || !other || !comp->active_and_enabled()) continue;
      if (ps.trigger) {
        switch (kind) {
          case Kind::Enter: comp->on_volume_enter(*other); break;
          case Kind::Stay: comp->on_volume_stay(*other); break;
          case Kind::Exit: comp->on_volume_exit(*other); break;
        }
      } else {
        col.collider = other;
        switch (kind) {
          case Kind::Enter: comp->on_collision_enter(col); break;
          case Kind::Stay: comp->on_collision_stay(col); break;
          case Kind::Exit: comp->on_collision_exit(col); break;
        }
      }
    }
  }

  void deliver(Kind kind, const PairState& ps) {
    deliver_side(kind, ps, true);
    deliver_side(kind, ps, false);
  }

  void flush_pending_exits() {
    while (!pending_exits.empty()) {
      std::vector<PairState> list = std::move(pending_exits);
      pending_exits.clear();
      for (const PairState& ps : list) deliver(Kind::Exit, ps);
    }
  }

  void contacts() {
    std::map<PairKey, PairState> old = std::move(pairs);
    pairs = collect();
    struct Event {
      Kind kind;
      PairKey key;
      PairState exit_state;
    };
    std::vector<Event> events;
    auto oi = old.begin();
    for (auto& [key, ps] : pairs) {
      while (oi != old.end() && oi->first < key) {
        events.push_back({Kind::Exit, oi->first, std::move(oi->second)});
        ++oi;
      }
      if (oi != old.end() && oi->first == key) {
        ps.entered = true;
        events.push_back({Kind::Stay, key, {}});
        ++oi;
      } else {
        events.push_back({Kind::Enter, key, {}});
      }
    }
    for (; oi != old.end(); ++oi) events.push_back({Kind::Exit, oi->first, std::move(oi->second)});

    dispatching = true;
    flush_pending_exits();
    for (Event& e : events) {
      if (e.kind == Kind::Exit) {
        deliver(Kind::Exit, e.exit_state);
        continue;
      }
      auto it = pairs.find(e.key);
      if (it == pairs.end()) continue;  // a collider went away meanwhile
      if (e.kind == Kind::Enter) it->second.entered = true;
      PairState ps = it->second;  // callbacks may change the map
      deliver(e.kind, ps);
    }
    flush_pending_exits();
    dispatching = false;
  }

  // The pairs of a collider that goes away end now; their exits wait for
  // the next contact phase (or its destruction, whichever comes first).
  void end_pairs_of(uint64_t seq) {
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->first.first == seq || it->first.second == seq) {
        if (it->second.entered) pending_exits.push_back(std::move(it->second));
        it = pairs.erase(it);
      } else {
        ++it;
      }
    }
  }

  // ---------------------------------------------------------------- queries

  struct RayHitOut {
    ColliderRec* rec = nullptr;
    float t = 0;
    Vec3 normal;  // world
    int tri = -1;
  };

  btTransform shape_world(const ColliderRec& r) const {
    if (r.placement == Placement::Child) return r.body->obj.obj->getWorldTransform() * bt(r.rel);
    return r.own.obj->getWorldTransform();
  }

  bool query_sees(const ColliderRec& r, uint32_t mask) const {
    if (r.dead || r.placement == Placement::None) return false;
    if (!((mask >> r.layer) & 1u)) return false;
    return hit_triggers || !r.trigger;
  }

  bool query_sees(const ObjData& d, uint32_t mask) const {
    if (d.shapeless || !(d.layer_bits & mask)) return false;
    if (d.single) return query_sees(*d.single, mask);
    return true;
  }

  // Ray against one collider, in its shape frame. Returns the distance.
  bool ray_collider(const ColliderRec& r, Vec3 origin, Vec3 dir, float maxd, float& t_out, Vec3& n_out,
                    int& tri_out) const {
    btTransform w = shape_world(r);
    btVector3 lo_w = w.invXform(bt(origin));
    btVector3 ld_w = w.getBasis().transpose() * bt(dir);
    Vec3 o = vec(lo_w), d = vec(ld_w);
    Vec3 n;
    float t = 0;
    bool hit = false;
    tri_out = -1;
    switch (r.c->shape()) {
      case ColliderShape::Box:
        hit = ray_box(o, d, vec(static_cast<const btBoxShape&>(*r.shape).getHalfExtentsWithMargin()), t, n);
        break;
      case ColliderShape::Sphere:
        hit = ray_sphere(o, d, static_cast<const btSphereShape&>(*r.shape).getRadius(), t, n);
        break;
      case ColliderShape::Capsule: {
        auto& cap = static_cast<const btCapsuleShape&>(*r.shape);
        hit = ray_capsule(o, d, cap.getRadius(), cap.getHalfHeight(), cap.getUpAxis(), t, n);
        break;
      }
      case ColliderShape::Mesh:
        if (!r.planes.empty())
          hit = ray_planes(r.planes, o, d, t, n);
        else if (!r.tri_soup.empty())
          hit = ray_soup(r.tri_soup, o, d, t, n);
        else if (r.mesh_iface)
          hit = ray_mesh(r, o, d, maxd, t, n, tri_out);
        break;
    }
    if (!hit || t > maxd) return false;
    t_out = t;
    n_out = vec(w.getBasis() * bt(n)).normalized();
    return true;
  }

  static bool ray_box(Vec3 o, Vec3 d, Vec3 h, float& t, Vec3& n) {
    if (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z) return false;  // inside
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (std::fabs(o[i]) > h[i]) return false;
        continue;
      }
      float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
      if (t1 > t2) std::swap(t1, t2);
      if (t1 > tmin) {
        tmin = t1;
        axis = i;
      }
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0) return false;
    t = tmin;
    n = Vec3();
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
  }

  static bool ray_sphere(Vec3 o, Vec3 d, float rad, float& t, Vec3& n) {
    float c = dot(o, o) - rad * rad;
    if (c <= 0) return false;  // inside
    float b = dot(o, d);
    float disc = b * b - c;
    if (disc < 0 || b > 0) return false;
    t = -b - std::sqrt(disc);
    if (t < 0) return false;
    n = (o + d * t) / rad;
    return true;
  }

  static bool ray_capsule(Vec3 o, Vec3 d, float rad, float hh, int axis, float& t, Vec3& n) {
    Vec3 u;
    u[axis] = 1;
    float along = std::clamp(dot(o, u), -hh, hh);
    if ((o - u * along).sqr_length() <= rad * rad) return false;  // inside
    float best = std::numeric_limits<float>::infinity();
    Vec3 op = o - u * dot(o, u), dp = d - u * dot(d, u);
    float a = dot(dp, dp), b = dot(op, dp), c = dot(op, op) - rad * rad;
    if (a > 1e-12f) {
      float disc = b * b - a * c;
      if (disc >= 0) {
        float tc = (-b - std::sqrt(disc)) / a;
        if (tc >= 0 && std::fabs(dot(o + d * tc, u)) <= hh) {
          best = tc;
          Vec3 p = o + d * tc;
          n = (p - u * dot(p, u)) / rad;
        }
      }
    }
    for (float s : {-hh, hh}) {
      float ts = 0;
      Vec3 ns;
      if (ray_sphere(o - u * s, d, rad, ts, ns) && ts < best) {
        best = ts;
        n = ns;
      }
    }
    if (!std::isfinite(best)) return false;
    t = best;
    return true;
  }

  static bool ray_planes(const std::vector<Plane4>& planes, Vec3 o, Vec3 d, float& t, Vec3& n) {
    bool inside = true;
    float tenter = -std::numeric_limits<float>::infinity(), texit = std::numeric_limits<float>::infinity();
    for (const Plane4& p : planes) {
      float dist = dot(p.n, o) + p.d;
      if (dist > 0) inside = false;
      float denom = dot(p.n, d);
      if (std::fabs(denom) < 1e-12f) {
        if (dist > 0) return false;
        continue;
      }
      float tp = -dist / denom;
      if (denom < 0) {
        if (tp > tenter) {
          tenter = tp;
          n = p.n;
        }
      } else {
        texit = std::min(texit, tp);
      }
    }
    if (inside || tenter > texit || tenter < 0) return false;
    t = tenter;
    return true;
  }

  static bool ray_triangle(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c, float& t, Vec3& n) {
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = cross(d, e2);
    float det = dot(e1, p);
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1 / det;
    Vec3 s = o - a;
    float u = dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    Vec3 q = cross(s, e1);
    float v = dot(d, q) * inv;
    if (v < 0 || u + v > 1) return false;
    t = dot(e2, q) * inv;
    if (t < 0) return false;
    n = cross(e1, e2).normalized();
    if (dot(n, d) > 0) n = -n;
    return true;
  }

  static bool ray_soup(const std::vector<Vec3>& tris, Vec3 o, Vec3 d, float& t, Vec3& n) {
    bool hit = false;
    t = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      float ti = 0;
      Vec3 ni;
      if (ray_triangle(o, d, tris[i], tris[i + 1], tris[i + 2], ti, ni) && ti < t) {
        t = ti;
        n = ni;
        hit = true;
      }
    }
    return hit;
  }

  struct MeshRay : btTriangleRaycastCallback {
    float length;
    std::vector<float> ts;
    float best = std::numeric_limits<float>::infinity();
    Vec3 normal;
    int tri = -1;
    MeshRay(const btVector3& from, const btVector3& to, float len) : btTriangleRaycastCallback(from, to), length(len) {}
    btScalar reportHit(const btVector3& n, btScalar fraction, int, int triangle) override {
      float t = fraction * length;
      ts.push_back(t);
      if (t < best) {
        best = t;
        normal = vec(n);
        tri = triangle;
      }
      return m_hitFraction;  // keep every crossing
    }
    int crossings() {
      std::sort(ts.begin(), ts.end());
      int count = 0;
      float last = -1;
      for (float t : ts)
        if (count == 0 || t - last > 1e-5f * std::max(1.0f, t)) {
          ++count;
          last = t;
        }
      return count;
    }
  };

  // Distance along the ray to where it leaves the box, or -1 when it misses.
  static float exit_distance(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi) {
    float tmin = 0, tmax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (o[i] < lo[i] || o[i] > hi[i]) return -1;
        continue;
      }
      float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return -1;
    }
    return tmax;
  }

  // Concave mesh: nearest crossing; an origin enclosed by the mesh (an odd
  // number of crossings both ways) sees none of it.
  bool ray_mesh(const ColliderRec& r, Vec3 o, Vec3 d, float maxd, float& t, Vec3& n, int& tri) const {
    auto& shape = static_cast<btBvhTriangleMeshShape&>(*r.shape);
    btVector3 blo, bhi;
    shape.getAabb(btTransform::getIdentity(), blo, bhi);
    Vec3 lo = vec(blo) - Vec3(1e-3f, 1e-3f, 1e-3f), hi = vec(bhi) + Vec3(1e-3f, 1e-3f, 1e-3f);
    float far = exit_distance(o, d, lo, hi);
    if (far < 0) return false;
    far += 1e-3f;
    MeshRay fwd(bt(o), bt(o + d * far), far);
    shape.performRaycast(&fwd, fwd.m_from, fwd.m_to);
    if (!(fwd.best <= maxd)) return false;
    if (fwd.crossings() % 2 == 1) {
      float back = exit_distance(o, -d, lo, hi) + 1e-3f;
      MeshRay bwd(bt(o), bt(o - d * back), back);
      shape.performRaycast(&bwd, bwd.m_from, bwd.m_to);
      if (bwd.crossings() % 2 == 1) return false;
    }
    t = fwd.best;
    n = fwd.normal.normalized();
    tri = fwd.tri;
    return true;
  }

  template <class Fn>
  void ray_query(Vec3 origin, Vec3 dir, float maxd, uint32_t mask, Fn&& on_hit) {
    struct Cb : btBroadphaseRayCallback {
      Impl* impl;
      Vec3 origin, dir;
      float maxd;
      uint32_t mask;
      Fn* fn;
      bool process(const btBroadphaseProxy* proxy) override {
        const ObjData* d = data_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!d || !impl->query_sees(*d, mask)) return true;
        auto test = [&](ColliderRec* r) {
          if (!r || !impl->query_sees(*r, mask)) return;
          RayHitOut h;
          if (impl->ray_collider(*r, origin, dir, maxd, h.t, h.normal, h.tri)) {
            h.rec = r;
            (*fn)(h);
          }
        };
        if (d->single)
          test(d->single);
        else
          for (ColliderRec* r : d->children) test(r);
        return true;
      }
    } cb;
    cb.impl = this;
    cb.origin = origin;
    cb.dir = dir;
    cb.maxd = maxd;
    cb.mask = mask;
    cb.fn = &on_hit;
    for (int i = 0; i < 3; ++i) {
      cb.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    cb.m_lambda_max = maxd;
    broadphase.rayTest(bt(origin), bt(origin + dir * maxd), cb);
  }

  static RaycastHit to_hit(const RayHitOut& h, Vec3 origin, Vec3 dir) {
    RaycastHit out;
    out.point = origin + dir * h.t;
    out.normal = h.normal;
    out.distance = h.t;
    out.collider = h.rec->ref;
    if (h.rec->body) out.rigidbody = h.rec->body->ref;
    out.triangle_index = h.tri;
    return out;
  }

  // Normalised direction and clamped length, or false for a ray that cannot hit.
  static bool ray_args(Vec3 origin, Vec3& dir, float& maxd) {
    if (!finite(origin) || !finite(dir) || std::isnan(maxd) || maxd < 0) return false;
    float len = dir.length();
    if (!(len > 1e-12f)) return false;
    dir = dir / len;
    maxd = std::min(maxd, kRayLimit);
    return true;
  }

  // Scene-order key of a collider: scene, then the path of sibling indices,
  // then its place among the object's components.
  std::vector<int> scene_key(const Collider& c) const {
    std::vector<int> key;
    const SceneObject& o = c.object();
    for (const Transform* t = &o.transform(); t; t = t->parent()) key.push_back(t->sibling_index());
    const Scene* s = o.scene();
    int scene_rank = 0, i = 0;
    for (const auto& sc : world.scenes()) {
      if (sc.get() == s) scene_rank = sc->kept() ? 1 << 20 : i;
      ++i;
    }
    key.push_back(scene_rank);
    std::reverse(key.begin(), key.end());
    int ci = 0;
    for (const auto& comp : o.components()) {
      if (comp.get() == &c) break;
      ++ci;
    }
    key.push_back(ci);
    return key;
  }
};

namespace {

bool child_pair_allowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  const auto* a = static_cast<const ColliderRec*>(s0->getUserPointer());
  const auto* b = static_cast<const ColliderRec*>(s1->getUserPointer());
  if (!a || !b) return true;
  return a->impl->layers_ok(a->layer, b->layer);
}

}  // namespace

// ---------------------------------------------------------------- Physics

Physics::Physics(World& w) : WorldService(w), impl_(std::make_unique<Impl>(*this, w)) {}

Physics::~Physics() = default;

Vec3 Physics::gravity() const { return vec(impl_->dyn.getGravity()); }

void Physics::set_gravity(Vec3 g) {
  if (!finite(g)) {
    world().log().error("physics: gravity must be finite, got " + g.str());
    return;
  }
  impl_->dyn.setGravity(bt(g));
  for (auto& b : impl_->bodies)
    if (b->obj.in_world && !b->kinematic) b->obj.obj->activate(true);
}

bool Physics::layers_collide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return impl_->layers_ok(a, b);
}

void Physics::set_layers_collide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    world().log().error("physics: layers are 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  Impl& m = *impl_;
  if (m.layers_ok(a, b) == collide) return;
  if (collide) {
    m.matrix[a] |= 1u << b;
    m.matrix[b] |= 1u << a;
  } else {
    m.matrix[a] &= ~(1u << b);
    m.matrix[b] &= ~(1u << a);
  }
  uint32_t touched = (1u << a) | (1u << b);
  auto refresh = [&](ObjData& d) {
    if (!d.obj) return;
    d.collide_mask = m.mask_for(d.layer_bits);
    if (d.in_world && (d.layer_bits & touched)) {
      m.dyn.refreshBroadphaseProxy(d.obj.get());
      m.wake_around(d);
    }
  };
  for (auto& r : m.colliders) refresh(r->own);
  for (auto& bd : m.bodies) refresh(bd->obj);
}

bool Physics::queries_hit_triggers() const { return impl_->hit_triggers; }
void Physics::set_queries_hit_triggers(bool on) { impl_->hit_triggers = on; }

void Physics::sync_transforms() { impl_->sync(); }

bool Physics::raycast(Vec3 origin, Vec3 direction, float max_distance, uint32_t layer_mask, RaycastHit* hit) {
  if (hit) *hit = RaycastHit{};
  Vec3 dir = direction;
  float maxd = max_distance;
  if (!Impl::ray_args(origin, dir, maxd)) return false;
  impl_->sync_poses();
  Impl::RayHitOut best;
  best.t = std::numeric_limits<float>::infinity();
  impl_->ray_query(origin, dir, maxd, layer_mask, [&](const Impl::RayHitOut& h) {
    if (h.t < best.t || (h.t == best.t && best.rec && h.rec->seq < best.rec->seq)) best = h;
  });
  if (!best.rec) return false;
  if (hit) *hit = Impl::to_hit(best, origin, dir);
  return true;
}

std::vector<RaycastHit> Physics::raycast_all(Vec3 origin, Vec3 direction, float max_distance, uint32_t layer_mask) {
  std::vector<RaycastHit> out;
  Vec3 dir = direction;
  float maxd = max_distance;
  if (!Impl::ray_args(origin, dir, maxd)) return out;
  impl_->sync_poses();
  std::vector<Impl::RayHitOut> hits;
  impl_->ray_query(origin, dir, maxd, layer_mask, [&](const Impl::RayHitOut& h) { hits.push_back(h); });
  std::sort(hits.begin(), hits.end(), [](const Impl::RayHitOut& a, const Impl::RayHitOut& b) {
    return a.t != b.t ? a.t < b.t : a.rec->seq < b.rec->seq;
  });
  out.reserve(hits.size());
  for (const auto& h : hits) out.push_back(Impl::to_hit(h, origin, dir));
  return out;
}

std::vector<Collider*> Physics::overlap_sphere(Vec3 centre, float radius, uint32_t layer_mask) {
  std::vector<Collider*> out;
  if (!finite(centre) || !(radius >= 0) || !std::isfinite(radius)) return out;
  Impl& m = *impl_;
  m.sync_poses();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
  struct Cb : btCollisionWorld::ContactResultCallback {
    Impl* impl;
    const btCollisionObject* probe;
    uint32_t mask;
    std::unordered_set<ColliderRec*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const ObjData* d = data_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return d && impl->query_sees(*d, mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      bool first_is_probe = w0->getCollisionObject() == probe;
      const ObjData* d = data_of(first_is_probe ? w1->getCollisionObject() : w0->getCollisionObject());
      ColliderRec* r = collider_of(d, first_is_probe ? i1 : i0);
      if (r && cp.getDistance() <= 1e-4f && impl->query_sees(*r, mask)) found.insert(r);
      return 0;
    }
  } cb;
  cb.impl = &m;
  cb.probe = &probe;
  cb.mask = layer_mask;
  m.dyn.contactTest(&probe, cb);
  std::vector<std::pair<std::vector<int>, Collider*>> keyed;
  keyed.reserve(cb.found.size());
  for (ColliderRec* r : cb.found) keyed.emplace_back(m.scene_key(*r->c), r->c);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [k, c] : keyed) out.push_back(c);
  return out;
}

Physics::Stats Physics::stats() const {
  Stats s = impl_->stats;
  s.colliders = static_cast<int>(impl_->colliders.size());
  s.bodies = static_cast<int>(impl_->bodies.size());
  return s;
}

void Physics::simulate(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  impl_->step(dt);
}

void Physics::after_step() { impl_->contacts(); }

void Physics::on_frame_begin() { impl_->unloading_scene = 0; }

// Objects of a scene being unloaded hear no exits while it goes.
void Physics::scene_unloading(Scene& s) { impl_->unloading_scene = s.handle(); }

// ---------------------------------------------------------------- registration

void Physics::add_collider(Collider& c) {
  if (c.rec_) return;
  Impl& m = *impl_;
  auto rec = std::make_unique<ColliderRec>();
  rec->impl = &m;
  rec->c = &c;
  rec->ref = Ref<Collider>(&c);
  rec->seq = m.next_seq++;
  rec->slot = m.colliders.size();
  c.rec_ = rec.get();
  c.physics_ = this;
  m.colliders.push_back(std::move(rec));
  m.structure_dirty = true;
}

void Physics::remove_collider(Collider& c) {
  ColliderRec* rec = c.rec_;
  if (!rec) return;
  Impl& m = *impl_;
  c.rec_ = nullptr;
  rec->dead = true;
  m.end_pairs_of(rec->seq);
  size_t slot = rec->slot;
  std::unique_ptr<ColliderRec> owned = std::move(m.colliders[slot]);
  if (slot + 1 != m.colliders.size()) {
    m.colliders[slot] = std::move(m.colliders.back());
    m.colliders[slot]->slot = slot;
  }
  m.colliders.pop_back();
  m.dead_colliders.push_back(std::move(owned));
  m.structure_dirty = true;
}

void Physics::collider_changed(Collider& c) {
  if (!c.rec_) return;
  c.rec_->settings_dirty = true;
  impl_->settings_dirty = true;
}

void Physics::collider_destroyed(Collider& c) {
  Impl& m = *impl_;
  std::vector<PairState> now;
  for (auto it = m.pending_exits.begin(); it != m.pending_exits.end();) {
    if (it->a.get() == &c || it->b.get() == &c) {
      now.push_back(std::move(*it));
      it = m.pending_exits.erase(it);
    } else {
      ++it;
    }
  }
  for (const PairState& ps : now) m.deliver(Impl::Kind::Exit, ps);
}

void Physics::add_body(Rigidbody& b) {
  if (b.rec_) return;
  Impl& m = *impl_;
  auto rec = std::make_unique<BodyRec>();
  rec->impl = &m;
  rec->rb = &b;
  rec->ref = Ref<Rigidbody>(&b);
  rec->slot = m.bodies.size();
  btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &rec->empty, btVector3(1, 1, 1));
  rec->obj.obj = std::make_unique<btRigidBody>(ci);
  rec->obj.obj->setUserPointer(&rec->obj);
  rec->obj.obj->setLinearVelocity(bt(b.velocity_));
  rec->obj.obj->setAngularVelocity(bt(b.angular_velocity_));
  rec->obj.body = rec.get();
  rec->obj.shapeless = true;
  b.rec_ = rec.get();
  b.physics_ = this;
  for (auto& r : m.colliders)
    if (r->c->transform().is_child_of(b.transform())) r->needs_placement = true;
  m.bodies.push_back(std::move(rec));
  m.structure_dirty = true;
}

void Physics::remove_body(Rigidbody& b) {
  BodyRec* rec = b.rec_;
  if (!rec) return;
  Impl& m = *impl_;
  b.velocity_ = vec(rec->obj.obj->getLinearVelocity());
  b.angular_velocity_ = vec(rec->obj.obj->getAngularVelocity());
  b.rec_ = nullptr;
  rec->dead = true;
  size_t slot = rec->slot;
  std::unique_ptr<BodyRec> owned = std::move(m.bodies[slot]);
  if (slot + 1 != m.bodies.size()) {
    m.bodies[slot] = std::move(m.bodies.back());
    m.bodies[slot]->slot = slot;
  }
  m.bodies.pop_back();
  m.dead_bodies.push_back(std::move(owned));
  m.structure_dirty = true;
}

// ---------------------------------------------------------------- body operations

Vec3 Physics::body_velocity(const Rigidbody& b, bool angular) const {
  const btRigidBody& o = *b.rec_->obj.obj;
  return vec(angular ? o.getAngularVelocity() : o.getLinearVelocity());
}

void Physics::set_body_velocity(Rigidbody& b, Vec3 v, bool angular) {
  if (!finite(v)) {
    world().log().error("physics: velocity must be finite, got " + v.str(), b.name());
    return;
  }
  btRigidBody& o = *b.rec_->obj.obj;
  if (angular)
    o.setAngularVelocity(bt(v));
  else
    o.setLinearVelocity(bt(v));
  o.activate(true);
}

void Physics::body_push(Rigidbody& b, Vec3 f, const Vec3* at, ForceMode mode, bool torque) {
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
  Vec3 arm = *at - body_center_of_mass(b);
  switch (mode) {
    case ForceMode::Force:
      p.force += f;
      p.torque += cross(arm, f);
      break;
    case ForceMode::Acceleration:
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
      struct Cb : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        float best = std::numeric_limits<float>::infinity();
        Vec3 point;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
          if (cp.getDistance() < best) {
            best = cp.getDistance();
            bool first_is_probe = w0->getCollisionObject() == probe;
            point = vec(first_is_probe ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
          }
          return 0;
        }
      } cb;
      cb.probe = &probe;
      m.dyn.contactPairTest(&probe, r->obj.obj.get(), cb);
      if (!(cb.best <= 0)) return;  // out of reach
      dist = std::max(0.0f, radius + cb.best);
      point = cb.point;
    } else if (dist > radius) {
      return;
    }
    falloff = std::clamp(1 - dist / radius, 0.0f, 1.0f);
  }
  Vec3 from = centre - Vec3(0, upward_lift, 0);
  Vec3 dir = point - from;
  dir = dir.sqr_length() > 1e-12f ? dir.normalized() : Vec3::up();
  body_push(b, dir * (force * falloff), &point, mode, false);
}

bool Physics::body_sleeping(const Rigidbody& b) const {
  const BodyRec& r = *b.rec_;
  return !r.kinematic && r.obj.in_world && r.obj.obj->getActivationState() == ISLAND_SLEEPING;
}

void Physics::body_set_sleeping(Rigidbody& b, bool sleep) {
  BodyRec& r = *b.rec_;
  btRigidBody& o = *r.obj.obj;
  if (r.kinematic) return;
  if (sleep) {
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    o.setActivationState(ISLAND_SLEEPING);
  } else {
    o.activate(true);
  }
}

Vec3 Physics::body_center_of_mass(const Rigidbody& b) const {
  const BodyRec& r = *b.rec_;
  const Transform& t = b.transform();
  return t.position() + t.rotation() * r.com_local;
}

}  // namespace host
