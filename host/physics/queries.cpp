// Ray casts and the sphere overlap. Both bring the poses up to date first
// (sync_poses), then walk Bullet's broadphase. Rays are tested against each
// collider in its shape frame; a collider that contains the ray's origin is
// not reported, and ties in distance go to the collider registered first.
// Overlaps come back in scene order.
#include <algorithm>

#include "host/physics/internal/physics_world.h"
#include "host/scene/scene_object.h"

namespace host {

using namespace physics_detail;
using Impl = Physics::Impl;

namespace {

constexpr float kRayLimit = 1e7f;  // "infinite" rays end here

bool ray_box(Vec3 o, Vec3 d, Vec3 h, float& t, Vec3& n) {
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

bool ray_sphere(Vec3 o, Vec3 d, float rad, float& t, Vec3& n) {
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

bool ray_capsule(Vec3 o, Vec3 d, float rad, float hh, int axis, float& t, Vec3& n) {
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

bool ray_planes(const std::vector<Plane4>& planes, Vec3 o, Vec3 d, float& t, Vec3& n) {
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

bool ray_triangle(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c, float& t, Vec3& n) {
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

bool ray_soup(const std::vector<Vec3>& tris, Vec3 o, Vec3 d, float& t, Vec3& n) {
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

RayBroadphaseCallback::RayBroadphaseCallback(const Impl& impl, Vec3 origin, Vec3 dir, float maxd, uint32_t mask,
                                             const RayHitFn& on_hit)
    : impl(impl), origin(origin), dir(dir), maxd(maxd), mask(mask), on_hit(on_hit) {
  for (int i = 0; i < 3; ++i) {
    m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    m_signs[i] = m_rayDirectionInverse[i] < 0;
  }
  m_lambda_max = maxd;
}

bool RayBroadphaseCallback::process(const btBroadphaseProxy* proxy) {
  const ObjData* d = data_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!d || !impl.query_sees(*d, mask)) return true;
  auto test = [&](ColliderRec* r) {
    if (!r || !impl.query_sees(*r, mask)) return;
    RayHitOut h;
    if (impl.ray_collider(*r, origin, dir, maxd, h.t, h.normal, h.tri)) {
      h.rec = r;
      on_hit(h);
    }
  };
  if (d->single)
    test(d->single);
  else
    for (ColliderRec* r : d->children) test(r);
  return true;
}

btScalar MeshRay::reportHit(const btVector3& n, btScalar fraction, int, int triangle) {
  float t = fraction * length;
  ts.push_back(t);
  if (t < best) {
    best = t;
    normal = vec(n);
    tri = triangle;
  }
  return m_hitFraction;  // keep every crossing
}

int MeshRay::crossings() {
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

btTransform Impl::shape_world(const ColliderRec& r) const {
  if (r.placement == Placement::Child) return r.body->obj.obj->getWorldTransform() * bt(r.rel);
  return r.own.obj->getWorldTransform();
}

// Ray against one collider, in its shape frame. Returns the distance.
bool Impl::ray_collider(const ColliderRec& r, Vec3 origin, Vec3 dir, float maxd, float& t_out, Vec3& n_out,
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

// Concave mesh: nearest crossing; an origin enclosed by the mesh (an odd
// number of crossings both ways) sees none of it.
bool Impl::ray_mesh(const ColliderRec& r, Vec3 o, Vec3 d, float maxd, float& t, Vec3& n, int& tri) const {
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

void Impl::ray_query(Vec3 origin, Vec3 dir, float maxd, uint32_t mask, const RayHitFn& on_hit) {
  RayBroadphaseCallback cb(*this, origin, dir, maxd, mask, on_hit);
  broadphase.rayTest(bt(origin), bt(origin + dir * maxd), cb);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float max_distance, uint32_t layer_mask, RaycastHit* hit) {
  if (hit) *hit = RaycastHit{};
  Vec3 dir = direction;
  float maxd = max_distance;
  if (!Impl::ray_args(origin, dir, maxd)) return false;
  impl_->sync_poses();
  RayHitOut best;
  best.t = std::numeric_limits<float>::infinity();
  impl_->ray_query(origin, dir, maxd, layer_mask, [&](const RayHitOut& h) {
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
  std::vector<RayHitOut> hits;
  impl_->ray_query(origin, dir, maxd, layer_mask, [&](const RayHitOut& h) { hits.push_back(h); });
  std::sort(hits.begin(), hits.end(), [](const RayHitOut& a, const RayHitOut& b) {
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
