// Collision shapes built from the colliders' fields: the key a shape is
// built from, the primitive shapes scaled by the transform's lossy scale,
// and mesh shapes (a triangle tree for static and kinematic meshes, a
// convex hull where a solid is needed). A shape field
// that is not a finite number keeps the collider out, with an error.
#include <LinearMath/btConvexHullComputer.h>

#include "host/physics/internal/physics_world.h"
#include "host/scene/scene_object.h"

namespace host {

using namespace physics_detail;
using Impl = Physics::Impl;

namespace {

constexpr float kThinBox = 0.5f;  // smallest side, in units

uint64_t hash_bytes(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

namespace physics_detail {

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

}  // namespace physics_detail

// Hull wanted for a mesh: convex flag, or a dynamic body that cannot carry a triangle mesh.
bool Impl::wants_hull(const Collider& c, const BodyRec* body) {
  if (c.shape() != ColliderShape::Mesh) return false;
  if (static_cast<const MeshCollider&>(c).convex) return true;
  if (c.is_trigger) return true;  // volumes need an inside
  return body && !body->rb->is_kinematic;
}

ShapeKey Impl::key_of(ColliderRec& r) {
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
  // Face contacts for the solids that need them: with one GJK point a step
  // a box thinner than this, or a hull, lying on a large triangle sinks
  // through it. They cost more than GJK's, so thicker boxes (the player's)
  // and kinematic and static solids, met every step, keep GJK's.
  const bool dynamic_solid = r.body && !r.body->rb->is_kinematic && !c.is_trigger;
  if (k.type == ColliderShape::Box) {
    const Vec3 s = abs3(scale(k.size, k.scale));
    k.faces = dynamic_solid && std::min({s.x, s.y, s.z}) < kThinBox;
  } else if (k.type == ColliderShape::Mesh) {
    k.faces = dynamic_solid && k.hull;
  }
  return k;
}

void Impl::build_shape(ColliderRec& r, const ShapeKey& k) {
  r.shape.reset();
  r.mesh_iface.reset();
  r.mesh_verts.clear();
  r.mesh_idx.clear();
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
      // A flat box has no faces to clip.
      if (k.faces && std::min({half.x, half.y, half.z}) > 1e-4f) box->initializePolyhedralFeatures();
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

void Impl::build_mesh(ColliderRec& r, const ShapeKey& k, Vec3 s) {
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
    Vec3 ext = hi - lo;
    if (k.faces && std::min({ext.x, ext.y, ext.z}) > 2e-4f) hull->initializePolyhedralFeatures();  // as boxes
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

}  // namespace host
