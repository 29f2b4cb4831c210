/*
 * Turns the head pose in the world's input into the local pose of the main camera, sets an eye
 * object on either side of it and hands the eye cameras the main camera's per-eye views. The frame
 * begins with the whole chain: find the camera, pose it, find or create the eyes, sync the
 * cameras. The render phase repeats only the sync. Recentring stores a yaw that both pose getters
 * take out again.
 */
#include "host/vr/head.h"

#include <cmath>

#include "host/render/projection.h"
#include "host/vr/pointer.h"

namespace host {

// Only yaw is stored, so pitch and roll still follow the real head. If the head is turned 30
// degrees, later poses are turned by -30 about y, and facing 30 becomes straight ahead.
void VrRuntime::recenter() {
  Quat q = world().input().head_rotation.normalized();
  recenter_yaw_ = std::isfinite(q.w) ? q.euler_angles().y : 0.0f;
  apply();
}

Quat VrRuntime::head_rotation() const {
  return Quat::euler(0, -recenter_yaw_, 0) * world().input().head_rotation.normalized();
}

// Turned by the same yaw as the rotation, so that leaning towards the new straight ahead moves the
// camera forward. One bad component discards the whole position.
Vec3 VrRuntime::head_position() const {
  Vec3 p = world().input().head_position;
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) p = Vec3::zero();
  return Quat::euler(0, -recenter_yaw_, 0) * p;
}

void VrRuntime::bind_camera() {
  SceneObject* cam = camera_.get();
  if (cam && cam->active_in_hierarchy() && cam->compare_tag("MainCamera") && !cam->pending_destroy()) return;
  cam = world().find_with_tag("MainCamera");
  camera_.reset(cam);
  left_.reset();
  right_.reset();
  // Read once per binding, before apply overwrites the local position. Reading it every frame
  // would add the head offset again and again.
  if (cam) base_position_ = cam->transform().local_position();
}

void VrRuntime::apply() {
  if (!head_tracking || world().editor_mode()) return;
  bind_camera();
  SceneObject* cam = camera_.get();
  if (!cam) return;
  Quat q = head_rotation();
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) q = Quat::identity();
  cam->transform().set_local_rotation(q);
  cam->transform().set_local_position(base_position_ + head_position());

  // The default separation of 0.064 puts the eyes at x = -0.032 and 0.032.
  float half = (std::isfinite(stereo_separation) ? stereo_separation : 0.0f) * 0.5f;
  auto eye = [&](Ref<SceneObject>& slot, const char* name, float x) {
    // An eye of that name already under the camera is reused before a new one is made.
    if (!slot) {
      if (Transform* t = cam->transform().find(name))
        slot.reset(&t->object());
      else if (create_eyes)
        slot.reset(&world().create_object(name, cam->transform()));
    }
    if (SceneObject* o = slot.get()) {
      o->transform().set_local_position({x, 0, 0});
      o->transform().set_local_rotation(Quat::identity());
    }
  };
  eye(left_, "LeftEye", -half);
  eye(right_, "RightEye", half);
  sync_cameras();
}

float VrRuntime::separation() const { return std::isfinite(stereo_separation) ? stereo_separation : 0.0f; }

Camera* VrRuntime::left_eye_camera() const { return left_ ? left_->get<Camera>() : nullptr; }
Camera* VrRuntime::right_eye_camera() const { return right_ ? right_->get<Camera>() : nullptr; }

void VrRuntime::render_phase() {
  if (!head_tracking || world().editor_mode()) return;
  sync_cameras();
}

void VrRuntime::sync_cameras() {
  SceneObject* cam = camera_.get();
  if (!cam) return;
  const float sep = separation();
  Camera* main = cam->get<Camera>();
  Mat4 views[2];
  if (main) {
    main->stereo_separation = sep;
    views[0] = main->eye_view_matrix(Eye::Left);
    views[1] = main->eye_view_matrix(Eye::Right);
  } else {
    // Without a main Camera the views come from the object's pose, so eye cameras that the scene
    // supplies still get theirs.
    Mat4 v = world_to_camera(cam->transform().position(), cam->transform().rotation());
    views[0] = eye_view(v, Eye::Left, sep);
    views[1] = eye_view(v, Eye::Right, sep);
  }

  auto eye = [&](const Ref<SceneObject>& slot, Ref<Camera>& added, Eye e) {
    SceneObject* o = slot.get();
    if (!o) return;
    Camera* c = o->get<Camera>();
    if (!c) {
      if (!main || !eye_cameras) return;
      c = o->add<Camera>();
      c->set_enabled(false);
      // Remembered so that the copying below can tell this camera from one the scene supplied,
      // which keeps its own settings.
      added.reset(c);
    }
    c->stereo_target = e == Eye::Left ? StereoTarget::Left : StereoTarget::Right;
    c->stereo_separation = sep;
    // Both eyes as the main camera sees them, also from an eye camera (a
    // mirror seen through one asks for either eye).
    c->set_eye_view_matrix(Eye::Left, views[0]);
    c->set_eye_view_matrix(Eye::Right, views[1]);
    if (!main || added.get() != c) return;
    c->field_of_view = main->field_of_view;
    c->near_clip = main->near_clip;
    c->far_clip = main->far_clip;
    c->clear_mode = main->clear_mode;
    c->background_color = main->background_color;
    c->orthographic = main->orthographic;
    c->orthographic_size = main->orthographic_size;
    c->depth = main->depth;
    c->culling_mask = main->culling_mask;
    c->target_texture = main->target_texture;
    c->rendering_path = main->rendering_path;
    c->set_aspect(main->aspect());
    c->set_projection_matrix(main->projection_matrix());
    c->set_eye_projection_matrix(Eye::Left, main->eye_projection_matrix(Eye::Left));
    c->set_eye_projection_matrix(Eye::Right, main->eye_projection_matrix(Eye::Right));
  };
  eye(left_, added_left_, Eye::Left);
  eye(right_, added_right_, Eye::Right);
}

namespace vr {
VrRuntime& enable(World& world) {
  world.service<PointerInputModule>();
  return world.service<VrRuntime>();
}
void recenter(World& world) { world.service<VrRuntime>().recenter(); }
}  // namespace vr

}  // namespace host
