#pragma once
// The craft's arches: a part renderer whose renderer and collider are each
// switched only when set.
#include <memory>

#include "host/render/material.h"
#include "world/ufo_part_renderers.h"

namespace game {

class ufo_arches_renderer : public ufo_part_renderer {
  HOST_TYPE(ufo_arches_renderer)
 public:
  ufo_arches_renderer() : ufo_part_renderer(part_traits::arches) {}

  std::shared_ptr<host::Material> hudmaterial, hudrow2highlightedmaterial, hudrow3highlightedmaterial;

  // `Renderer` takes the named material (nothing without one).
  void setHUDMaterial();
  void setHUDRow2HighlightedMaterial();
  void setHUDRow3HighlightedMaterial();

 private:
  void use(const std::shared_ptr<host::Material>& m);
};

}  // namespace game
