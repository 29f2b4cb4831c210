/*
 * Owns the scenes, their objects and the services, and drives them one frame at a time. New
 * objects and components pass through create, enable and start steps; turning an object off, or
 * destroying it, runs the matching steps back. A depth-first walk over the scenes feeds two cached
 * lists, the run order and the per-type component lists, which are rebuilt on demand after a
 * change marks them dirty. Hooks may create or destroy things while a loop is running, so the
 * loops work on copies, on Ref handles that turn null, or by index. Deferred destruction is
 * carried out near the end of the frame.
 */
#include "host/scene/world.h"

#include "host/scene/run_reset.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace host {

namespace {

// Built on first use, so add_run_reset() also works from a static initialiser in another source
// file, whatever the initialisation order.
std::vector<RunReset>& run_resets() {
  static std::vector<RunReset> resets;
  return resets;
}
// Worlds alive now. The resets run only when this leaves zero: with A alive, creating B runs none;
// once both are gone, creating C runs them again.
int live_worlds = 0;

}  // namespace

// Adding the same reset twice keeps one entry, so it runs once per run.
void add_run_reset(RunReset reset) {
  for (RunReset r : run_resets())
    if (r == reset) return;
  run_resets().push_back(reset);
}

World::World() {
  if (live_worlds++ == 0)
    for (RunReset r : run_resets()) r();
  // This scene always exists and is told apart by kept_: find_scene() and unload_scene() pass over
  // it, and it never becomes active by default.
  auto kept = std::make_unique<Scene>();
  kept->name = "KeptAcrossLoads";
  kept->kept_ = true;
  kept->handle_ = next_scene_handle_++;
  kept_scene_ = kept.get();
  scenes_.push_back(std::move(kept));
}

World::~World() {
  --live_worlds;
  tearing_down_ = true;
  routines_.clear();
  // Objects first, so their disable and destroy steps still reach the services.
  std::vector<SceneObject*> roots;
  // Copied first, because destroy_now() takes each root out of the roots_ list being read.
  for (auto& s : scenes_)
    for (SceneObject* r : s->roots_) roots.push_back(r);
  for (SceneObject* r : roots) destroy_now(*r);
  // Cleared again, since disable and destroy hooks may have started new routines.
  routines_.clear();
  // Services go in reverse of their running order, so one with a higher order() is freed while
  // those before it still exist.
  for (auto it = service_order_.rbegin(); it != service_order_.rend(); ++it) {
    for (auto s = services_.begin(); s != services_.end(); ++s)
      if (s->second.get() == *it) {
        services_.erase(s);
        break;
      }
  }
}

// Outside editor mode everything runs. In editor mode only types registered for it do; an
// unregistered type gets no hooks. Callers still set flags such as created_ when the hook itself
// is skipped.
bool World::runs(const Component& c) const {
  if (!editor_mode_) return true;
  const TypeInfo* t = TypeRegistry::instance().type_of(c);
  return t && t->editor_mode();
}

// ---------------------------------------------------------------- scenes

Scene& World::create_scene(std::string name, int build_index) {
  auto s = std::make_unique<Scene>();
  s->name = std::move(name);
  s->build_index = build_index;
  s->handle_ = next_scene_handle_++;
  Scene& ref = *s;
  scenes_.push_back(std::move(s));
  // The first scene created becomes the active one, so later root objects without a given scene
  // land in it.
  if (!active_scene_) set_active_scene(ref);
  mark_dirty();
  return ref;
}

void World::set_active_scene(Scene& s) {
  active_scene_ = &s;
  apply_fixed_step();
}

void World::set_fixed_step(float dt) {
  // Zero, negative, NaN or infinite steps fall back to 0.02 s, because frame() divides by the
  // step.
  default_fixed_step_ = dt > 0 && std::isfinite(dt) ? dt : 0.02f;
  apply_fixed_step();
}

