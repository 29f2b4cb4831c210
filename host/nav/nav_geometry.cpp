// The navigation mesh is built from the solid colliders of static objects:
// boxes as their twelve triangles, meshes as their own triangles, in world space.
#include "host/nav/nav_world.h"
#include "host/physics/collider.h"
#include "host/render/mesh.h"
#include "host/scene/scene_object.h"

namespace host {
namespace {

void add_mesh(const Transform& t, const Mesh& mesh, NavTriangles& out) {
  Mat4 m = t.local_to_world();
  int base = static_cast<int>(out.vertices.size());
  for (const Vec3& v : mesh.vertices()) out.vertices.push_back(m.multiply_point3x4(v));
  // The mesh keeps its indexes in range, so its triangles come over whole.
  for (int i : mesh.triangles()) out.indices.push_back(base + i);
}

const bool kRegistered = [] {
  NavWorld::register_gatherer("colliders", [](const SceneObject& o, NavTriangles& out) {
    for (const auto& c : o.components()) {
      auto* col = dynamic_cast<const Collider*>(c.get());
      if (!col || !col->enabled() || col->is_trigger) continue;
      if (auto* box = dynamic_cast<const BoxCollider*>(col)) {
        out.add_box(o.transform().local_to_world(), box->center, box->size);
      } else if (auto* mc = dynamic_cast<const MeshCollider*>(col); mc && mc->mesh) {
        add_mesh(o.transform(), *mc->mesh, out);
      }
    }
  });
  return true;
}();

}  // namespace
}  // namespace host
