#pragma once
// Components: the units of game behaviour, attached to scene objects.
#include <string>
#include <string_view>
#include <vector>

#include "host/core/log.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/core/random.h"
#include "host/core/time.h"
#include "host/reflect/registry.h"
#include "host/scene/routine.h"

namespace host {

class World;
class SceneObject;
class Transform;
class Collider;   // host/physics
class Camera;     // host/render
struct Collision;  // host/physics
struct PointerEvent;  // host/vr
class MarkerSink;

class Component : public ObjectBase {
  HOST_TYPE(Component)
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  Log& log() const;
  const Clock& time() const;
  Random& random() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled, on an object active in the hierarchy.
  bool active_and_enabled() const;
  // Its enable step ran and its disable step has not run since: what
  // receives contacts and events (a component being destroyed is disabled
  // first, so it hears nothing more).
  bool live() const { return enable_sent_; }
  bool started() const { return started_; }
  // Whether it is of the registered component class with that id (see
  // TypeRegistry::component_id) or derives from it.
  bool is_kind(int type_id) const {
    if (kinds_)
      for (int k : *kinds_)
        if (k == type_id) return true;
    return false;
  }

  // Look-ups on the owning object (see SceneObject).
  template <class T>
  T* get() const;
  template <class T>
  T* get_in_children(bool include_inactive = false) const;
  template <class T>
  T* get_in_parents(bool include_inactive = false) const;

  // ---- Lifecycle steps; override what the class needs ----
  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void on_start() {}
  virtual void on_step() {}   // fixed physics step
  virtual void on_frame() {}  // once a frame
  virtual void on_destroy() {}

  // Contacts. Volumes are trigger colliders; `other` is the other collider.
  virtual void on_volume_enter(Collider& /*other*/) {}
  virtual void on_volume_stay(Collider& /*other*/) {}
  virtual void on_volume_exit(Collider& /*other*/) {}
  virtual void on_collision_enter(const Collision& /*c*/) {}
  virtual void on_collision_stay(const Collision& /*c*/) {}
  virtual void on_collision_exit(const Collision& /*c*/) {}

  // Rendering: around a camera on this object rendering, and when a renderer
  // on this object is about to be drawn by `camera`.
  virtual void on_before_render(Camera& /*camera*/) {}
  virtual void on_after_render(Camera& /*camera*/) {}
  virtual void on_about_to_draw(Camera& /*camera*/) {}

  // VR pointer events on this object (or bubbled up to it).
  virtual void on_pointer_enter(PointerEvent& /*e*/) {}
  virtual void on_pointer_hover(PointerEvent& /*e*/) {}
  virtual void on_pointer_exit(PointerEvent& /*e*/) {}
  virtual void on_pointer_down(PointerEvent& /*e*/) {}
  virtual void on_pointer_up(PointerEvent& /*e*/) {}
  virtual void on_pointer_click(PointerEvent& /*e*/) {}
  virtual void on_submit(PointerEvent& /*e*/) {}
  // Whether this component handles that pointer event kind (for bubbling).
  virtual bool handles_pointer() const { return false; }

  // Animator inverse-kinematics pass of a layer.
  virtual void on_animator_ik(int /*layer*/) {}
  // Editor: draw handle markers.
  virtual void on_draw_markers(MarkerSink& /*sink*/) {}

  // ---- Routines ----
  RoutineId start_routine(Routine r, std::string name = {});
  void stop_routine(RoutineId id);
  void stop_routine(std::string_view name);
  void stop_all_routines();

  // ---- Calls by name ----
  // Calls this component's operation `op`; an unknown name logs one line.
  bool call(std::string_view op, const Arg& arg = {});

 private:
  friend class World;
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enable_sent_ = false;  // on_enable delivered, on_disable not yet
  bool destroyed_ = false;
  int order_index_ = -1;
  const std::vector<int>* kinds_ = nullptr;  // set when attached
};

// Records the markers that components draw while edited.
class MarkerSink {
 public:
  enum class Kind { Cube, WireCube, Line };
  struct Marker {
    Vec3 position;  // a cube's centre, a line's start
    Vec3 size;      // a cube's size; a line's end
    Color color;
    std::string label;
    const Component* owner = nullptr;
    Kind kind = Kind::Cube;
  };
  void cube(Vec3 position, Vec3 size, Color color = Color::white(), std::string label = {}) {
    markers.push_back({position, size, color, std::move(label), current, Kind::Cube});
  }
  void wire_cube(Vec3 position, Vec3 size, Color color = Color::white(), std::string label = {}) {
    markers.push_back({position, size, color, std::move(label), current, Kind::WireCube});
  }
  void line(Vec3 from, Vec3 to, Color color = Color::white(), std::string label = {}) {
    markers.push_back({from, to, color, std::move(label), current, Kind::Line});
  }
  std::vector<Marker> markers;
  const Component* current = nullptr;
};

}  // namespace host
