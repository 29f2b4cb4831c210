#pragma once
// A wedge: a prism of triangular cross-section with its ridge along z at the
// bottom and a flat top, built from `Size` and the face UV settings at scene
// start and every frame.
#include <memory>
#include <vector>

#include "host/core/math.h"
#include "host/physics/collider.h"
#include "host/render/mesh.h"
#include "host/render/renderer.h"
#include "host/scene/component.h"
#include "level_geometry/box_geometry.h"

namespace game {

class FiveSidedShape : public host::Component, public FaceUVSettings {
  HOST_TYPE(FiveSidedShape)
 public:
  host::Vec3 Size{1, 1, 1};
  // (the 18 face UV settings come from FaceUVSettings; the bottom ones have
  // no face here)
  host::Ref<host::MeshRenderer> Renderer;
  host::Ref<host::MeshHolder> filter;
  host::Ref<host::MeshCollider> collider;
  std::shared_ptr<host::Mesh> mesh;

  void on_start() override { build(); }
  void on_frame() override { build(); }
  static host::Vec2 Rotate(host::Vec2 input, float angle) { return game::Rotate(input, angle); }

  // The wedge's 18 vertices, normals and UVs and its 24 triangle indices.
  static BoxMeshData wedge(host::Vec3 size, const FaceUVSettings& uv);

 private:
  void build();
};

}  // namespace game
