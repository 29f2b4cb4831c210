#pragma once
// The head-mounted viewer: the head pose (world input) drives the main
// camera (the active object tagged "MainCamera") and its two eye objects.
//
// Cameras: the main camera's Camera (when it has one) takes the runtime's
// stereo separation, so its per-eye views sit on the eye objects. Each eye
// then carries a Camera too (added when missing, switched off, since the
// main camera already renders both eyes): it serves its eye, its per-eye
// view matrices are the main camera's, and one the runtime added copies the
// main camera's view settings. The cameras are brought up to date at the
// start of the frame and again just before the cameras render, so that a
// rig moved during the frame is seen where it ends up.
#include "host/render/camera.h"
#include "host/scene/world.h"

namespace host {

class VrRuntime : public WorldService {
 public:
  explicit VrRuntime(World& w) : WorldService(w) {}
  int order() const override { return -50; }

  float stereo_separation = 0.064f;  // metres between the eyes
  bool head_tracking = true;         // off: the camera is left alone
  bool create_eyes = true;           // make the eye objects when missing
  bool eye_cameras = true;           // give the eyes cameras when the main camera has one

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
  Camera* left_eye_camera() const;
  Camera* right_eye_camera() const;

  // Drives the camera from the current input (runs at the start of every
  // frame; call it to apply a pose change at once).
  void apply();

  void on_frame_begin() override { apply(); }
  void render_phase() override;

 private:
  void bind_camera();
  // Brings the main and eye cameras in line with the rig as it is now.
  void sync_cameras();
  float separation() const;
  float recenter_yaw_ = 0;
  Ref<SceneObject> camera_;
  Vec3 base_position_;  // the camera's local position in the scene; the head moves from there
  Ref<SceneObject> left_, right_;
  Ref<Camera> added_left_, added_right_;  // eye cameras the runtime made
};

namespace vr {
// The VR runtime and the pointer input module of a world (made on first use).
VrRuntime& enable(World& world);
// Recentres the view of that world.
void recenter(World& world);
}  // namespace vr

}  // namespace host
