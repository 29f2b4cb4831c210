#pragma once
// The craft's arches: a part renderer whose renderer and collider are each
// switched only when set.
#include "world/ufo_part_renderers.h"

namespace game {

class ufo_arches_renderer : public ufo_part_renderer {
  HOST_TYPE(ufo_arches_renderer)
 public:
  ufo_arches_renderer() : ufo_part_renderer(part_traits::arches) {}
};

}  // namespace game
