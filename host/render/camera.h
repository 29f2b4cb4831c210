#pragma once
// Cameras. Every enabled camera on an active object renders once a frame in
// the render phase, in depth order; code can also render one at any time.
// There is no GPU: a render clears the target to the clear colour, runs the
// render callbacks, and records what was drawn (see RenderWorld).
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "host/render/material.h"
#include "host/render/projection.h"
#include "host/render/texture.h"
#include "host/scene/component.h"

namespace host {

class World;

enum class ClearMode { Skybox, SolidColor, Depth, Nothing };
enum class RenderPath { Default, Forward, Deferred, VertexLit };
// Which eyes of a head-mounted display a camera serves.
enum class StereoTarget { Both, Left, Right, None };

class Camera : public Component {
  HOST_TYPE(Camera)
 public:
  float field_of_view = 60.0f;  // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000.0f;
  ClearMode clear_mode = ClearMode::Skybox;
  Color background_color{0.19f, 0.3f, 0.47f, 0.0f};
  bool orthographic = false;
  float orthographic_size = 5.0f;  // half height
  float depth = 0;                 // lower renders first
  int culling_mask = -1;           // layers drawn
  std::shared_ptr<RenderTexture> target_texture;  // null: the screen
  RenderPath rendering_path = RenderPath::Default;
  StereoTarget stereo_target = StereoTarget::Both;
  float stereo_separation = 0.064f;  // distance between the eyes

  // The main camera: the first enabled camera on an active object tagged
  // "MainCamera"; null when none.
  static Camera* main(World& w);
  // The camera rendering right now (the innermost one while renders nest);
  // null outside a render.
  static Camera* current(World& w);
  // The eye of the render under way, when it renders one eye.
  static std::optional<Eye> current_eye(World& w);

  // Width over height: set, or the target's (the screen's without a target).
  float aspect() const;
  void set_aspect(float a) { aspect_ = a; }
  void reset_aspect() { aspect_.reset(); }
  // The size of what it renders into.
  int pixel_width() const;
  int pixel_height() const;

  // ---- Matrices. Each is computed from the camera's settings and pose
  // until set; reset returns to the computed one. ----
  Mat4 world_to_camera_matrix() const;
  void set_world_to_camera_matrix(const Mat4& m) { view_ = m; }
  void reset_world_to_camera_matrix() { view_.reset(); }
  Mat4 projection_matrix() const;
  void set_projection_matrix(const Mat4& m) { projection_ = m; }
  void reset_projection_matrix() { projection_.reset(); }
  // The projection with its near plane replaced by a camera-space plane.
  Mat4 oblique_projection(Vec4 clip_plane) const;

  // Per eye: the view is the world-to-camera matrix moved half the stereo
  // separation to that side, the projection the camera's, until set.
  Mat4 eye_view_matrix(Eye e) const;
  void set_eye_view_matrix(Eye e, const Mat4& m) { eye_view_[index(e)] = m; }
  void reset_eye_view_matrices() { eye_view_ = {}; }
  Mat4 eye_projection_matrix(Eye e) const;
  void set_eye_projection_matrix(Eye e, const Mat4& m) { eye_projection_[index(e)] = m; }
  void reset_eye_projection_matrices() { eye_projection_ = {}; }

  // Viewport (0..1 from the bottom left, z = distance along the view) and back.
  Vec3 world_to_viewport_point(Vec3 p) const;
  Ray viewport_point_to_ray(Vec2 viewport) const;

  // ---- Replacement shader: every renderer it draws uses this shader. ----
  void set_replacement_shader(std::shared_ptr<Shader> s, std::string tag = {});
  void reset_replacement_shader();
  const std::shared_ptr<Shader>& replacement_shader() const { return replacement_; }
  const std::string& replacement_tag() const { return replacement_tag_; }

  // ---- Rendering now, whether or not the camera is enabled. ----
  void render();
  void render_eye(Eye e);

  // The matrices a render uses: for one eye, or the camera's own.
  Mat4 view_for(std::optional<Eye> e) const { return e ? eye_view_matrix(*e) : world_to_camera_matrix(); }
  Mat4 projection_for(std::optional<Eye> e) const { return e ? eye_projection_matrix(*e) : projection_matrix(); }

  void on_create() override;
  void on_enable() override;

 private:
  static size_t index(Eye e) { return e == Eye::Left ? 0 : 1; }
  std::optional<float> aspect_;
  std::optional<Mat4> view_, projection_;
  std::array<std::optional<Mat4>, 2> eye_view_, eye_projection_;
  std::shared_ptr<Shader> replacement_;
  std::string replacement_tag_;
};

}  // namespace host
