#pragma once
// Pointer events and their delivery to scene objects.
//
// An event goes to one object: every enabled component there that handles
// pointer events receives it. "Up the parents" delivery starts at an object
// and stops at the first object, going toward the root, that has such a
// handler.
#include <string>

#include "host/core/math.h"
#include "host/core/object.h"

namespace host {

class World;
class SceneObject;
class Component;

enum class PointerKind { Enter, Hover, Exit, Down, Up, Click, Submit, Drag };
const char* to_string(PointerKind k);

// What a pointer ray hit.
struct PointerHit {
  Ref<SceneObject> object;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  bool on_ui = false;  // a user-interface element, not a collider
  explicit operator bool() const { return static_cast<bool>(object); }
};

struct PointerEvent {
  PointerKind kind = PointerKind::Click;
  int button = 0;                // 0 is the primary (left) button
  PointerHit hit;                // the pointer's hit when the event came from the pointer
  Ref<SceneObject> target;       // where delivery started
  Ref<SceneObject> handler;      // the object whose components received it
  Ref<SceneObject> press_target; // the object that took the last pointer-down
  Ref<Component> pointer;        // the pointer (a PointerBase) that made it, when one did
  float time = 0;                // real time when made
  bool used = false;             // a handler may mark it used
};

namespace ui {

// Components that handle only some pointer kinds derive from this as well;
// others that answer handles_pointer() handle every kind.
class PointerKinds {
 public:
  virtual ~PointerKinds() = default;
  virtual bool handles(PointerKind kind) const = 0;
};

// Components that follow the pointer while it is held down on them.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void on_pointer_drag(PointerEvent& e) = 0;
};

// Whether an enabled component on an active object handles this kind.
bool handles(const Component& c, PointerKind kind);
// A fresh primary-button event stamped with the world's real time.
PointerEvent make_pointer_event(World& world);

// Delivers to the object itself. Returns whether some component took it.
bool execute_event(SceneObject& object, PointerKind kind, PointerEvent& e);
// Delivers to the first object from `object` toward the root that handles
// the kind. Returns that object, or null when none does.
SceneObject* execute_event_up(SceneObject& object, PointerKind kind, PointerEvent& e);
// The object execute_event_up would deliver to, without delivering.
SceneObject* find_handler_up(SceneObject& object, PointerKind kind);

}  // namespace ui
}  // namespace host