// The active scene's own step wins when it is positive and finite. With a default of 0.02, a scene
// value of 0.01 gives 0.01 and a scene value of 0 gives 0.02. frame() calls this before stepping,
// so a changed scene value takes effect on the next frame.
void World::apply_fixed_step() {
  const float own = active_scene_ ? active_scene_->fixed_step : 0;
  clock_.fixed_delta = own > 0 && std::isfinite(own) ? own : default_fixed_step_;
}

Scene* World::find_scene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (!s->kept_ && s->name == name) return s.get();
  return nullptr;
}

void World::unload_scene(Scene& s) {
  if (s.kept_) return;
  // Services hear of the unload while the scene's objects still exist.
  for (WorldService* sv : service_order_) sv->scene_unloading(s);
  auto roots = s.roots_;
  for (SceneObject* r : roots) destroy_now(*r);
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
    if (it->get() == &s) {
      scenes_.erase(it);
      break;
    }
  // The scene is already freed here, so s may only be compared by address. The first remaining
  // ordinary scene takes over; with none left there is no active scene and the default step
  // applies.
  if (active_scene_ == &s) {
    active_scene_ = nullptr;
    for (auto& other : scenes_)
      if (!other->kept_) {
        active_scene_ = other.get();
        break;
      }
    apply_fixed_step();
  }
  mark_dirty();
}

// The whole tree moves, not just the object, because a child shares its root's scene.
void World::keep_across_loads(SceneObject& o) {
  SceneObject& root = o.transform().root().object();
  if (root.scene_ == kept_scene_) return;
  // Must come before move_to_scene(): remove_root() finds the list to edit through the object's
  // current scene_.
  remove_root(root);
  kept_scene_->roots_.push_back(&root);
  move_to_scene(root, kept_scene_);
  mark_dirty();
}

void World::remove_root(SceneObject& o) {
  if (!o.scene_) return;
  auto& v = o.scene_->roots_;
  auto it = std::find(v.begin(), v.end(), &o);
  if (it != v.end()) v.erase(it);
}

void World::move_to_scene(SceneObject& o, Scene* s) {
  o.scene_ = s;
  for (Transform* c : o.transform().children()) move_to_scene(c->object(), s);
}

// ---------------------------------------------------------------- objects

SceneObject& World::new_object(std::string name, Scene* scene, Transform* parent) {
  // The constructor is private, so make_unique cannot call it.
  std::unique_ptr<SceneObject> obj(new SceneObject());
  SceneObject& o = *obj;
  o.name = std::move(name);
  o.world_ = this;
  // The transform is wired by hand instead of going through attach(). Setting created_ here makes
  // later creation passes skip it, and enable_component() leaves it out too.
  auto t = std::make_unique<Transform>();
  t->owner_ = &o;
  t->kinds_ = &TypeRegistry::instance().component_kinds(*t);
  t->created_ = true;
  t->touch();
  o.transform_ = t.get();
  o.components_.push_back(std::move(t));
  // A child takes its scene and active state from the parent; the scene argument matters only for
  // roots.
  if (parent) {
    o.transform_->parent_ = parent;
    parent->children_.push_back(o.transform_);
    o.scene_ = parent->object().scene_;
    o.active_in_hierarchy_ = parent->object().active_in_hierarchy_;
  } else {
    // Falls back from the given scene to the active one, then to a new "Untitled" scene, which
    // create_scene() makes active.
    if (!scene) scene = active_scene_;
    if (!scene) scene = &create_scene("Untitled");
    o.scene_ = scene;
    scene->roots_.push_back(&o);
    o.active_in_hierarchy_ = true;
  }
  // The object's index in objects_, which lets destroy_now() remove it without a search.
  o.slot_ = objects_.size();
  objects_.push_back(std::move(obj));
  mark_dirty();
  if (batch_depth_ > 0) {
    o.in_batch_ = true;
    batched_.emplace_back(&o);
  } else if (o.active_in_hierarchy_)
    o.created_ = true;  // no components yet; later ones are created as they come
  return o;
}

