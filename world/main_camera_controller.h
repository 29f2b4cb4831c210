#pragma once
// Hands the light camera's depth texture and view-projection to the shared
// materials of its receivers every frame, as "_ShadowMap" and
// "_LightViewProj".
#include <vector>

#include "host/scene/component.h"
#include "world/shadow_render_controller.h"

namespace game {

class MainCameraController : public host::Component {
  HOST_TYPE(MainCameraController)
 public:
  host::Ref<ShadowRenderController> ShadowController;
  std::vector<host::Ref<host::SceneObject>> ShadowReceivers;

  void on_frame() override;
};

}  // namespace game
