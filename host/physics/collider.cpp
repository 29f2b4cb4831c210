/*
 * Registers the collider types with their fields, ties their enable, disable and destroy steps to
 * the physics service, and computes world bounds from the current transform. A collider has a
 * record only while registered, and shape changes made without one are not reported, since
 * registering starts from a new record. Bounds need no registration: they are worked out on
 * request, and only the mesh collider caches its result.
 */
#include "host/physics/collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "host/physics/physics.h"
#include "host/physics/rigidbody.h"
#include "host/scene/scene_object.h"
#include "host/scene/world.h"

namespace host {

HOST_REGISTER(Collider, Component) { t.field("is_trigger", &Collider::is_trigger, "a volume: reports overlaps, pushes nothing"); }
HOST_REGISTER(BoxCollider, Collider) {
  t.field("center", &BoxCollider::center, "centre in the object's local space");
  t.field("size", &BoxCollider::size, "local size");
}
HOST_REGISTER(SphereCollider, Collider) {
  t.field("center", &SphereCollider::center, "centre in the object's local space");
  t.field("radius", &SphereCollider::radius);
}
HOST_REGISTER(CapsuleCollider, Collider) {
  t.field("center", &CapsuleCollider::center, "centre in the object's local space");
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height, "end to end, caps included");
  t.field("direction", &CapsuleCollider::direction, "local axis: 0 x, 1 y, 2 z");
}
HOST_REGISTER(MeshCollider, Collider) {
  t.field("mesh", &MeshCollider::mesh);
  t.field("convex", &MeshCollider::convex, "use the convex hull of the mesh");
}


// ---------------------------------------------------------------- Collider

Collider::~Collider() {
  // Covers a collider destroyed while still registered; after a normal disable rec_ is already
  // null and this does nothing.
  if (rec_ && physics_) physics_->remove_collider(*this);
}

Rigidbody* Collider::attached_rigidbody() const {
  // The search starts at the collider's own object and climbs, so the nearest enabled body wins. A
  // disabled body does not stop the climb: a body further up is then used.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (Rigidbody* rb : t->object().get_all<Rigidbody>())
      if (rb->active_and_enabled()) return rb;
  return nullptr;
}

void Collider::set_trigger(bool on) {
  is_trigger = on;
  shape_changed();
}

void Collider::shape_changed() {
  if (rec_ && physics_) physics_->collider_changed(*this);
}

void Collider::on_enable() { world().service<Physics>().add_collider(*this); }

void Collider::on_disable() {
  // physics_ is null until the collider is first registered.
  if (physics_) physics_->remove_collider(*this);
}

void Collider::on_destroy() {
  if (Physics* p = world().find_service<Physics>()) p->collider_destroyed(*this);
}

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Extents of a local box of half size `half` around a point, under the
// linear part of `m`.
Vec3 box_extents(const Mat4& m, Vec3 half) {
  Vec3 e;
  // Each world axis sums the absolute share of all three local axes, which gives the tightest
  // axis-aligned box. A unit box turned 45 degrees about y has x extent 0.707 * 0.5 + 0.707 * 0.5,
  // about 0.707.
  for (int i = 0; i < 3; ++i)
    e[i] = std::fabs(m.at(i, 0)) * half.x + std::fabs(m.at(i, 1)) * half.y + std::fabs(m.at(i, 2)) * half.z;
  return e;
}

Vec3 abs3(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float max_abs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

Bounds make_bounds(Vec3 center, Vec3 extents) {
  Bounds b;
  b.center = center;
  b.extents = extents;
  return b;
}

}  // namespace

Bounds BoxCollider::bounds() const {
  Mat4 m = transform().local_to_world();
  return make_bounds(m.multiply_point3x4(center), box_extents(m, abs3(size) * 0.5f));
}

Bounds SphereCollider::bounds() const {
  const Transform& t = transform();
  // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale (1,
  // 3, 2) becomes 1.5.
  float r = std::fabs(radius) * max_abs(t.lossy_scale());
  return make_bounds(t.local_to_world().multiply_point3x4(center), {r, r, r});
}

