#pragma once
// The craft's arches: a part renderer whose renderer and collider are each
// switched only when set, and whose material follows the cockpit display and
// the hands' row presses.
#include <memory>

#include "host/render/material.h"
#include "world/ufo_part_renderers.h"

namespace game {

class ufo_arches_renderer : public ufo_part_renderer {
  HOST_TYPE(ufo_arches_renderer)
 public:
  ufo_arches_renderer() : ufo_part_renderer(part_traits::arches) {}

  std::shared_ptr<host::Material> nonhudmaterial;
  std::shared_ptr<host::Material> hudmaterial;
  std::shared_ptr<host::Material> hudrow3highlightedmaterial;
  std::shared_ptr<host::Material> hudrow2highlightedmaterial;

  void setHUDMaterial() { set_material(hudmaterial); }
  void setNonHUDMaterial() { set_material(nonhudmaterial); }
  void setHUDRow3HighlightedMaterial() { set_material(hudrow3highlightedmaterial); }
  void setHUDRow2HighlightedMaterial() { set_material(hudrow2highlightedmaterial); }

 private:
  void set_material(const std::shared_ptr<host::Material>& m) {
    if (Renderer) Renderer->set_shared_material(m);
  }
};

}  // namespace game
