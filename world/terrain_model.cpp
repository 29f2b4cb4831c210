/*
 * Gathers the mesh and skinned renderers once at scene start, then switches their enabled flags
 * together; the object itself stays active.
 */
#include "world/terrain_model.h"

#include "host/scene/scene_object.h"

namespace game {

// The lists are cleared first so that a repeated start holds no renderer twice. Hiding comes last
// because it works from the lists.
void terrain_model::on_start() {
  mrend.clear();
  smrend.clear();
  for (auto* r : object().get_all_in_children<host::MeshRenderer>(true)) mrend.emplace_back(r);
  for (auto* r : object().get_all_in_children<host::SkinnedMeshRenderer>(true)) smrend.emplace_back(r);
  DisableMeshRenderers();
}

void terrain_model::set_renderers(bool on) {
  for (const auto& r : mrend)
    if (r) r->set_enabled(on);
  for (const auto& r : smrend)
    if (r) r->set_enabled(on);
}

HOST_REGISTER(terrain_model, host::Component) {
  t.field("mrend", &terrain_model::mrend, "mesh renderers, collected at scene start");
  t.field("smrend", &terrain_model::smrend, "skinned renderers, collected at scene start");
  t.op("EnableMeshRenderers", &terrain_model::EnableMeshRenderers);
  t.op("DisableMeshRenderers", &terrain_model::DisableMeshRenderers);
}

}  // namespace game
