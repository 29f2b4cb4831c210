#include "host/vr/head.h"

#include <cmath>

#include "host/vr/pointer.h"

namespace host {

void VrRuntime::recenter() {
  Quat q = world().input().head_rotation.normalized();
  recenter_yaw_ = std::isfinite(q.w) ? q.euler_angles().y : 0.0f;
  apply();
}

Quat VrRuntime::head_rotation() const {
  return Quat::euler(0, -recenter_yaw_, 0) * world().input().head_rotation.normalized();
}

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

  float half = (std::isfinite(stereo_separation) ? stereo_separation : 0.0f) * 0.5f;
  auto eye = [&](Ref<SceneObject>& slot, const char* name, float x) {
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
}

namespace vr {
VrRuntime& enable(World& world) {
  world.service<PointerInputModule>();
  return world.service<VrRuntime>();
}
void recenter(World& world) { world.service<VrRuntime>().recenter(); }
}  // namespace vr

}  // namespace host
