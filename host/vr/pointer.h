#pragma once
// The VR pointer: a pointer component casts a ray each frame (from the main
// camera), and the pointer input module turns what it hits and the trigger
// into pointer events on scene objects and user-interface controls.
#include <functional>
#include <optional>

#include "host/scene/world.h"
#include "host/ui/event.h"

namespace host {

// Base of pointers. Game code may derive its own pointer and make it the
// module's current one; the operations marked overridable are the ones
// meant for that, everything else is the base's behaviour.
class PointerBase : public Component {
  HOST_TYPE(PointerBase)
 public:
  float max_distance = 20;  // metres the ray reaches

  // ---- Overridable ----
  virtual float max_pointer_distance() const { return max_distance; }
  // The ray hit an object that it did not hit the frame before.
  virtual void pointer_enter(const PointerHit& /*hit*/, bool /*interactive*/) {}
  // The ray still hits the same object.
  virtual void pointer_hover(const PointerHit& /*hit*/, bool /*interactive*/) {}
  // The ray left `previous` (null when that object is gone).
  virtual void pointer_exit(SceneObject* /*previous*/) {}
  virtual void pointer_click_down() {}
  virtual void pointer_click_up() {}
  // Tolerances of the ray in metres: on entering, and on leaving an object
  // when exit_radius_for_raycast() is set.
  virtual void pointer_radius(float& enter_radius, float& exit_radius) const {
    enter_radius = 0;
    exit_radius = 0;
  }
  virtual bool exit_radius_for_raycast() const { return use_exit_radius_; }
  virtual void set_exit_radius_for_raycast(bool on) { use_exit_radius_ = on; }

  // ---- Base behaviour ----
  // The main camera's transform (tag "MainCamera"), or this object's when
  // there is none: the ray starts there and runs along its forward. The
  // camera is looked for again when the world's layout changed
  // (World::layout_version) or it lost its tag.
  Transform& pointer_transform() const;
  Ray pointer_ray() const;
  Vec3 max_end_point() const;
  // The trigger (the viewer's single button; touch is the same button).
  bool trigger_held() const;
  bool trigger_down() const;  // went down this frame
  bool trigger_up() const;    // went up this frame
  bool touch_held() const { return trigger_held(); }
  bool touch_down() const { return trigger_down(); }
  bool touch_up() const { return trigger_up(); }
  bool is_available() const { return active_and_enabled(); }
  // Distance along the ray of what it hit last, or the maximum distance.
  float camera_ray_distance() const;

  // When the module has no current pointer, this becomes it.
  void on_enable() override;
  void on_start() override;
  // A pointer switched off stops being the current one.
  void on_disable() override;

 private:
  bool use_exit_radius_ = false;
  // The main camera found, kept while the world's layout stays the same.
  mutable Ref<SceneObject> camera_;
  mutable uint64_t camera_layout_ = ~uint64_t{0};
};

class PointerInputModule : public WorldService {
 public:
  // Ray against world objects (colliders). Returns the nearest hit within
  // max_distance; `radius` is the pointer's tolerance.
  using WorldRaycast = std::function<std::optional<PointerHit>(const Ray& ray, float max_distance, float radius)>;

  explicit PointerInputModule(World& w);
  int order() const override { return 0; }

  PointerBase* pointer() const { return pointer_.get(); }
  // Null leaves the module without a pointer. A pointer that becomes current
  // sees the object under the ray as entered on its first frame.
  void set_pointer(PointerBase* p) { pointer_.reset(p); }

  void set_world_raycast(WorldRaycast fn) { world_raycast_ = std::move(fn); }
  bool raycast_ui = true;

  // This frame's results.
  const PointerHit& hit() const { return hit_; }
  SceneObject* hovered() const { return hovered_.get(); }
  SceneObject* pressed() const { return pressed_.get(); }
  bool trigger_down() const { return down_; }
  bool trigger_up() const { return up_; }
  bool trigger_held() const { return held_; }

  // Whether the pointer treats an object as interactive: something up its
  // parents takes clicks or pointer-downs (and, for controls, is interactable).
  static bool interactive(SceneObject& o);

  void pointer_phase() override;

 private:
  PointerHit cast(PointerBase& p, const Ray& ray);
  PointerEvent event_for(PointerBase& p) const;
  void lose_pointer();
  void release(PointerBase* p, SceneObject* over);

  Ref<PointerBase> pointer_;
  Ref<PointerBase> last_pointer_;
  WorldRaycast world_raycast_;
  PointerHit hit_;
  bool hovering_ = false;           // hovered_ was set (it may be gone since)
  Ref<SceneObject> hovered_;        // raw object under the ray
  Ref<SceneObject> enter_handler_;  // object that got the last enter
  Ref<SceneObject> press_raw_;      // raw object at the pointer-down
  Ref<SceneObject> pressed_;        // object that took the pointer-down
  Ref<SceneObject> click_handler_;  // object that would take the click
  bool pressing_ = false;
  bool held_ = false, prev_held_ = false, down_ = false, up_ = false;
};

}  // namespace host
