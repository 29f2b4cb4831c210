#include "world/ufo_arches_renderer.h"

namespace game {

HOST_REGISTER(ufo_arches_renderer, ufo_part_renderer) {
  t.field<host::Ref<host::SkinnedMeshRenderer>>("Renderer", &ufo_arches_renderer::Renderer, "the arches' renderer");
  t.field<host::Ref<host::Collider>>("Collider", &ufo_arches_renderer::Collider, "the arches' mesh collider");
}

}  // namespace game
