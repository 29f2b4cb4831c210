#pragma once
// The head-mounted viewer: the head pose (world input) drives the main
// camera (the active object tagged "MainCamera") and its two eye objects.
#include "host/scene/world.h"

namespace host {

class VrRuntime : public WorldService {
 public:
  explicit VrRuntime(World& w) : WorldService(w) {}
  int order() const override { return -50; }

  float stereo_separation = 0.064f;  // metres between the eyes
  bool head_tracking = true;         // off: the camera is left alone
  bool create_eyes = true;           // make the eye objects when missing

  // Takes the head's current yaw as straight ahead.
  void recenter();
  // Degrees of yaw that recentring removes from the head pose.
  float recenter_yaw() const { return recenter_yaw_; }

  // The head pose after recentring, relative to the camera's parent.
  Quat head_rotation() const;
  Vec3 head_position() const;

  SceneObject* main_camera() const { return camera_.get(); }
  SceneObject* left_eye() const { return left_.get(); }
  SceneObject* right_eye() const { return right_.get(); }

  // Drives the camera from the current input (runs at the start of every
  // frame; call it to apply a pose change at once).
  void apply();

  void on_frame_begin() override { apply(); }

 private:
  void bind_camera();
  float recenter_yaw_ = 0;
  Ref<SceneObject> camera_;
  Vec3 base_position_;  // the camera's local position in the scene; the head moves from there
  Ref<SceneObject> left_, right_;
};

namespace vr {
// The VR runtime and the pointer input module of a world (made on first use).
VrRuntime& enable(World& world);
// Recentres the view of that world.
void recenter(World& world);
}  // namespace vr

}  // namespace host