// Gives the centres of the two end caps and the radius in world space. Height follows the scale
// along the axis, radius the larger of the other two scales.
void CapsuleCollider::world_segment(Vec3& a, Vec3& b, float& world_radius) const {
  const Transform& t = transform();
  Vec3 s = abs3(t.lossy_scale());
  // A direction outside 0 to 2 falls back to y, which also keeps the indexing below in range.
  int axis = direction >= 0 && direction <= 2 ? direction : 1;
  float along = s[axis];
  float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  world_radius = std::fabs(radius) * across;
  // Half the height is never less than the radius, so the segment cannot turn inside out. Radius
  // 0.5 and height 2 put the cap centres 0.5 either side of the middle; at scale (2, 1, 1) along y
  // the radius is 1, the segment shrinks to a point and the capsule is a sphere.
  float half = std::max(std::fabs(height) * along * 0.5f, world_radius);
  Vec3 dir;
  dir[axis] = 1;
  Vec3 c = t.local_to_world().multiply_point3x4(center);
  Vec3 d = t.rotation() * dir * (half - world_radius);
  a = c - d;
  b = c + d;
}

Bounds CapsuleCollider::bounds() const {
  Vec3 a, b;
  float r = 0;
  world_segment(a, b, r);
  return make_bounds((a + b) * 0.5f, abs3(b - a) * 0.5f + Vec3(r, r, r));
}

Bounds MeshCollider::bounds() const {
  const Transform& t = transform();
  if (!mesh || mesh->vertices().empty()) return make_bounds(t.position(), Vec3());
  uint64_t stamp = t.change_stamp();
  // Visiting every vertex is costly, so the result is reused while the mesh object, its contents
  // and the transform are all unchanged. A new input to the bounds needs its own key here.
  if (bounds_mesh_ == mesh.get() && bounds_version_ == mesh->change_stamp() && bounds_stamp_ == stamp)
    return bounds_cache_;
  Mat4 m = t.local_to_world();
  Vec3 lo(kInf, kInf, kInf), hi(-kInf, -kInf, -kInf);
  for (Vec3 v : mesh->vertices()) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) continue;
    Vec3 w = m.multiply_point3x4(v);
    lo = vmin(lo, w);
    hi = vmax(hi, w);
  }
  Bounds out;
  // With no finite vertex lo.x is still +infinity and hi.x -infinity. The result is then an empty
  // box at the object, as for a missing mesh, and is not cached.
  if (lo.x > hi.x) return make_bounds(t.position(), Vec3());  // nothing finite
  out.set_min_max(lo, hi);
  bounds_mesh_ = mesh.get();
  bounds_version_ = mesh->change_stamp();
  bounds_stamp_ = stamp;
  bounds_cache_ = out;
  return out;
}

bool MeshCollider::set_mesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  std::string problem;
  if (triangles.size() % 3)
    problem = std::to_string(triangles.size()) + " triangle indices is not a multiple of 3";
  // All checks run before the mesh is touched, so a failure changes nothing. Only the first
  // problem is reported, and the sign is tested before the cast, which would turn -1 into a huge
  // index.
  for (int i : triangles)
    if (problem.empty() && (i < 0 || static_cast<size_t>(i) >= vertices.size()))
      problem = "triangle index " + std::to_string(i) + " is outside the " + std::to_string(vertices.size()) +
                " vertices";
  if (!problem.empty()) {
    log().error("mesh collider: " + problem + "; the mesh is left as it was", object().name);
    return false;
  }
  if (!mesh) mesh = std::make_shared<Mesh>(object().name);
  // An existing mesh is refilled in place, so every holder of the same shared mesh sees the new
  // geometry.
  mesh->clear();
  mesh->set_vertices(std::move(vertices));
  mesh->set_triangles(std::move(triangles));
  shape_changed();
  return true;
}

}  // namespace host
