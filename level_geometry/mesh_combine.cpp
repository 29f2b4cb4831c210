#include "level_geometry/mesh_combine.h"

#include "host/physics/collider.h"
#include "host/scene/world.h"
#include "level_geometry/mesh_maker_inner.h"
#include "level_geometry/plane_mesh.h"

namespace game {

std::string material_key(const host::Material* m) {
  if (!m) return {};
  std::string name = m->name;
  const std::string suffix = host::kInstanceSuffix;
  for (size_t at = name.find(suffix); at != std::string::npos; at = name.find(suffix, at)) name.erase(at, suffix.size());
  return name;
}

bool combine_per_material(const CombineCopy& copy, const CombineTarget& target) {
  host::SceneObject& b = target.object;
  host::Log& log = b.world().log();
  if (target.isBuilt && *target.isBuilt) return false;
  host::Renderer* r = target.renderer;
  if (!r || r->shared_materials().empty()) {
    log.error(std::string("BuildMesh: the renderer holds no material to merge by; nothing was merged (") +
                  copy.builder + ")",
              b.name);
    return false;
  }

  std::vector<host::MeshHolder*> parts = b.get_all_in_children<host::MeshHolder>();
  host::MeshHolder* own = b.get<host::MeshHolder>();
  // Once merged, the shell's parts are hidden and only its merged mesh is
  // left: merging that again would keep only its first sub-mesh.
  if (!target.isBuilt && parts.size() == 1 && parts[0] == own && own->shared_mesh() &&
      own->shared_mesh()->vertex_count() > 0)
    return false;

  // 1. Face materials.
  if (copy.gathers_face_materials && target.planes && target.mats && !target.planes->empty()) {
    target.mats->clear();
    for (const auto& p : *target.planes) {
      const host::Renderer* fr = p ? p->object().get<host::Renderer>() : nullptr;
      std::shared_ptr<host::Material> m = fr ? fr->shared_material() : nullptr;
      if (copy.logs_face_materials) log.info(material_key(m.get()), b.name);
      target.mats->push_back(std::move(m));
    }
  }

  // 2-4. Groups by the renderer's slots; every part hidden.
  const auto& slots = r->shared_materials();
  std::vector<std::string> slot_keys;
  for (const auto& m : slots) slot_keys.push_back(material_key(m.get()));
  std::vector<SubMeshCombine> groups(slots.size());
  const host::Mat4 to_builder = b.transform().world_to_local();
  for (host::MeshHolder* part : parts) {
    host::SceneObject& po = part->object();
    const host::Renderer* pr = po.get<host::Renderer>();
    const std::string key = material_key(pr ? pr->shared_material().get() : nullptr);
    // A part whose renderer is off shows nothing, so it adds nothing: the
    // solid box of a room made hollow is hidden that way.
    const bool shows = pr && pr->enabled() && pr->shared_material() && part->shared_mesh();
    if (copy.logs_groups) log.info(key, b.name);
    for (size_t i = 0; i < slots.size(); ++i) {
      if (copy.logs_groups) log.info(slot_keys[i], b.name);
      if (!shows || slot_keys[i] != key) continue;
      groups[i].matlist.push_back({part->shared_mesh(), 0, po.transform().local_to_world()});
      if (copy.logs_groups)
        log.info("adding submesh: " + po.name + "to submeshcomb [" + std::to_string(i) + "].matlist", b.name);
    }
    // The builder's own object stays active: it shows the result.
    if (&po != &b) po.set_active(false);
  }

  // 5-6. One mesh per group, in world space, then one sub-mesh per group in
  // the builder's space.
  std::vector<host::CombineEntry> finals(groups.size());
  for (size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].matlist.empty()) continue;
    groups[i].combinedMatMesh->combine(groups[i].matlist, true, true);
    finals[i] = {groups[i].combinedMatMesh, 0, to_builder};
  }
  auto merged = std::make_shared<host::Mesh>(b.name + " merged");
  merged->combine(finals, false, true);

  // 7-8. The builder shows and collides with the merge: its parts are gone.
  host::MeshHolder* filter = own ? own : b.add<host::MeshHolder>();
  filter->set_mesh(merged);
  host::MeshCollider* collider = b.get<host::MeshCollider>();
  if (!collider) collider = b.add<host::MeshCollider>();
  collider->set_shared_mesh(merged);
  collider->set_enabled(true);
  r->set_enabled(true);

  // 9. The inner shell's faces were parts above; its own combine follows.
  if (copy.merges_inner_shell && target.inner) {
    target.inner->buildMesh();
    target.inner->object().set_active(false);
  }
  if (target.isBuilt) *target.isBuilt = true;
  return true;
}

}  // namespace game
