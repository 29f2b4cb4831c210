// The navigation mesh is built from the solid colliders of static objects:
// boxes as their twelve triangles, meshes as their own triangles, in world space.
#include "host/nav/nav_world.h"
#include "host/physics/collider.h"
#include "host/render/mesh.h"
#include "host/scene/scene_object.h"

namespace host {
namespace {

void add_box(const Transform& t, const BoxCollider& b, NavTriangles& out) {
  Mat4 m = t.local_to_world();
  Vec3 h = b.size * 0.5f;
  int base = static_cast<int>(out.vertices.size());
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    out.vertices.push_back(m.multiply_point3x4(b.center + corner));
  }
  // Two triangles a face, each wound so its normal points out of the box.
  static const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                   {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  for (const auto& f : faces)
    for (int k : f) out.indices.push_back(base + k);
}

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
        add_box(o.transform(), *box, out);
      } else if (auto* mc = dynamic_cast<const MeshCollider*>(col); mc && mc->mesh) {
        add_mesh(o.transform(), *mc->mesh, out);
      }
    }
  });
  return true;
}();

}  // namespace
}  // namespace host
