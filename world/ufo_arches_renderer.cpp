#include "world/ufo_arches_renderer.h"

namespace game {

void ufo_arches_renderer::use(const std::shared_ptr<host::Material>& m) {
  if (Renderer) Renderer->set_shared_materials({m});
}
void ufo_arches_renderer::setHUDMaterial() { use(hudmaterial); }
void ufo_arches_renderer::setHUDRow2HighlightedMaterial() { use(hudrow2highlightedmaterial); }
void ufo_arches_renderer::setHUDRow3HighlightedMaterial() { use(hudrow3highlightedmaterial); }

HOST_REGISTER(ufo_arches_renderer, ufo_part_renderer) {
  t.field<host::Ref<host::SkinnedMeshRenderer>>("Renderer", &ufo_arches_renderer::Renderer, "the arches' renderer");
  t.field<host::Ref<host::Collider>>("Collider", &ufo_arches_renderer::Collider, "the arches' mesh collider");
  t.field("hudmaterial", &ufo_arches_renderer::hudmaterial, "display material");
  t.field("hudrow2highlightedmaterial", &ufo_arches_renderer::hudrow2highlightedmaterial, "row 2 pressed");
  t.field("hudrow3highlightedmaterial", &ufo_arches_renderer::hudrow3highlightedmaterial, "row 3 pressed");
  t.op("setHUDMaterial", &ufo_arches_renderer::setHUDMaterial);
  t.op("setHUDRow2HighlightedMaterial", &ufo_arches_renderer::setHUDRow2HighlightedMaterial);
  t.op("setHUDRow3HighlightedMaterial", &ufo_arches_renderer::setHUDRow3HighlightedMaterial);
}

}  // namespace game
