// Ray casts and the sphere overlap. Both bring the poses up to date first
// (sync_poses), then ask Bullet: its ray test for rays, its contact test for
// overlaps, through the callbacks of internal/queries.h. A collider that
// contains the ray's origin is not reported (for a concave mesh: an origin
// it encloses), and ties in distance go to the collider registered first.
// Overlaps come back in scene order.
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

#include "host/physics/internal/physics_world.h"
#include "host/scene/scene_object.h"

namespace host {

using namespace physics_detail;
using Impl = Physics::Impl;

namespace {

constexpr float kRayLimit = 1e7f;  // "infinite" rays end here

// Distance along the ray to where it leaves the box, or -1 when it misses.
float exit_distance(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi) {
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

}  // namespace

namespace physics_detail {

bool RayHits::needsCollision(btBroadphaseProxy* proxy) const {
  const ObjData* d = data_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return d && impl.query_sees(*d, mask);
}

btScalar RayHits::addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normal_in_world) {
  const btCollisionObject* o = hit.m_collisionObject;
  const ObjData* d = data_of(o);
  // Compounds name the child in the triangle index; meshes the triangle.
  const int index = hit.m_localShapeInfo ? hit.m_localShapeInfo->m_triangleIndex : -1;
  ColliderRec* r = collider_of(d, d && d->single ? 0 : index);
  if (!r || !impl.query_sees(*r, mask)) return m_closestHitFraction;
  const float t = hit.m_hitFraction * length;
  if (t <= 1e-6f) return m_closestHitFraction;  // starts inside it
  Vec3 n = vec(normal_in_world ? hit.m_hitNormalLocal : o->getWorldTransform().getBasis() * hit.m_hitNormalLocal);
  n = n.normalized();
  float at = t;
  if (r->shape->isConvex()) {
    btTransform w = o->getWorldTransform();
    if (o->getCollisionShape()->isCompound())
      w = w * static_cast<const btCompoundShape*>(o->getCollisionShape())->getChildTransform(r->child_index);
    polish(static_cast<const btConvexShape&>(*r->shape), w, at, n);
  }
  if (dot(n, dir) > 0) n = -n;  // the side the ray comes from
  const float t_hit = at;
  const int tri = r->c->shape() == ColliderShape::Mesh && d->single ? index : -1;
  for (RayHitOut& h : hits)
    if (h.rec == r) {
      if (t_hit < h.t) h = {r, t_hit, n, tri};
      return m_closestHitFraction;
    }
  hits.push_back({r, t_hit, n, tri});
  return m_closestHitFraction;  // 1: every collider along the whole ray
}

// Bullet's ray cast against a convex shape stops within a few millimetres
// of the surface. The ray then meets the plane through the nearest surface
// point (Bullet's GJK) instead, a few times: exact for flat faces in one
// step, and quickly onto a curved surface.
void RayHits::polish(const btConvexShape& shape, const btTransform& where, float& t, Vec3& n) const {
  btSphereShape point(0);
  point.setMargin(0);
  for (int i = 0; i < 4; ++i) {
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(&point, &shape, &simplex, nullptr);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = btTransform(btQuaternion::getIdentity(), bt(origin + dir * t));
    in.m_transformB = where;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    if (!out.m_hasResult) return;
    const btVector3 normal = out.m_normalOnBInWorld;
    const double approach = -(double(normal.x()) * dir.x + double(normal.y()) * dir.y + double(normal.z()) * dir.z);
    if (normal.length2() < 0.5f || approach < 1e-3) return;
    n = vec(normal);
    const btVector3& p = out.m_pointInWorld;
    const double along = double(normal.x()) * (double(p.x()) - origin.x) + double(normal.y()) * (double(p.y()) - origin.y) +
                         double(normal.z()) * (double(p.z()) - origin.z);
    const float next = static_cast<float>(std::max(0.0, -along / approach));
    if (next == t) return;
    t = next;
  }
}

std::vector<RayHitOut> RayHits::sorted() {
  std::sort(hits.begin(), hits.end(), [](const RayHitOut& a, const RayHitOut& b) {
    return a.t != b.t ? a.t < b.t : a.rec->seq < b.rec->seq;
  });
  return std::move(hits);
}

btScalar MeshCrossings::reportHit(const btVector3&, btScalar fraction, int, int) {
  ts.push_back(fraction * length);
  return m_hitFraction;  // keep every crossing
}

int MeshCrossings::crossings() {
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

bool SphereOverlap::needsCollision(btBroadphaseProxy* proxy) const {
  const ObjData* d = data_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return d && impl.query_sees(*d, mask);
}

btScalar SphereOverlap::addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                        const btCollisionObjectWrapper* w1, int, int i1) {
  bool first_is_probe = w0->getCollisionObject() == probe;
  const ObjData* d = data_of(first_is_probe ? w1->getCollisionObject() : w0->getCollisionObject());
  ColliderRec* r = collider_of(d, first_is_probe ? i1 : i0);
  if (r && cp.getDistance() <= 1e-4f && impl.query_sees(*r, mask)) found.insert(r);
  return 0;
}

}  // namespace physics_detail

bool Impl::query_sees(const ColliderRec& r, uint32_t mask) const {
  if (r.dead || r.placement == Placement::None) return false;
  if (!((mask >> r.layer) & 1u)) return false;
  return hit_triggers || !r.trigger;
}

bool Impl::query_sees(const ObjData& d, uint32_t mask) const {
  if (d.shapeless || !(d.layer_bits & mask)) return false;
  if (d.single) return query_sees(*d.single, mask);
  return true;
}

// Whether the ray's origin is enclosed by a concave mesh collider: an odd
// number of crossings of its triangles both ways.
bool Impl::enclosed_by_mesh(const ColliderRec& r, Vec3 origin, Vec3 dir) const {
  auto& shape = static_cast<btBvhTriangleMeshShape&>(*r.shape);
  const btTransform& w = r.own.obj->getWorldTransform();
  Vec3 o = vec(w.invXform(bt(origin))), d = vec(w.getBasis().transpose() * bt(dir));
  btVector3 blo, bhi;
  shape.getAabb(btTransform::getIdentity(), blo, bhi);
  Vec3 lo = vec(blo) - Vec3(1e-3f, 1e-3f, 1e-3f), hi = vec(bhi) + Vec3(1e-3f, 1e-3f, 1e-3f);
  for (float sign : {1.0f, -1.0f}) {
    float far = exit_distance(o, d * sign, lo, hi);
    if (far < 0) return false;
    far += 1e-3f;
    MeshCrossings way(bt(o), bt(o + d * sign * far), far);
    shape.performRaycast(&way, way.m_from, way.m_to);
    if (way.crossings() % 2 == 0) return false;
  }
  return true;
}

std::vector<RayHitOut> Impl::ray_hits(Vec3 origin, Vec3 dir, float maxd, uint32_t mask) const {
  RayHits cb(*this, origin, dir, maxd, mask);
  dyn.rayTest(bt(origin), bt(origin + dir * maxd), cb);
  std::vector<RayHitOut> hits = cb.sorted();
  std::erase_if(hits, [&](const RayHitOut& h) {
    return h.rec->c->shape() == ColliderShape::Mesh && h.rec->mesh_iface && enclosed_by_mesh(*h.rec, origin, dir);
  });
  return hits;
}

RaycastHit Impl::to_hit(const RayHitOut& h, Vec3 origin, Vec3 dir) {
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
bool Impl::ray_args(Vec3 origin, Vec3& dir, float& maxd) {
  if (!finite(origin) || !finite(dir) || std::isnan(maxd) || maxd < 0) return false;
  float len = dir.length();
  if (!(len > 1e-12f)) return false;
  dir = dir / len;
  maxd = std::min(maxd, kRayLimit);
  return true;
}

// Scene-order key of a collider: scene, then the path of sibling indices,
// then its place among the object's components.
std::vector<int> Impl::scene_key(const Collider& c) const {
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

bool Physics::raycast(Vec3 origin, Vec3 direction, float max_distance, uint32_t layer_mask, RaycastHit* hit) {
  if (hit) *hit = RaycastHit{};
  Vec3 dir = direction;
  float maxd = max_distance;
  if (!Impl::ray_args(origin, dir, maxd)) return false;
  impl_->sync_poses();
  std::vector<RayHitOut> hits = impl_->ray_hits(origin, dir, maxd, layer_mask);
  if (hits.empty()) return false;
  const RayHitOut& best = hits.front();
  if (hit) *hit = Impl::to_hit(best, origin, dir);
  return true;
}

std::vector<RaycastHit> Physics::raycast_all(Vec3 origin, Vec3 direction, float max_distance, uint32_t layer_mask) {
  std::vector<RaycastHit> out;
  Vec3 dir = direction;
  float maxd = max_distance;
  if (!Impl::ray_args(origin, dir, maxd)) return out;
  impl_->sync_poses();
  std::vector<RayHitOut> hits = impl_->ray_hits(origin, dir, maxd, layer_mask);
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
  SphereOverlap cb(m, &probe, layer_mask);
  m.dyn.contactTest(&probe, cb);
  std::vector<std::pair<std::vector<int>, Collider*>> keyed;
  keyed.reserve(cb.found.size());
  for (ColliderRec* r : cb.found) keyed.emplace_back(m.scene_key(*r->c), r->c);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [k, c] : keyed) out.push_back(c);
  return out;
}

}  // namespace host