SceneObject& World::create_object(std::string name, Scene* scene) { return new_object(std::move(name), scene, nullptr); }

SceneObject& World::create_object(std::string name, Transform& parent) {
  return new_object(std::move(name), nullptr, &parent);
}

// Decides when a new component gets its create step. If its object has not been created yet, it
// waits for that; on an inactive object it waits for activation; in an open batch it waits for
// end_batch(). Otherwise it is created and enabled on the spot.
void World::component_added(Component& c) {
  mark_dirty();
  SceneObject& o = *c.owner_;
  if (!o.created_) {
    if (batch_depth_ > 0 && !o.in_batch_) {
      o.in_batch_ = true;
      batched_.emplace_back(&o);
    }
    return;  // created with its object
  }
  if (!o.active_in_hierarchy_) return;
  if (batch_depth_ > 0) {
    if (!o.in_batch_) {
      o.in_batch_ = true;
      batched_.emplace_back(&o);
    }
    return;
  }
  c.created_ = true;
  if (runs(c)) c.on_create();
  if (!c.destroyed_ && c.enabled_ && o.active_in_hierarchy_) enable_component(c);
}

void World::begin_batch() { ++batch_depth_; }

// Batches nest: after two begin_batch() calls only the second end_batch() does the work. A call
// without an open batch does nothing.
void World::end_batch() {
  if (batch_depth_ == 0) return;
  if (--batch_depth_ > 0) return;
  // Taken out first, so a hook that opens its own batch fills a fresh list instead of the one
  // being looped over.
  auto list = std::move(batched_);
  batched_.clear();
  // Cleared for the whole list before any hook runs, so a hook's own batch can enrol these objects
  // again.
  for (auto& r : list)
    if (SceneObject* o = r.get()) o->in_batch_ = false;
  for (auto& r : list) {
    SceneObject* o = r.get();
    // An inactive object is left uncreated here; became_active() creates it once it is switched
    // on.
    if (!o || o->pending_destroy_ || !o->active_in_hierarchy_) continue;
    create_components(*o);
  }
}

// Serves both a new object and a created one that gained components in a batch, since components
// already created are skipped.
void World::create_components(SceneObject& o) {
  // Set before the hooks, so a component added from on_create() is handled by component_added() at
  // once. The index loop copes with the growing list and skips it when it gets there.
  o.created_ = true;
  Ref<SceneObject> keep(&o);
  for (size_t i = 0; i < o.components_.size() && keep; ++i) {
    Component* c = o.components_[i].get();
    if (c->created_ || c->destroyed_) continue;
    Ref<Component> cref(c);
    // Set before the call, so a nested pass cannot create the component twice.
    c->created_ = true;
    if (runs(*c)) c->on_create();
    if (!cref || !keep) continue;
    if (c->enabled_ && !c->destroyed_ && o.active_in_hierarchy_) enable_component(*c);
  }
}

// enable_sent_ pairs the hooks: a second enable is ignored, and disable_component() acts only
// after an enable. It is set before the hook so that nested calls see the new state.
void World::enable_component(Component& c) {
  if (c.enable_sent_ || c.destroyed_ || &c == c.owner_->transform_) return;
  c.enable_sent_ = true;
  // Wakes run_start_phase(), which otherwise returns at once.
  start_pending_ = true;
  if (runs(c)) c.on_enable();
}

void World::disable_component(Component& c) {
  if (!c.enable_sent_) return;
  c.enable_sent_ = false;
  if (runs(c)) c.on_disable();
}

void World::refresh_active(SceneObject& o, bool parent_active) {
  // An object is active only when its own switch and its parent's state are both on; under an
  // inactive parent, active_self_ alone gives false.
  bool now = parent_active && o.active_self_;
  if (now != o.active_in_hierarchy_) {
    o.active_in_hierarchy_ = now;
    ++layout_version_;
    if (now)
      became_active(o);
    else
      became_inactive(o);
  }
  // Copied because hooks may re-parent children. The state passed down is read again after the
  // hooks, as they may have switched this object.
  auto kids = o.transform().children();
  for (Transform* c : kids) refresh_active(c->object(), o.active_in_hierarchy_);
}

