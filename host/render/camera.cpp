/*
 * Registers the camera's stored fields and computes its size, matrices and viewport conversions.
 * An eye without a matrix of its own falls back to the camera's view or projection, and the
 * viewport conversions use those same two, so a matrix set by code carries through. Rendering, and
 * knowing the current camera and eye, is left to the world's RenderWorld service.
 */
#include "host/render/camera.h"

#include <cmath>

#include "host/render/render_world.h"
#include "host/scene/world.h"

namespace host {

// Aspect and matrix overrides and the replacement shader are not listed, so they are not stored.
// Enums are saved as integers: reordering ClearMode would change the meaning of stored scenes.
HOST_REGISTER(Camera, Component) {
  t.field("field_of_view", &Camera::field_of_view, "vertical field of view, degrees");
  t.field("near_clip", &Camera::near_clip, "nearest distance drawn");
  t.field("far_clip", &Camera::far_clip, "farthest distance drawn");
  t.field("clear_mode", &Camera::clear_mode, "0 sky, 1 solid colour, 2 depth only, 3 nothing");
  t.field("background_color", &Camera::background_color, "colour the target is cleared to");
  t.field("orthographic", &Camera::orthographic, "parallel projection");
  t.field("orthographic_size", &Camera::orthographic_size, "half height of the orthographic view");
  t.field("depth", &Camera::depth, "cameras of lower depth render first");
  t.field("culling_mask", &Camera::culling_mask, "layers drawn");
  t.field("target_texture", &Camera::target_texture, "render texture drawn into; none for the screen");
  t.field("rendering_path", &Camera::rendering_path);
  t.field("stereo_target", &Camera::stereo_target, "0 both eyes, 1 left, 2 right, 3 none");
  t.field("stereo_separation", &Camera::stereo_separation, "distance between the eyes");
}

Camera* Camera::main(World& w) {
  // The first match in the order of find_components wins; depth plays no part.
  for (Camera* c : w.find_components<Camera>())
    if (c->active_and_enabled() && c->object().compare_tag("MainCamera")) return c;
  return nullptr;
}

Camera* Camera::current(World& w) {
  RenderWorld* r = w.find_service<RenderWorld>();
  return r ? r->current_camera() : nullptr;
}

std::optional<Eye> Camera::current_eye(World& w) {
  RenderWorld* r = w.find_service<RenderWorld>();
  return r ? r->current_eye() : std::nullopt;
}

void Camera::on_create() { world().service<RenderWorld>(); }
void Camera::on_enable() { world().service<RenderWorld>(); }

int Camera::pixel_width() const {
  if (target_texture) return target_texture->width();
  return world().service<RenderWorld>().screen_width();
}

int Camera::pixel_height() const {
  if (target_texture) return target_texture->height();
  return world().service<RenderWorld>().screen_height();
}

float Camera::aspect() const {
  if (aspect_) return *aspect_;
  int h = pixel_height();
  // The casts keep the fraction: 1920 by 1080 gives about 1.78, not 1. A target without height
  // gives 1 rather than a division by zero.
  return h > 0 ? static_cast<float>(pixel_width()) / static_cast<float>(h) : 1.0f;
}

Mat4 Camera::world_to_camera_matrix() const {
  if (view_) return *view_;
  return world_to_camera(transform().position(), transform().rotation());
}

Mat4 Camera::projection_matrix() const {
  if (projection_) return *projection_;
  if (orthographic) return safe_orthographic(orthographic_size, aspect(), near_clip, far_clip);
  return safe_perspective(field_of_view, aspect(), near_clip, far_clip);
}

Mat4 Camera::oblique_projection(Vec4 clip_plane) const { return host::oblique_projection(projection_matrix(), clip_plane); }

Mat4 Camera::eye_view_matrix(Eye e) const {
  if (const auto& m = eye_view_[index(e)]) return *m;
  // Starts from the camera's view even when that was set by code, so both eyes follow it.
  return eye_view(world_to_camera_matrix(), e, stereo_separation);
}

Mat4 Camera::eye_projection_matrix(Eye e) const {
  if (const auto& m = eye_projection_[index(e)]) return *m;
  return projection_matrix();
}

Vec3 Camera::world_to_viewport_point(Vec3 p) const {
  Vec3 view = world_to_camera_matrix().multiply_point3x4(p);
  Vec4 clip = projection_matrix() * Vec4{view.x, view.y, view.z, 1};
  float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1.0f;
  // Maps -1..1 to 0..1: x / w of -0.5 gives 0.25. View space looks along negative z, so a point
  // behind the camera gets a negative depth.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Ray Camera::viewport_point_to_ray(Vec2 v) const {
  Mat4 inv = (projection_matrix() * world_to_camera_matrix()).inverse();
  float x = v.x * 2 - 1, y = v.y * 2 - 1;
  // Unprojects the point at both depth ends, -1 and 1; the ray therefore starts on the near plane,
  // not at the camera's position.
  Vec3 a = inv.multiply_point({x, y, -1});
  Vec3 b = inv.multiply_point({x, y, 1});
  Vec3 d = (b - a).normalized();
  // A zero direction, as when both points coincide, would make the ray useless.
  if (d.sqr_length() == 0) d = transform().forward();
  return {a, d};
}

void Camera::set_replacement_shader(std::shared_ptr<Shader> s, std::string tag) {
  // Shader and tag are replaced together, so leaving out the tag clears an earlier one.
  replacement_ = std::move(s);
  replacement_tag_ = std::move(tag);
}

void Camera::reset_replacement_shader() {
  replacement_.reset();
  replacement_tag_.clear();
}

void Camera::render() { world().service<RenderWorld>().render(*this); }
void Camera::render_eye(Eye e) { world().service<RenderWorld>().render(*this, e); }

}  // namespace host
