/*
 * Routes a pointer event to the components of one scene object. The walk up the parents picks the
 * first object with a component that passes the handles test, and delivery then runs on that
 * object, filling in the event's kind, target and handler before the callbacks. The same test
 * serves the search, the snapshot and the moment of delivery, so they agree on what counts as a
 * handler.
 */
#include "host/ui/event.h"

#include <vector>

#include "host/scene/world.h"

namespace host {

const char* to_string(PointerKind k) {
  switch (k) {
    case PointerKind::Enter: return "enter";
    case PointerKind::Hover: return "hover";
    case PointerKind::Exit: return "exit";
    case PointerKind::Down: return "down";
    case PointerKind::Up: return "up";
    case PointerKind::Click: return "click";
    case PointerKind::Submit: return "submit";
    case PointerKind::Drag: return "drag";
  }
  return "?";
}

namespace ui {

// Drag is decided by type before PointerKinds is asked, so a slider takes drags and a plain button
// does not.
bool handles(const Component& c, PointerKind kind) {
  if (!c.active_and_enabled() || !c.handles_pointer()) return false;
  if (kind == PointerKind::Drag) return dynamic_cast<const DragHandler*>(&c) != nullptr;
  if (auto* k = dynamic_cast<const PointerKinds*>(&c)) return k->handles(kind);
  return true;
}

PointerEvent make_pointer_event(World& world) {
  PointerEvent e;
  e.time = world.time().real_time;
  return e;
}

namespace {

void deliver(Component& c, PointerKind kind, PointerEvent& e) {
  switch (kind) {
    case PointerKind::Enter: c.on_pointer_enter(e); break;
    case PointerKind::Hover: c.on_pointer_hover(e); break;
    case PointerKind::Exit: c.on_pointer_exit(e); break;
    case PointerKind::Down: c.on_pointer_down(e); break;
    case PointerKind::Up: c.on_pointer_up(e); break;
    case PointerKind::Click: c.on_pointer_click(e); break;
    case PointerKind::Submit: c.on_submit(e); break;
    case PointerKind::Drag:
      if (auto* d = dynamic_cast<DragHandler*>(&c)) d->on_pointer_drag(e);
      break;
  }
}

bool has_handler(const SceneObject& o, PointerKind kind) {
  for (const auto& c : o.components())
    if (handles(*c, kind)) return true;
  return false;
}

}  // namespace

namespace {

bool deliver_to(SceneObject& handler, SceneObject& start, PointerKind kind, PointerEvent& e) {
  // A handler may add, remove or destroy components; walk a snapshot.
  std::vector<Ref<Component>> list;
  for (const auto& c : handler.components())
    if (handles(*c, kind)) list.emplace_back(c.get());
  if (list.empty()) return false;
  // Written after the empty check, so an event that finds no handler keeps its earlier kind,
  // target and handler.
  e.kind = kind;
  e.target.reset(&start);
  e.handler.reset(&handler);
  for (auto& r : list) {
    Component* c = r.get();
    // Tested again because an earlier callback in this list may have disabled or destroyed the
    // component.
    if (c && handles(*c, kind)) deliver(*c, kind, e);
  }
  return true;
}

}  // namespace

bool execute_event(SceneObject& object, PointerKind kind, PointerEvent& e) {
  return deliver_to(object, object, kind, e);
}

SceneObject* find_handler_up(SceneObject& object, PointerKind kind) {
  for (Transform* t = &object.transform(); t; t = t->parent())
    if (has_handler(t->object(), kind)) return &t->object();
  return nullptr;
}

SceneObject* execute_event_up(SceneObject& object, PointerKind kind, PointerEvent& e) {
  SceneObject* h = find_handler_up(object, kind);
  if (!h) return nullptr;
  // A callback may destroy the handler object, so the result is read back through this Ref rather
  // than from h.
  Ref<SceneObject> keep(h);
  deliver_to(*h, object, kind, e);
  return keep.get();
}

}  // namespace ui
}  // namespace host
