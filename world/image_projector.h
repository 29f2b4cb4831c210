#pragma once
// Projects a fixed image onto its receivers: every frame it hands
// `ProjectionTexture`, its camera's view-projection (aspect always 1) and
// `Angle` to each receiver's shared material as "_ShadowMap",
// "_LightViewProj" and "_Angle". The view's rotation block has the axes as
// columns (the transpose of the light camera's) and row 3
// (dot(r, -c), dot(u, -c), dot(f, -c), 1).
#include <memory>
#include <vector>

#include "host/render/texture.h"
#include "host/scene/component.h"

namespace game {

class ImageProjector : public host::Component {
  HOST_TYPE(ImageProjector)
 public:
  std::shared_ptr<host::Texture> ProjectionTexture;
  std::vector<host::Ref<host::SceneObject>> ProjectionReceivers;
  float Angle = 0;
  float projectiondistance = 100;  // length of the editor marker only

  static host::Vec4 Vec3ToVec4(host::Vec3 v, float w) { return {v.x, v.y, v.z, w}; }
  // The projection matrix handed to the receivers (identity without a camera).
  host::Mat4 projection_matrix() const;

  void on_frame() override;
  void on_draw_markers(host::MarkerSink& sink) override;
};

}  // namespace game
