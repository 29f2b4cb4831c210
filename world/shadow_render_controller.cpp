/*
 * Holds a camera at a light's pose and, before each render of that camera, gives it a new pooled
 * target and stores the matching view-projection. `on_start` sets the pose, and `on_before_render`
 * reads it back as axes and position, so the map and the matrix describe the same view.
 */
#include "world/shadow_render_controller.h"

#include "host/render/render_world.h"
#include "host/scene/world.h"

namespace game {

host::Mat4 ShadowRenderController::light_view(host::Vec3 r, host::Vec3 u, host::Vec3 f, host::Vec3 c) {
  host::Mat4 v = host::Mat4::identity();
  v.set_row(0, Vec3ToVec4(r, 0));
  v.set_row(1, Vec3ToVec4(u, 0));
  v.set_row(2, Vec3ToVec4(f, 0));
  // With unrotated axes and c = (0, 0, -10) this row is (0, 0, 10, 1).
  v.set_row(3, {-dot(r, c), -dot(u, c), -dot(f, c), 1});
  return v;
}

void ShadowRenderController::on_start() {
  host::Light* light = LightSource.get();
  if (!light) return;
  // The game's own depth shader: with no GPU a shader is its name, so the
  // game makes it known rather than shipping a file for it.
  depthShader = host::Shader::add(kDepthShader);
  transform().set_parent(&light->transform(), false);
  transform().set_local_position(host::Vec3::zero());
  // With no offset or turn of its own, this transform's axes and position are the light's.
  transform().set_local_rotation(host::Quat::identity());
  if (host::Camera* cam = get<host::Camera>(); cam) cam->set_replacement_shader(depthShader);
}

void ShadowRenderController::on_before_render(host::Camera& camera) {
  // Renders by other objects' cameras leave the map and matrix as they are.
  if (&camera.object() != &object()) return;
  host::RenderWorld& rw = world().service<host::RenderWorld>();
  // The last map is given back only now, so `ShadowMap()` keeps it between renders.
  if (_internalShadowMap) {
    rw.release_temporary(_internalShadowMap);
    _internalShadowMap.reset();
  }
  _internalShadowMap = rw.get_temporary(kMapSize, kMapSize, 16, host::TextureFormat::ARGB32);
  camera.target_texture = _internalShadowMap;
  camera.background_color = host::Color::black();
  const host::Mat4 p = host::safe_perspective(camera.field_of_view, camera.aspect(), camera.near_clip, camera.far_clip);
  const host::Transform& t = transform();
  _internalLightViewProjMatrix = light_view(t.right(), t.up(), t.forward(), t.position()) * p;
}

HOST_REGISTER(ShadowRenderController, host::Component) {
  t.field("LightSource", &ShadowRenderController::LightSource, "the light whose view is rendered");
}

}  // namespace game
