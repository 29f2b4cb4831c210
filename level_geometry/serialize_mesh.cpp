/*
 * Moves a mesh into plain arrays and back, with the serialized flag choosing the direction. When
 * it is set, on_create rebuilds the mesh from the arrays; when it is clear, on_start stores the
 * current mesh and sets it. Later changes to the mesh are stored only by calling Serialize again.
 */
#include "level_geometry/serialize_mesh.h"

#include "host/physics/collider.h"
#include "host/render/renderer.h"
#include "host/scene/scene_object.h"

namespace game {

void SerializeMesh::on_create() {
  if (!serialized) return;
  auto* filter = get<host::MeshHolder>();
  auto* collider = get<host::MeshCollider>();
  if (filter) filter->set_mesh(Rebuild());
  if (collider) collider->set_shared_mesh(Rebuild());
}

void SerializeMesh::on_start() {
  if (!serialized) Serialize();
}

void SerializeMesh::Serialize() {
  auto* filter = get<host::MeshHolder>();
  auto mesh = filter ? filter->shared_mesh() : nullptr;
  // Returning before the flag is set means that the next start tries again.
  if (!mesh) {
    log().warning("SerializeMesh: no mesh to store", object().name);
    return;
  }
  uv = mesh->uv();
  verticies = mesh->vertices();
  triangles = mesh->triangles();
  serialized = true;
}

std::shared_ptr<host::Mesh> SerializeMesh::Rebuild() {
  // Vertices go in first, since triangle indices and UVs must fit them. An empty uv array is
  // accepted, for a mesh that had none.
  auto mesh = std::make_shared<host::Mesh>(object().name);
  // Stored arrays that do not fit together (a hand-edited scene) give an
  // empty mesh and a message, not a half-built one.
  if (!mesh->set_vertices(verticies) || !mesh->set_triangles(triangles) ||
      (!uv.empty() && !mesh->set_uv(uv))) {
    log().error("SerializeMesh: the stored mesh does not fit together: " + mesh->last_error(), object().name);
    return std::make_shared<host::Mesh>(object().name);
  }
  mesh->recalculate_normals();
  mesh->recalculate_bounds();
  return mesh;
}

HOST_REGISTER(SerializeMesh, host::Component) {
  t.runs_in_editor();
  t.hidden("uv", &SerializeMesh::uv);
  t.hidden("verticies", &SerializeMesh::verticies);
  t.hidden("triangles", &SerializeMesh::triangles);
  t.hidden("serialized", &SerializeMesh::serialized);
  t.op("Serialize", &SerializeMesh::Serialize);
}

}  // namespace game
