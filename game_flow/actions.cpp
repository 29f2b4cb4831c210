/*
 * Recolours the object's material or launches its rigid body, through operations registered by
 * name. The four colour operations funnel through colour(), which does nothing when the renderer
 * or its material is missing.
 */
#include "game_flow/actions.h"

#include "host/physics/rigidbody.h"
#include "host/render/renderer.h"
#include "host/scene/scene_object.h"

namespace game {

void Actions::colour(host::Color c) {
  auto* r = get<host::Renderer>();
  if (!r) return;
  if (auto m = r->material()) m->set_color(c);
}

void Actions::changeRenderGreen() { colour({0, 1, 0, 1}); }
void Actions::changeRenderRed() { colour({1, 0, 0, 1}); }
void Actions::changeRenderGray() { colour({0.5f, 0.5f, 0.5f, 1}); }
void Actions::changeRenderYellow() { colour({1, 235.0f / 255, 4.0f / 255, 1}); }

void Actions::verticalVelocity() {
  // Replaces the whole velocity, so sideways motion stops too and repeated calls do not add up
  // beyond 5.
  if (auto* body = get<host::Rigidbody>()) body->set_velocity({0, 5, 0});
}

HOST_REGISTER(Actions, host::Component) {
  t.op("changeRenderGreen", &Actions::changeRenderGreen);
  t.op("changeRenderRed", &Actions::changeRenderRed);
  t.op("changeRenderGray", &Actions::changeRenderGray);
  t.op("changeRenderYellow", &Actions::changeRenderYellow);
  t.op("verticalVelocity", &Actions::verticalVelocity);
}

}  // namespace game