void World::became_active(SceneObject& o) {
  if (!o.created_) {
    if (batch_depth_ > 0) return;  // the batch creates it
    create_components(o);
    return;
  }
  Ref<SceneObject> keep(&o);
  // Stops early if a hook destroys the object or switches it off again.
  for (size_t i = 0; i < o.components_.size() && keep && o.active_in_hierarchy_; ++i) {
    Component* c = o.components_[i].get();
    if (!c->created_) {
      c->created_ = true;
      Ref<Component> cref(c);
      if (runs(*c)) c->on_create();
      if (!cref) continue;
    }
    if (c->enabled_) enable_component(*c);
  }
}

// Routines stop before on_disable runs. They stop for disabled components too, while the hook goes
// only to those that had been enabled.
void World::became_inactive(SceneObject& o) {
  Ref<SceneObject> keep(&o);
  for (size_t i = 0; i < o.components_.size() && keep; ++i) {
    Component* c = o.components_[i].get();
    stop_routines(*c);
    disable_component(*c);
  }
}

// Only marks and queues; the object stays in the hierarchy until process_destruction(). The mark
// prevents a second entry and hides the object from find() and the tag searches.
void World::destroy(SceneObject& o) {
  if (o.pending_destroy_) return;
  o.pending_destroy_ = true;
  pending_objects_.emplace_back(&o);
}

void World::destroy(Component& c) {
  if (c.owner_ && &c == c.owner_->transform_) {
    log_.error("a transform cannot be destroyed on its own; destroy its object", c.name());
    return;
  }
  // The same component may be queued twice; the second entry finds its Ref empty.
  pending_components_.emplace_back(&c);
}

void World::destroy_immediate(SceneObject& o) { destroy_now(o); }

void World::destroy_immediate(Component& c) {
  if (c.owner_ && &c == c.owner_->transform_) {
    log_.error("a transform cannot be destroyed on its own; destroy its object", c.name());
    return;
  }
  destroy_component_now(c);
}

void World::process_destruction() {
  // Hooks run here can queue more destruction, which the next round picks up. After 16 rounds the
  // rest stays queued for the next call, so hooks that keep queueing cannot hang the frame.
  for (int round = 0; round < 16 && (!pending_objects_.empty() || !pending_components_.empty()); ++round) {
    auto objs = std::move(pending_objects_);
    pending_objects_.clear();
    auto comps = std::move(pending_components_);
    pending_components_.clear();
    for (auto& c : comps)
      if (Component* p = c.get()) destroy_component_now(*p);
    for (auto& o : objs)
      if (SceneObject* p = o.get()) destroy_now(*p);
  }
}

namespace {
// Lists a parent before its children; destroy_now() relies on this when it frees in reverse.
void collect_subtree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (Transform* c : o.transform().children()) collect_subtree(c->object(), out);
}
}  // namespace

