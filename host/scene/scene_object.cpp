/*
 * Implements the object tree, with world poses computed on demand and cached. Each change to a
 * transform takes a new number from one process-wide counter; a pose is rebuilt only when the
 * newest number on its parent chain differs from the one it was built with. Reparenting keeps
 * parent links, child lists and scene root lists in step before the world refreshes active states.
 * Components reach the world's services through their owner, which is set when they are attached.
 */
#include "host/scene/scene_object.h"

#include <algorithm>
#include <atomic>

#include "host/scene/world.h"

namespace host {

HOST_REGISTER_AS(Component, void, ::host::TypeKind::Component) {}
HOST_REGISTER(Transform, Component) {}

namespace {
std::atomic<uint64_t> g_transform_stamp{0};
std::atomic<uint64_t> g_hierarchy_version{0};
// The first stamp is 1, which leaves 0 free for pose() to mean that nothing has been computed yet.
uint64_t next_stamp() { return ++g_transform_stamp; }
// Exact: a write of the same bits changes nothing, the smallest move counts.
bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
}  // namespace

uint64_t Transform::latest_stamp() { return g_transform_stamp.load(std::memory_order_relaxed); }
uint64_t Transform::hierarchy_version() { return g_hierarchy_version.load(std::memory_order_relaxed); }

// ---------------------------------------------------------------- Component

Component::~Component() = default;

// This and the accessors below follow owner_ unchecked. It is set in attach(), so a component's
// constructor cannot use them.
Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return *owner_->world_; }
Log& Component::log() const { return owner_->world_->log(); }
const Clock& Component::time() const { return owner_->world_->time(); }
Random& Component::random() const { return owner_->world_->random(); }
const std::string& Component::name() const { return owner_->name; }

bool Component::active_and_enabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->active_in_hierarchy();
}

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an owner only the flag is kept, as there is no world to tell yet.
  if (!owner_ || destroyed_) return;
  World& w = *owner_->world_;
  if (on) {
    // Under an inactive object, or before both sides are created, only the flag changes.
    if (owner_->active_in_hierarchy_ && owner_->created_ && created_) w.enable_component(*this);
  } else {
    w.disable_component(*this);
  }
}

RoutineId Component::start_routine(Routine r, std::string name) {
  return world().start_routine(*this, std::move(r), std::move(name));
}
// Only the id is passed on, whereas the two overloads below also pass this component.
void Component::stop_routine(RoutineId id) { world().stop_routine(id); }
void Component::stop_routine(std::string_view name) { world().stop_routines(*this, name); }
void Component::stop_all_routines() { world().stop_routines(*this); }

bool Component::call(std::string_view op, const Arg& arg) {
  std::string err;
  if (invoke(*this, op, arg, &err)) return true;
  log().warning(err, owner_ ? owner_->name : std::string());
  return false;
}

// ---------------------------------------------------------------- Transform

void Transform::touch() {
  // Children are not visited. The raised counter makes their memos out of date, and they find the
  // new stamp through their parent when next asked.
  stamp_ = next_stamp();
}

uint64_t Transform::change_stamp() const {
  // Nothing anywhere moved since the last answer: it still holds. Otherwise
  // the parent's answer, itself kept, saves walking the whole chain.
  const uint64_t latest = latest_stamp();
  if (memo_latest_ != latest) {
    // The answer is the newest stamp on the chain: with 5 here and 9 on the parent it is 9, and
    // moving the parent to 12 makes it 12 without a write to this transform.
    memo_stamp_ = parent_ ? std::max(stamp_, parent_->change_stamp()) : stamp_;
    memo_latest_ = latest;
  }
  return memo_stamp_;
}

void Transform::set_local_position(Vec3 p) {
  if (same(p, local_position_)) return;
  local_position_ = p;
  touch();
}
void Transform::set_local_rotation(Quat q) {
  // Normalised before the comparison, so a scaled form of the stored rotation is compared as the
  // unit value that would be stored.
  q = q.normalized();
  if (same(q, local_rotation_)) return;
  local_rotation_ = q;
  touch();
}
void Transform::set_local_scale(Vec3 s) {
  if (same(s, local_scale_)) return;
  local_scale_ = s;
  touch();
}

const Transform::Pose& Transform::pose() const {
  const uint64_t latest = latest_stamp();
  if (pose_.stamp != 0 && pose_.latest == latest) return pose_;
  const uint64_t stamp = change_stamp();
  // Something moved somewhere, but if this chain's stamp is the same the matrix still holds and
  // only the latest mark needs updating.
  if (pose_.stamp != stamp) {
    const Mat4 m = Mat4::trs(local_position_, local_rotation_, local_scale_);
    if (parent_) {
      const Pose& up = parent_->pose();
      pose_.matrix = up.matrix * m;
      // Normalised at each level so that rounding errors do not build up down a deep tree.
      pose_.rotation = (up.rotation * local_rotation_).normalized();
      pose_.scale = scale(up.scale, local_scale_);
    } else {
      pose_.matrix = m;
      pose_.rotation = local_rotation_;
      pose_.scale = local_scale_;
    }
    // The inverse belongs to the old matrix; world_to_local() computes a new one only when asked.
    pose_.has_inverse = false;
    pose_.stamp = stamp;
  }
  pose_.latest = latest;
  return pose_;
}

Mat4 Transform::world_to_local() const {
  const Pose& p = pose();
  if (!p.has_inverse) {
    pose_.inverse = p.matrix.inverse();
    pose_.has_inverse = true;
  }
  return pose_.inverse;
}

Vec3 Transform::position() const {
  // Uses the parent's pose, so reading a position does not build this transform's own matrix.
  return parent_ ? parent_->pose().matrix.multiply_point3x4(local_position_) : local_position_;
}

