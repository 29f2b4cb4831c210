/*
 * Rebuilds the object's own mesh from its stored arrays at scene start and again every frame, so a
 * change made through the setters shows at the next refill.
 */
#include "level_geometry/carved_mesh_shape.h"

#include "level_geometry/box_geometry.h"
#include "level_geometry/builder_steps.h"
#include "level_geometry/plane_mesh.h"

namespace game {

host::Vec2 CarvedMeshShape::Rotate(host::Vec2 input, float angle) { return game::Rotate(input, angle); }

void CarvedMeshShape::refill() {
  host::SceneObject& o = object();
  Renderer.reset(o.get<host::MeshRenderer>());
  mesh = fetch_own_mesh(o, filter, collider);
  // The arrays must agree, or the mesh would refuse them part way.
  const size_t n = vertices.size();
  // Empty normals or UVs are allowed; 8 vertices with 6 normals are not, and the mesh then keeps
  // what it held.
  const bool fits = n > 0 && (normales.empty() || normales.size() == n) && (uvs.empty() || uvs.size() == n);
  if (fits) refill_mesh(*mesh, vertices, normales, uvs, triangles);
}

HOST_REGISTER(CarvedMeshShape, host::Component) {
  t.runs_in_editor();
  t.field("Renderer", &CarvedMeshShape::Renderer);
  t.field("collider", &CarvedMeshShape::collider);
  t.hidden("vertices", &CarvedMeshShape::vertices);
  t.hidden("normales", &CarvedMeshShape::normales);
  t.hidden("uvs", &CarvedMeshShape::uvs);
  t.hidden("triangles", &CarvedMeshShape::triangles);
}

}  // namespace game