// Works in passes over the subtree: disable everything, send the destroy steps, unlink the root,
// then free children before parents. Refs are checked throughout because a hook may destroy part
// of the subtree itself.
void World::destroy_now(SceneObject& root) {
  std::vector<SceneObject*> all;
  collect_subtree(root, all);
  std::vector<Ref<SceneObject>> refs(all.begin(), all.end());
  for (SceneObject* o : all) o->pending_destroy_ = true;
  // Disable, then destroy steps, while the whole subtree still exists.
  for (auto& r : refs) {
    SceneObject* o = r.get();
    if (!o) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      stop_routines(*c);
      disable_component(*c);
    }
  }
  for (auto& r : refs) {
    SceneObject* o = r.get();
    if (!o) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      // Set before the hook, so get<T>() no longer returns this component and a nested destroy
      // does not repeat the step.
      c->destroyed_ = true;
      if (c->created_ && runs(*c)) c->on_destroy();
      // on_destroy() may have started a routine.
      stop_routines(*c);
    }
  }
  // A hook may already have destroyed the root, and then it must not be touched.
  if (!refs.front()) return;
  // Unlink the subtree's root from its parent or scene.
  if (Transform* p = root.transform().parent_) {
    auto& v = p->children_;
    auto it = std::find(v.begin(), v.end(), &root.transform());
    if (it != v.end()) v.erase(it);
    root.transform().parent_ = nullptr;
  } else {
    remove_root(root);
  }
  mark_dirty();  // before anything is freed: the lists hold pointers
  // Free children before parents would be fine too; each object only owns its components.
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    SceneObject* o = it->get();
    if (!o) continue;
    // Entries in the run order are nulled, not erased, so a loop in progress keeps its positions.
    // The pointer comparison guards against an index left from an earlier build of the list.
    for (auto& c : o->components_)
      if (c->order_index_ >= 0 && c->order_index_ < static_cast<int>(order_.size()) && order_[c->order_index_] == c.get())
        order_[c->order_index_] = nullptr;
    size_t slot = o->slot_;
    if (slot < objects_.size() && objects_[slot].get() == o) {
      std::unique_ptr<SceneObject> dead = std::move(objects_[slot]);
      // The last object fills the gap so the table stays dense. With five objects, freeing slot 1
      // moves the object in slot 4 there and sets its slot_ to 1.
      if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->slot_ = slot;
      }
      objects_.pop_back();
      // The children collected with it were freed earlier in this loop, so these pointers must not
      // be followed.
      dead->transform_->children_.clear();
      dead.reset();
    }
  }
  mark_dirty();
}

void World::destroy_component_now(Component& c) {
  if (c.destroyed_) return;
  Ref<Component> keep(&c);
  stop_routines(c);
  disable_component(c);
  // Checked after each hook, since on_disable() or on_destroy() may have destroyed this same
  // component.
  if (!keep) return;
  c.destroyed_ = true;
  if (c.created_ && runs(c)) c.on_destroy();
  if (!keep) return;
  stop_routines(c);
  if (c.order_index_ >= 0 && c.order_index_ < static_cast<int>(order_.size()) && order_[c.order_index_] == &c)
    order_[c.order_index_] = nullptr;
  mark_dirty();
  auto& v = c.owner_->components_;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->get() == &c) {
      v.erase(it);
      break;
    }
  mark_dirty();
}

// ---------------------------------------------------------------- queries

namespace {
template <class Fn>
void walk_subtree(SceneObject& o, Fn& fn) {
  fn(o);
  for (Transform* c : o.transform().children()) walk_subtree(c->object(), fn);
}
}  // namespace

template <class Fn>
void World::walk(Fn&& fn) const {
  // Ordinary scenes come first, in creation order, then the kept scene, with parents before
  // children. This order decides which match find() returns and the order in which components run.
  // fn must not add, remove or re-parent objects, because the loops read the live lists.
  for (const auto& s : scenes_)
    if (!s->kept_)
      for (SceneObject* r : s->roots_) walk_subtree(*r, fn);
  for (SceneObject* r : kept_scene_->roots_) walk_subtree(*r, fn);
}

void World::visit(const std::function<void(SceneObject&)>& fn) const { walk(fn); }

void World::rebuild_kinds() const {
  kinds_dirty_ = false;
  // kinds_used_ holds the ids whose lists are not empty, so clearing skips the rest.
  for (int id : kinds_used_) kinds_[id].clear();
  kinds_used_.clear();
  kinds_.resize(static_cast<size_t>(TypeRegistry::instance().count()));
  walk([&](SceneObject& o) {
    for (const auto& c : o.components_) {
      if (!c->kinds_) continue;
      // A component goes into one list per id it carries: with ids 3 and 7 it appears in both
      // lists.
      for (int id : *c->kinds_) {
        auto& list = kinds_[static_cast<size_t>(id)];
        if (list.empty()) kinds_used_.push_back(id);
        list.push_back(c.get());
      }
    }
  });
}

