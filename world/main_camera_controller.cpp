/*
 * Keeps no copy of its own: map and matrix are read from the controller on each frame, and a
 * missing controller or an empty receiver list skips the hand-over.
 */
#include "world/main_camera_controller.h"

#include "world/projection_receivers.h"

namespace game {

void MainCameraController::on_frame() {
  ShadowRenderController* c = ShadowController.get();
  if (!c || ShadowReceivers.empty()) return;
  set_projection_on_receivers(ShadowReceivers, c->ShadowMap(), c->LightViewProjMatrix());
}

HOST_REGISTER(MainCameraController, host::Component) {
  t.field("ShadowController", &MainCameraController::ShadowController, "the light camera whose depth map is handed on");
  t.field("ShadowReceivers", &MainCameraController::ShadowReceivers, "objects whose shared material receives it");
}

}  // namespace game
