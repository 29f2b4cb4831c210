/*
 * Computes a wedge's vertices, normals, UVs and triangles and writes them into the object's own
 * mesh. At scene start and on each frame build() fetches the renderer and mesh, has wedge()
 * compute the arrays and moves them into refill_mesh. wedge() is static and works from its
 * arguments alone.
 */
#include "level_geometry/five_sided_shape.h"

#include "level_geometry/face_uv_fields.h"
#include "level_geometry/builder_steps.h"
#include "level_geometry/plane_mesh.h"

namespace game {

using host::Vec2;
using host::Vec3;

BoxMeshData FiveSidedShape::wedge(Vec3 size, const FaceUVSettings& uv) {
  const float x = size.x / 2, y = size.y / 2, z = size.z / 2;
  // R1 and R2 are the ridge ends at x = 0: for size (2, 2, 2), R1 is (0, -1, 1) and T2 is (1, 1,
  // 1).
  const Vec3 R1{0, -y, z}, R2{0, -y, -z}, T1{-x, y, z}, T2{x, y, z}, T3{x, y, -z}, T4{-x, y, -z};
  BoxMeshData d;
  // Corners repeat because each face has its own normals and UVs. The faces run left, back, front,
  // right, top with 4, 3, 3, 4 and 4 vertices; the normals, UVs and triangles below must keep that
  // order.
  d.vertices = {R2, T4, T1, R1, T3, T4, R2, T1, T2, R1, R1, T2, T3, R2, T4, T3, T2, T1};
  auto normals = [&d](Vec3 n, int count) { d.normals.insert(d.normals.end(), count, n); };
  normals({-1, 0, 0}, 4);
  normals({0, 0, -1}, 3);
  normals({0, 0, 1}, 3);
  normals({1, 0, 0}, 4);
  normals({0, 1, 0}, 4);
  auto quad = [&d](const std::array<Vec2, 4>& q) { d.uvs.insert(d.uvs.end(), q.begin(), q.end()); };
  // An end face: its top two corners by the UV rule, its ridge corner at
  // the middle of its bottom edge, neither scaled nor rotated.
  auto end = [&d, &size](const FaceUV& f) {
    const auto q = face_uvs({size.x, size.y}, f);
    d.uvs.push_back(q[0]);
    d.uvs.push_back(q[1]);
    d.uvs.push_back({size.x / 2 + f.offset.x, f.offset.y});
  };
  quad(face_uvs({size.z, size.y}, uv.face(kLeft)));
  end(uv.face(kBack));
  end(uv.face(kFront));
  quad(face_uvs({size.y, size.z}, uv.face(kRight)));
  quad(face_uvs({size.x, size.z}, uv.face(kTop)));
  // A quad whose vertices start at b uses b + (3, 1, 0) and b + (3, 2, 1); the right face starts
  // at 10, giving 13, 11, 10 and 13, 12, 11.
  d.triangles = {3, 1, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7, 13, 11, 10, 13, 12, 11, 17, 15, 14, 17, 16, 15};
  return d;
}

void FiveSidedShape::build() {
  host::SceneObject& o = object();
  Renderer.reset(o.get<host::MeshRenderer>());
  mesh = fetch_own_mesh(o, filter, collider);
  BoxMeshData d = wedge(Size, *this);
  refill_mesh(*mesh, std::move(d.vertices), std::move(d.normals), std::move(d.uvs), std::move(d.triangles));
}

HOST_REGISTER(FiveSidedShape, host::Component) {
  t.runs_in_editor();
  t.field("Size", &FiveSidedShape::Size, "Size Of Mesh");
  register_face_uv_fields(t);
  t.field("Renderer", &FiveSidedShape::Renderer);
  t.field("collider", &FiveSidedShape::collider);
}

}  // namespace game