// Returns the cached list itself, which a later rebuild rewrites; copy it before doing anything
// that may change the world. It includes disabled components and those on inactive objects. An id
// out of range gives an empty list.
const std::vector<Component*>& World::components_of_kind(int type_id) const {
  static const std::vector<Component*> none;
  if (kinds_dirty_) rebuild_kinds();
  if (type_id < 0 || static_cast<size_t>(type_id) >= kinds_.size()) return none;
  return kinds_[static_cast<size_t>(type_id)];
}

SceneObject* World::find(std::string_view name, bool include_inactive) const {
  SceneObject* out = nullptr;
  walk([&](SceneObject& o) {
    // The walk cannot stop early, so the check on out keeps the first match.
    if (!out && o.name == name && !o.pending_destroy_ && (include_inactive || o.active_in_hierarchy_)) out = &o;
  });
  return out;
}

SceneObject* World::find_with_tag(std::string_view tag) const {
  SceneObject* out = nullptr;
  walk([&](SceneObject& o) {
    if (!out && o.tag == tag && o.active_in_hierarchy_ && !o.pending_destroy_) out = &o;
  });
  return out;
}

std::vector<SceneObject*> World::find_all_with_tag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  walk([&](SceneObject& o) {
    if (o.tag == tag && o.active_in_hierarchy_ && !o.pending_destroy_) out.push_back(&o);
  });
  return out;
}

std::vector<SceneObject*> World::all_objects(bool include_inactive) const {
  std::vector<SceneObject*> out;
  walk([&](SceneObject& o) {
    // Unlike find(), this also returns objects waiting for destruction.
    if (include_inactive || o.active_in_hierarchy_) out.push_back(&o);
  });
  return out;
}

// ---------------------------------------------------------------- messages

int World::send(SceneObject& o, std::string_view message, const Arg& arg) {
  if (!o.active_in_hierarchy_) return 0;
  // Receivers are fixed before the first delivery: a component added by a handler misses this
  // message, and one destroyed by a handler is skipped. Disabled components still receive it.
  std::vector<Ref<Component>> comps;
  for (auto& c : o.components_)
    if (c.get() != o.transform_) comps.emplace_back(c.get());
  auto& reg = TypeRegistry::instance();
  int n = 0;
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || c->destroyed_) continue;
    const TypeInfo* t = reg.type_of(*c);
    const OpInfo* op = t ? t->find_op(message) : nullptr;
    if (op && deliver(*c, *op, arg)) ++n;
  }
  return n;
}

int World::broadcast(SceneObject& o, std::string_view message, const Arg& arg) {
  // The subtree is captured first, so handlers may change the hierarchy. send() skips inactive
  // objects in it.
  std::vector<SceneObject*> all;
  collect_subtree(o, all);
  std::vector<Ref<SceneObject>> refs(all.begin(), all.end());
  int n = 0;
  for (auto& r : refs)
    if (SceneObject* p = r.get()) n += send(*p, message, arg);
  return n;
}

int World::send_upwards(SceneObject& o, std::string_view message, const Arg& arg) {
  std::vector<Ref<SceneObject>> chain;
  for (Transform* t = &o.transform(); t; t = t->parent()) chain.emplace_back(&t->object());
  int n = 0;
  for (auto& r : chain)
    if (SceneObject* p = r.get()) n += send(*p, message, arg);
  return n;
}

// ---------------------------------------------------------------- services

