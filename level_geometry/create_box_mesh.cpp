#include "level_geometry/create_box_mesh.h"

#include "host/render/renderer.h"
#include "host/scene/scene_object.h"
#include "level_geometry/box_geometry.h"

namespace game {

void CreateBoxMesh::on_start() {
  auto* filter = get<host::MeshHolder>();
  if (!filter) {
    log().warning("CreateBoxMesh: no mesh filter to fill", object().name);
    return;
  }
  // The object's own copy: a mesh shared with other objects stays as it is.
  auto mesh = filter->mesh();
  mesh->clear();
  BoxMeshData d = build_box(box_corners({1, 1, 1}), box_uv_extents({1, 1, 1}), FaceUVSettings{});
  mesh->set_vertices(std::move(d.vertices));
  mesh->set_normals(std::move(d.normals));
  mesh->set_uv(std::move(d.uvs));
  mesh->set_triangles(std::move(d.triangles));
  mesh->recalculate_bounds();
}

HOST_REGISTER(CreateBoxMesh, host::Component) {}

}  // namespace game
