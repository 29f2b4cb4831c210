/*
 * Casts a ray from the current pointer each frame and turns what it hits, together with the
 * trigger, into pointer events. A pointer supplies the ray, its reach and its tolerances, and
 * offers itself to the module when enabled. The module then works in a fixed order: sample the
 * trigger, cast, tell the pointer, tell the objects, and last press, drag or release. Callbacks
 * may destroy the pointer, so its Ref is tested again after them. Press state is kept apart from
 * hover state, so a press can outlast the hover it began with.
 */
#include "host/vr/pointer.h"

#include <cmath>

#include "host/physics/collider.h"
#include "host/physics/physics.h"
#include "host/ui/controls.h"
#include "host/ui/raycast.h"
#include "host/vr/head.h"

namespace host {

HOST_REGISTER(PointerBase, Component) { t.field("max_distance", &PointerBase::max_distance, "metres the ray reaches"); }

// ---------------------------------------------------------------- PointerBase

Transform& PointerBase::pointer_transform() const {
  SceneObject* cam = camera_.get();
  const bool usable = cam && cam->active_in_hierarchy() && !cam->pending_destroy() && cam->compare_tag("MainCamera");
  // The tag search runs only after a layout change or when the cached camera no longer qualifies.
  // Finding nothing is remembered too: until the layout changes, this object's own transform
  // serves.
  if (camera_layout_ != world().layout_version() || (cam && !usable)) {
    cam = world().find_with_tag("MainCamera");
    camera_.reset(cam);
    camera_layout_ = world().layout_version();
  }
  if (cam) return cam->transform();
  return transform();
}

Ray PointerBase::pointer_ray() const {
  const Transform& t = pointer_transform();
  return Ray{t.position(), t.forward()};
}

Vec3 PointerBase::max_end_point() const {
  Ray r = pointer_ray();
  float d = max_pointer_distance();
  // A zero, negative or non-finite reach puts the end point at the ray's origin.
  return r.at(std::isfinite(d) && d > 0 ? d : 0.0f);
}

bool PointerBase::trigger_held() const { return world().input().trigger_held; }

bool PointerBase::trigger_down() const {
  // Looks the module up without creating it; with no module the answer is false.
  auto* m = world().find_service<PointerInputModule>();
  return m && m->trigger_down();
}

bool PointerBase::trigger_up() const {
  auto* m = world().find_service<PointerInputModule>();
  return m && m->trigger_up();
}

float PointerBase::camera_ray_distance() const {
  auto* m = world().find_service<PointerInputModule>();
  // The module's hit belongs to its current pointer, so any other pointer reports its own maximum
  // distance.
  if (m && m->pointer() == this && m->hit()) return m->hit().distance;
  return max_pointer_distance();
}

void PointerBase::on_enable() {
  auto& m = world().service<PointerInputModule>();
  // Taken only when free, so enabling a second pointer does not push out the first.
  if (!m.pointer()) m.set_pointer(this);
}

void PointerBase::on_start() {
  // Tries again, since the place may have become free after on_enable.
  auto& m = world().service<PointerInputModule>();
  if (!m.pointer()) m.set_pointer(this);
}

void PointerBase::on_disable() {
  if (auto* m = world().find_service<PointerInputModule>(); m && m->pointer() == this) m->set_pointer(nullptr);
}

// ---------------------------------------------------------------- PointerInputModule

namespace {
float sane(float v, float fallback) { return std::isfinite(v) && v >= 0 ? v : fallback; }
}  // namespace

PointerInputModule::PointerInputModule(World& w) : WorldService(w) {
  // Brings in the head runtime as well, so that the camera the ray starts from follows the head.
  w.service<VrRuntime>();
  // Colliders are hit through the physics world; a scene or test may plug in another.
  world_raycast_ = [&w](const Ray& ray, float max_distance, float) -> std::optional<PointerHit> {
    // This default is a plain ray that ignores the radius, so tolerances matter for world objects
    // only with a raycast that uses them.
    RaycastHit h;
    if (!w.service<Physics>().raycast(ray.origin, ray.direction, max_distance, Physics::kAllLayers, &h) || !h.collider)
      return std::nullopt;
    PointerHit hit;
    hit.object = &h.collider->object();
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return hit;
  };
}

bool PointerInputModule::interactive(SceneObject& o) {
  for (PointerKind k : {PointerKind::Click, PointerKind::Down}) {
    SceneObject* h = ui::find_handler_up(o, k);
    if (!h) continue;
    // A component that handles the event and is not a Selectable is enough by itself; a Selectable
    // must also be interactable.
    for (const auto& c : h->components()) {
      if (!ui::handles(*c, k)) continue;
      auto* s = dynamic_cast<const ui::Selectable*>(c.get());
      if (!s || s->is_interactable()) return true;
    }
  }
  return false;
}

PointerHit PointerInputModule::cast(PointerBase& p, const Ray& ray) {
  float max_d = sane(p.max_pointer_distance(), 0);
  float enter_r = 0, exit_r = 0;
  p.pointer_radius(enter_r, exit_r);
  // With an exit radius larger than the enter radius, an object is harder to leave than to enter,
  // which keeps the hover from flickering at its edge.
  float radius = (hovering_ && hovered_ && p.exit_radius_for_raycast()) ? exit_r : enter_r;
  radius = sane(radius, 0);

  PointerHit best;
  if (world_raycast_)
    if (auto h = world_raycast_(ray, max_d, radius); h && h->object) best = *h;
  // The interface wins near ties: with a collider at 2 m, a graphic at 2.00005 m is chosen and one
  // at 2.001 m is not.
  if (raycast_ui)
    if (auto u = ui::raycast(world(), ray, max_d, radius); u && (!best || u->distance <= best.distance + 1e-4f)) {
      Vec3 n = u->graphic->transform().forward();
      // Flipped where needed so that the normal faces back along the ray, whichever side of the
      // graphic was hit.
      if (dot(n, ray.direction) > 0) n = -n;
      best = PointerHit{Ref<SceneObject>(&u->graphic->object()), u->point, n, u->distance, true};
    }
  return best;
}

PointerEvent PointerInputModule::event_for(PointerBase& p) const {
  PointerEvent e = ui::make_pointer_event(world());
  e.hit = hit_;
  e.pointer.reset(&p);
  e.press_target = pressed_;
  return e;
}

// Up goes to the object that took the press, even if the ray has since moved off it. Click needs
// the same handler at both ends, so pressing one button and releasing over another clicks neither.
void PointerInputModule::release(PointerBase* p, SceneObject* over) {
  if (!pressing_) return;
  pressing_ = false;
  PointerEvent e = ui::make_pointer_event(world());
  e.hit = hit_;
  if (p) e.pointer.reset(p);
  e.press_target = pressed_;
  Ref<SceneObject> click = click_handler_;
  if (SceneObject* pr = pressed_.get()) ui::execute_event(*pr, PointerKind::Up, e);
  // A click needs the release over the object that would have taken it.
  if (over && click && ui::find_handler_up(*over, PointerKind::Click) == click.get()) {
    PointerEvent c = e;
    ui::execute_event(*click, PointerKind::Click, c);
  }
  pressed_.reset();
  press_raw_.reset();
  click_handler_.reset();
}

// Ends whatever is in progress: the pressed object gets an Up but no Click, as there is nothing to
// release over, and the entered object gets its Exit.
void PointerInputModule::lose_pointer() {
  release(nullptr, nullptr);
  if (SceneObject* h = enter_handler_.get()) {
    PointerEvent e = ui::make_pointer_event(world());
    ui::execute_event(*h, PointerKind::Exit, e);
  }
  enter_handler_.reset();
  hovered_.reset();
  hovering_ = false;
  hit_ = PointerHit{};
  last_pointer_.reset();
}

void PointerInputModule::pointer_phase() {
  if (world().editor_mode()) return;
  // Sampled before the pointer check, so a trigger already held when a pointer arrives does not
  // count as a new press.
  held_ = world().input().trigger_held;
  down_ = held_ && !prev_held_;
  up_ = !held_ && prev_held_;
  prev_held_ = held_;

  // A separate Ref, because a callback may put another pointer in pointer_; the rest of this frame
  // stays with the one it began with.
  Ref<PointerBase> pref = pointer_;
  PointerBase* p = pref.get();
  if (!p || !p->is_available()) {
    lose_pointer();
    return;
  }
  bool fresh = last_pointer_.get() != p;
  last_pointer_ = pref;
  if (fresh) hovering_ = false;  // a new pointer has entered nothing yet

  hit_ = cast(*p, p->pointer_ray());
  Ref<SceneObject> now = hit_.object;
  bool interactive_now = now && interactive(*now);

  // The pointer itself: exit, enter, hover.
  if (hovering_ && (!hovered_ || hovered_.get() != now.get())) {
    p->pointer_exit(hovered_.get());
    hovering_ = false;
    if (!pref) return lose_pointer();
  }
  if (now) {
    if (!hovering_)
      p->pointer_enter(hit_, interactive_now);
    else
      p->pointer_hover(hit_, interactive_now);
    if (!pref) return lose_pointer();
  }
  hovered_ = now;
  hovering_ = static_cast<bool>(now);

  // The objects: enter and exit follow the handler, hover goes to it.
  SceneObject* handler = now ? ui::find_handler_up(*now, PointerKind::Enter) : nullptr;
  // Compares handlers, not the raw objects hit: moving between two children of one button sends
  // Hover, with no Exit and Enter.
  if (enter_handler_.get() != handler) {
    if (SceneObject* old = enter_handler_.get()) {
      PointerEvent e = event_for(*p);
      ui::execute_event(*old, PointerKind::Exit, e);
    }
    enter_handler_.reset(handler);
    if (handler) {
      PointerEvent e = event_for(*p);
      ui::execute_event(*handler, PointerKind::Enter, e);
    }
  } else if (handler) {
    PointerEvent e = event_for(*p);
    ui::execute_event(*handler, PointerKind::Hover, e);
  }
  if (!pref) return lose_pointer();

  // The trigger.
  if (down_) {
    p->pointer_click_down();
    if (!pref) return lose_pointer();
    if (SceneObject* o = hovered_.get()) {
      // Set only when the press lands on something, so sliding onto an object with the trigger
      // already down neither drags nor clicks it.
      pressing_ = true;
      press_raw_.reset(o);
      click_handler_.reset(ui::find_handler_up(*o, PointerKind::Click));
      PointerEvent e = event_for(*p);
      SceneObject* took = ui::execute_event_up(*o, PointerKind::Down, e);
      // If nothing takes the Down, the click handler stands in as the pressed object and so still
      // receives the Up.
      pressed_.reset(took ? took : click_handler_.get());
    }
  } else if (held_ && pressing_) {
    // Looked up from the object first pressed, so dragging goes on after the ray leaves it. The
    // first Drag comes the frame after the press.
    if (SceneObject* raw = press_raw_.get())
      if (SceneObject* d = ui::find_handler_up(*raw, PointerKind::Drag)) {
        PointerEvent e = event_for(*p);
        ui::execute_event(*d, PointerKind::Drag, e);
      }
  }
  if (up_) {
    p->pointer_click_up();
    // Read from the Ref again, since pointer_click_up may have destroyed the pointer; the release
    // then goes ahead without one.
    release(pref.get(), hovered_.get());
  }
}

}  // namespace host