void World::add_service(std::type_index t, std::unique_ptr<WorldService> s) {
  WorldService* p = s.get();
  services_.emplace(t, std::move(s));
  service_order_.push_back(p);
  // Stable, so services with equal order() keep the order they were added in: orders 10, 0, 10
  // become 0, then the first 10, then the second.
  std::stable_sort(service_order_.begin(), service_order_.end(),
                   [](WorldService* a, WorldService* b) { return a->order() < b->order(); });
}

// A repeated non-empty key replaces the earlier function but keeps its place in the queue.
// Requests with an empty key are never merged.
void World::at_end_of_frame(std::string key, std::function<void()> fn) {
  if (!key.empty())
    for (auto& [k, f] : end_requests_)
      if (k == key) {
        f = std::move(fn);
        return;
      }
  end_requests_.emplace_back(std::move(key), std::move(fn));
}

void World::notify_scene_loaded(Scene& s) {
  auto list = service_order_;
  for (WorldService* sv : list) sv->scene_loaded(s);
}

// ---------------------------------------------------------------- frame

void World::rebuild_order() {
  if (!order_dirty_) return;
  order_.clear();
  walk([&](SceneObject& o) {
    // Inactive objects and disabled components are listed too, so switching them needs no rebuild;
    // the loops filter at call time.
    for (auto& c : o.components_) {
      if (c.get() == o.transform_) continue;
      c->order_index_ = static_cast<int>(order_.size());
      order_.push_back(c.get());
    }
  });
  order_dirty_ = false;
}

template <class Fn>
void World::each_running(Fn&& fn) {
  rebuild_order();
  // The count is fixed at the start, and the size is tested again because a nested rebuild may
  // shrink the list.
  size_t n = order_.size();
  for (size_t i = 0; i < n && i < order_.size(); ++i) {
    Component* c = order_[i];
    // Requiring started_ keeps on_step() and on_frame() from coming before on_start(). The state
    // is read just before each call, so a component disabled by an earlier one is skipped in the
    // same pass.
    if (!c || c->destroyed_ || !c->started_ || !c->enabled_ || !c->owner_->active_in_hierarchy_) continue;
    if (!runs(*c)) continue;
    fn(*c);
  }
}

void World::run_start_phase() {
  // Only a component enabled since the last pass can be waiting.
  if (!start_pending_) return;
  // Cleared before the pass, so an enable during on_start() asks for another one. If A's
  // on_start() enables B, B starts in this pass when it comes after A in the order, otherwise in
  // the next frame.
  start_pending_ = false;
  rebuild_order();
  size_t n = order_.size();
  for (size_t i = 0; i < n && i < order_.size(); ++i) {
    Component* c = order_[i];
    if (!c || c->destroyed_ || c->started_ || !c->created_ || !c->enabled_ || !c->owner_->active_in_hierarchy_)
      continue;
    if (!runs(*c)) continue;
    c->started_ = true;
    c->on_start();
  }
}

