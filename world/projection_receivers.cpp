/*
 * Writes one projection's texture, matrix and optional angle into the receivers' materials. These
 * are shared, so other objects drawn with the same material take on the values too.
 */
#include "world/projection_receivers.h"

#include "host/render/renderer.h"

namespace game {

void set_projection_on_receivers(const std::vector<host::Ref<host::SceneObject>>& receivers,
                                 const std::shared_ptr<host::Texture>& map, const host::Mat4& view_projection,
                                 const float* angle) {
  for (const auto& ref : receivers) {
    host::SceneObject* o = ref.get();
    host::Renderer* r = o ? o->get<host::Renderer>() : nullptr;
    std::shared_ptr<host::Material> m = r ? r->shared_material() : nullptr;
    // This one test covers an object that is gone, a missing renderer and a missing material.
    if (!m) continue;
    m->set_texture("_ShadowMap", map);
    m->set_matrix("_LightViewProj", view_projection);
    if (angle) m->set_float("_Angle", *angle);
  }
}

}  // namespace game