Quat Transform::rotation() const { return parent_ ? pose().rotation : local_rotation_; }

Vec3 Transform::lossy_scale() const { return parent_ ? pose().scale : local_scale_; }

void Transform::set_position(Vec3 p) {
  if (same(p, position())) return;
  local_position_ = parent_ ? parent_->world_to_local().multiply_point3x4(p) : p;
  touch();
}

void Transform::set_rotation(Quat q) {
  if (same(q, rotation())) return;
  local_rotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
  touch();
}

void Transform::set_position_and_rotation(Vec3 p, Quat q) {
  // As set_position then set_rotation, with one stamp for both.
  bool moved = false;
  if (!same(p, position())) {
    local_position_ = parent_ ? parent_->world_to_local().multiply_point3x4(p) : p;
    moved = true;
  }
  // rotation() may cache a pose here that has the new position under the old stamp. The touch() at
  // the end makes that pose out of date, so it must not be skipped after a move.
  if (!same(q, rotation())) {
    local_rotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
    moved = true;
  }
  if (moved) touch();
}

void Transform::look_at(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays.
  if (d.sqr_length() < 1e-12f) return;
  set_rotation(Quat::look_rotation(d, up));
}

// Multiplying on the right turns about the transform's own axes, not its parent's.
void Transform::rotate(Vec3 euler_local) { set_local_rotation(local_rotation_ * Quat::euler(euler_local)); }

Transform* Transform::child(int i) const {
  if (i < 0 || i >= static_cast<int>(children_.size())) return nullptr;
  return children_[i];
}

Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    // Without a slash, substr takes the whole rest. "arm/hand" looks for "arm" among the children
    // here, then "hand" among those of the match; "arm/" ends at "arm". The first child with the
    // name wins.
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->object().name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  // An empty path never leaves this transform and gives null.
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// A transform counts as a child of itself here; set_parent() relies on that to refuse itself as
// parent.
bool Transform::is_child_of(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::sibling_index() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  if (Scene* s = object().scene()) {
    const auto& list = s->roots();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == &object()) return static_cast<int>(i);
  }
  return 0;
}

void Transform::set_sibling_index(int i) {
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // Clamped after the removal, so the size no longer counts this one: among three siblings,
    // index 5 becomes 2, the last place.
    i = std::clamp(i, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + i, this);
  } else if (Scene* s = object().scene()) {
    auto& v = s->roots_;
    v.erase(std::find(v.begin(), v.end(), &object()));
    i = std::clamp(i, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + i, &object());
  }
  object().world().mark_dirty();
}

void Transform::set_parent(Transform* p, bool keep_world) {
  if (p == parent_) return;
  SceneObject& me = object();
  World& w = me.world();
  // A loop in the parent chain would keep root() and change_stamp() from ever ending.
  if (p && p->is_child_of(*this)) {
    w.log().error("cannot parent an object to itself or its own child", me.name);
    return;
  }
  // The world pose must be read before any link changes, as it depends on the old parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossy_scale();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
  } else {
    w.remove_root(me);
  }
  parent_ = p;
  ++g_hierarchy_version;
  if (p) {
    p->children_.push_back(this);
    if (p->object().scene() != me.scene()) w.move_to_scene(me, p->object().scene());
  } else {
    if (me.scene()) me.scene()->roots_.push_back(&me);
  }
  if (keep_world) {
    local_position_ = p ? p->world_to_local().multiply_point3x4(wp) : wp;
    local_rotation_ = p ? (p->rotation().inverse() * wr).normalized() : wr;
    Vec3 ps = p ? p->lossy_scale() : Vec3::one();
    // World scale 2 under a parent scale of 4 gives 0.5. A parent scale of nearly 0 cannot be
    // divided out, so that axis takes the world value.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    local_scale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  // Needed even if the local values did not change: without a new stamp, pose() could return the
  // matrix built under the old parent.
  touch();
  w.mark_dirty();
  // Runs once the links are final; an object without a parent is treated as if under an active
  // one.
  w.refresh_active(me, p ? p->object().active_in_hierarchy() : true);
}

void Transform::detach_children() {
  // A copy, because each set_parent() call removes an element from children_.
  auto kids = children_;
  for (Transform* c : kids) c->set_parent(nullptr, true);
}

// ---------------------------------------------------------------- SceneObject

SceneObject::~SceneObject() {
  // Components go in reverse order; the transform last.
  while (!components_.empty()) components_.pop_back();
}

void SceneObject::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  Transform* p = transform_->parent();
  world_->refresh_active(*this, p ? p->object().active_in_hierarchy() : true);
}

Component* SceneObject::attach(std::unique_ptr<Component> c) {
  Component* p = c.get();
  p->owner_ = this;
  // Owner and kinds are set before the world hears of the component, since its accessors and
  // is_kind() depend on them. The pointer refers to the registry's own list, which must stay in
  // place.
  p->kinds_ = &TypeRegistry::instance().component_kinds(*p);
  components_.push_back(std::move(c));
  world_->component_added(*p);
  return p;
}

Component* SceneObject::add(std::string_view type_name) {
  const TypeInfo* t = TypeRegistry::instance().find(type_name);
  if (!t || t->kind != TypeKind::Component || !t->factory || type_name == "Transform") return nullptr;
  std::unique_ptr<ObjectBase> o = t->factory();
  auto* c = dynamic_cast<Component*>(o.get());
  if (!c) return nullptr;
  // Ownership is given up only after the cast has succeeded; until then o deletes the object on an
  // early return.
  o.release();
  return attach(std::unique_ptr<Component>(c));
}

}  // namespace host
