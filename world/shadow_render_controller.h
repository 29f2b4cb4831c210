#pragma once
// A light-space camera: before each of its renders it takes a fresh 512x512
// depth texture from the temporary pool as its target and keeps the light's
// view-projection, for MainCameraController to hand to receiver materials.
// At start it moves under its light and draws everything with
// "Custom/DepthShader".
//
// The view matrix is laid out as the receivers' shaders read it: rows 0 to 2
// are the camera's right, up and forward axes, row 3 the translation
// (-dot(r, c), -dot(u, c), -dot(f, c), 1); the stored matrix is V x P.
#include <memory>

#include "host/render/camera.h"
#include "host/render/effects.h"
#include "host/render/material.h"
#include "host/render/texture.h"
#include "host/scene/component.h"

namespace game {

class ShadowRenderController : public host::Component {
  HOST_TYPE(ShadowRenderController)
 public:
  static constexpr int kMapSize = 512;
  static constexpr const char* kDepthShader = "Custom/DepthShader";

  host::Ref<host::Light> LightSource;
  std::shared_ptr<host::RenderTexture> _internalShadowMap;
  host::Mat4 _internalLightViewProjMatrix;
  std::shared_ptr<host::Shader> depthShader;

  const std::shared_ptr<host::RenderTexture>& ShadowMap() const { return _internalShadowMap; }
  void set_ShadowMap(std::shared_ptr<host::RenderTexture> t) { _internalShadowMap = std::move(t); }
  const host::Mat4& LightViewProjMatrix() const { return _internalLightViewProjMatrix; }
  void set_LightViewProjMatrix(const host::Mat4& m) { _internalLightViewProjMatrix = m; }

  // The rows-as-axes view of a camera at `c` with world axes r, u, f.
  static host::Mat4 light_view(host::Vec3 r, host::Vec3 u, host::Vec3 f, host::Vec3 c);
  static host::Vec4 Vec3ToVec4(host::Vec3 v, float w) { return {v.x, v.y, v.z, w}; }

  void on_start() override;
  void on_before_render(host::Camera& camera) override;
};

}  // namespace game
