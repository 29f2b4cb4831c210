/*
 * Registers the arches with the host: the inherited renderer and collider, the materials and the
 * operations that swap them.
 */
#include "world/ufo_arches_renderer.h"

namespace game {

HOST_REGISTER(ufo_arches_renderer, ufo_part_renderer) {
  using A = ufo_arches_renderer;
  // The field type is spelled out because Renderer and Collider belong to the base class, so
  // &A::Renderer is a pointer to a member of ufo_part_renderer, not of A.
  t.field<host::Ref<host::SkinnedMeshRenderer>>("Renderer", &A::Renderer, "the arches' renderer");
  t.field<host::Ref<host::Collider>>("Collider", &A::Collider, "the arches' mesh collider");
  t.field("nonhudmaterial", &A::nonhudmaterial, "material while the cockpit display is off");
  t.field("hudmaterial", &A::hudmaterial, "material while the cockpit display is on");
  t.field("hudrow3highlightedmaterial", &A::hudrow3highlightedmaterial, "material while row 3 is pressed");
  t.field("hudrow2highlightedmaterial", &A::hudrow2highlightedmaterial, "material while row 2 is pressed");
  t.op("setHUDMaterial", &A::setHUDMaterial);
  t.op("setNonHUDMaterial", &A::setNonHUDMaterial);
  t.op("setHUDRow3HighlightedMaterial", &A::setHUDRow3HighlightedMaterial);
  t.op("setHUDRow2HighlightedMaterial", &A::setHUDRow2HighlightedMaterial);
}

}  // namespace game
