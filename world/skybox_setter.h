#pragma once
// Builds six-sided sky materials from six textures and puts one on the main
// camera's own sky.
#include <memory>
#include <vector>

#include "host/render/material.h"
#include "host/render/texture.h"
#include "host/scene/component.h"
#include "world/skybox_manifest.h"

namespace game {

class SkyboxSetter : public host::Component {
  HOST_TYPE(SkyboxSetter)
 public:
  static constexpr float kRotation = 55;  // degrees about the vertical axis
  // Material property of each face, in manifest order.
  static constexpr const char* kFaceProperty[6] = {"_FrontTex", "_BackTex", "_LeftTex",
                                                   "_RightTex", "_UpTex",   "_DownTex"};

  std::vector<std::shared_ptr<host::Texture>> textures;  // front, back, left, right, up, down

  // A new material every call (a playing sky sequence builds one a step).
  static std::shared_ptr<host::Material> CreateSkyboxMaterial(const SkyboxManifest& manifest);
  // The main camera's object gets a sky component if it has none; null
  // leaves it unchanged.
  void SetSkybox(std::shared_ptr<host::Material> material);

  // Builds the material (applied nowhere) and switches itself off.
  void on_enable() override;
};

}  // namespace game