void World::frame(float dt) {
  // Written as a negation so that NaN fails it too. A bad value becomes 0 and the frame still goes
  // through its phases.
  if (!(dt >= 0) || std::isinf(dt)) dt = 0;
  in_frame_ = true;
  clock_.real_delta = dt;
  clock_.real_time += dt;
  // Only game time is scaled: dt 0.02 at scale 0.5 adds 0.01 to time and 0.02 to real_time. At
  // scale 0 no new physics time builds up.
  clock_.frame_delta = dt * clock_.time_scale;
  clock_.time += clock_.frame_delta;
  clock_.delta = clock_.frame_delta;
  // Looping over a copy keeps the iterators valid if a service adds another.
  for (WorldService* s : std::vector<WorldService*>(service_order_)) s->on_frame_begin();

  // 1. Start.
  run_start_phase();

  // 2. Physics.
  if (!editor_mode_) {
    apply_fixed_step();
    accumulator_ += clock_.frame_delta;
    for (WorldService* s : std::vector<WorldService*>(service_order_)) s->before_steps();
    const double fixed = clock_.fixed_delta;
    // Whole steps that fit in the cap; at least one, whatever the step.
    const int max_steps = std::max(1, static_cast<int>(std::floor(max_step_time_ / fixed + 1e-6)));
    int steps = 0;
    // With a step of 0.02 and 0.05 gathered, two steps run and 0.01 carries over to the next
    // frame. The small tolerance lets a step through that rounding left just short.
    while (accumulator_ + 1e-6 >= fixed && steps < max_steps) {
      accumulator_ -= fixed;
      ++steps;
      ++step_count_;
      clock_.in_physics_step = true;
      // Hooks and step routines read the fixed step as delta; the frame's value is put back
      // afterwards.
      clock_.delta = clock_.fixed_delta;
      clock_.fixed_time += clock_.fixed_delta;
      each_running([](Component& c) { c.on_step(); });
      for (WorldService* s : std::vector<WorldService*>(service_order_)) s->simulate(clock_.fixed_delta);
      for (WorldService* s : std::vector<WorldService*>(service_order_)) s->after_step();
      run_routines(Wait::Kind::Step);
      clock_.in_physics_step = false;
      clock_.delta = clock_.frame_delta;
    }
    // Example with a cap of 0.1 s, a step of 0.02 and a 0.25 s frame: five steps leave 0.15, of
    // which 0.14 is dropped and 0.01 kept. time moves back by 0.14 and frame_delta becomes 0.11,
    // so on_frame() sees the shortened frame.
    if (accumulator_ + 1e-6 >= fixed) {
      // Too far behind: drop the whole steps left, from game time too.
      const double dropped = accumulator_ - std::fmod(accumulator_, fixed);
      accumulator_ -= dropped;
      clock_.time -= static_cast<float>(dropped);
      clock_.frame_delta -= static_cast<float>(dropped);
      clock_.delta = clock_.frame_delta;
      if (!dropped_time_logged_) {
        dropped_time_logged_ = true;
        log_.warning("frame of " + std::to_string(dt) + " s: physics caught up " + std::to_string(steps * fixed) +
                     " s and dropped " + std::to_string(dropped) + " s; game time follows physics");
      }
    }
    // The tolerance in the step loop can leave a tiny negative remainder.
    if (accumulator_ < 0) accumulator_ = 0;
  }

  // 3. Pointer.
  for (WorldService* s : std::vector<WorldService*>(service_order_)) s->pointer_phase();

  // 4. Frame.
  each_running([](Component& c) { c.on_frame(); });

  // 5. Routines.
  run_routines(Wait::Kind::Frames);

  // 6. Animation.
  if (!editor_mode_)
    for (WorldService* s : std::vector<WorldService*>(service_order_)) s->animation_phase(clock_.frame_delta);

  // 7. Render.
  for (WorldService* s : std::vector<WorldService*>(service_order_)) s->render_phase();

  // 8. End of frame.
  run_routines(Wait::Kind::EndOfFrame);
  process_destruction();
  // A request made while these run goes into the emptied list and is handled in the next round.
  // After four rounds any left wait for the next frame.
  for (int round = 0; round < 4 && !end_requests_.empty(); ++round) {
    auto reqs = std::move(end_requests_);
    end_requests_.clear();
    for (auto& [k, fn] : reqs) fn();
    process_destruction();
  }
  for (WorldService* s : std::vector<WorldService*>(service_order_)) s->end_of_frame();
  ++clock_.frame;
  in_frame_ = false;
}

void World::run_frames(int n, float dt) {
  for (int i = 0; i < n; ++i) frame(dt);
}

void World::run_seconds(float seconds, float dt) {
  if (!(dt > 0)) return;
  // Rounds up to whole frames: 1.1 s at 0.25 is 4.4, so 5 frames run. The small subtraction stops
  // a quotient such as 10.00001 from adding an eleventh.
  int n = static_cast<int>(std::ceil(seconds / dt - 1e-4));
  run_frames(n, dt);
}

}  // namespace host
