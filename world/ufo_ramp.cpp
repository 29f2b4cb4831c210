/*
 * Switches the ramp's renderer and mesh collider together, so that the ramp can neither be seen
 * nor touched while it is off.
 */
#include "world/ufo_ramp.h"

#include "host/scene/scene_object.h"

namespace game {

void ufo_ramp::on_start() {
  meshrenderer.reset(get<host::Renderer>());
  meshcollider.reset(get<host::MeshCollider>());
}

// A missing part is skipped, so the other one still switches.
void ufo_ramp::set(bool on) {
  if (meshrenderer) meshrenderer->set_enabled(on);
  if (meshcollider) meshcollider->set_enabled(on);
}

HOST_REGISTER(ufo_ramp, host::Component) {
  t.field("meshrenderer", &ufo_ramp::meshrenderer, "the ramp's renderer, taken at scene start");
  t.field("meshcollider", &ufo_ramp::meshcollider, "the ramp's mesh collider, taken at scene start");
  t.field("startdisabled", &ufo_ramp::startdisabled);
  t.op("Enable", &ufo_ramp::Enable);
  t.op("Disable", &ufo_ramp::Disable);
}

}  // namespace game
