/*
 * Builds the vertex, normal, UV and index arrays of a box, with four separate vertices for each
 * face. Corners come either from a size or from the vertices of an edited box, and build_box
 * expands them face by face. The arrays agree only because every function walks the faces in the
 * same order, with face f owning vertices 4f to 4f + 3; face_quad relies on that to cut one face
 * out again.
 */
#include "level_geometry/box_geometry.h"

#include <cmath>

namespace game {

using host::Vec2;
using host::Vec3;

FaceUV FaceUVSettings::face(int f) const {
  switch (f) {
    case kBottom: return {bottom_UV, bottom_offset_UV, bottom_angle_UV};
    case kLeft: return {left_UV, left_offset_UV, left_angle_UV};
    case kFront: return {front_UV, front_offset_UV, front_angle_UV};
    case kBack: return {back_UV, back_offset_UV, back_angle_UV};
    case kRight: return {right_UV, right_offset_UV, right_angle_UV};
    case kTop: return {top_UV, top_offset_UV, top_angle_UV};
    default: return {};
  }
}

void FaceUVSettings::set_face(int f, const FaceUV& uv) {
  auto put = [&uv](Vec2& scale, Vec2& offset, float& angle) {
    scale = uv.scale;
    offset = uv.offset;
    angle = uv.angle;
  };
  switch (f) {
    case kBottom: put(bottom_UV, bottom_offset_UV, bottom_angle_UV); break;
    case kLeft: put(left_UV, left_offset_UV, left_angle_UV); break;
    case kFront: put(front_UV, front_offset_UV, front_angle_UV); break;
    case kBack: put(back_UV, back_offset_UV, back_angle_UV); break;
    case kRight: put(right_UV, right_offset_UV, right_angle_UV); break;
    case kTop: put(top_UV, top_offset_UV, top_angle_UV); break;
    default: break;
  }
}

// Positive angles turn from the u axis toward the v axis: (1, 0) at 90 degrees becomes (0, 1),
// apart from rounding.
Vec2 Rotate(Vec2 input, float angle) {
  const float r = angle * 0.017453292f;
  const float c = std::cos(r), s = std::sin(r);
  return {input.x * c - input.y * s, input.y * c + input.x * s};
}

// Extent (4, 2), scale (0.5, 1), offset (0.25, 0) and no angle give (2.25, 2), (0.25, 2), (0.25,
// 0) and (2.25, 0). Because rotation comes last, the offset is turned along with the face.
std::array<Vec2, 4> face_uvs(Vec2 extent, const FaceUV& uv) {
  const float u = extent.x * uv.scale.x, v = extent.y * uv.scale.y;
  const Vec2 o = uv.offset;
  return {Rotate({o.x + u, o.y + v}, uv.angle), Rotate({o.x, o.y + v}, uv.angle), Rotate({o.x, o.y}, uv.angle),
          Rotate({o.x + u, o.y}, uv.angle)};
}

BoxCorners box_corners(Vec3 size) {
  const float x = size.x / 2, y = size.y / 2, z = size.z / 2;
  return {{{-x, -y, z}, {x, -y, z}, {x, -y, -z}, {-x, -y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}}};
}

std::optional<BoxCorners> box_corners_from_vertices(const std::vector<Vec3>& verts) {
  BoxCorners out;
  for (int k = 0; k < kBoxCornerCount; ++k) {
    const int v = groupvertindices[k][0];
    // The largest index looked up is 12, so any array of at least 13 vertices passes this check.
    if (v >= static_cast<int>(verts.size())) return std::nullopt;
    out[k] = verts[v];
  }
  return out;
}

std::array<Vec2, kBoxFaceCount> box_uv_extents(Vec3 size) {
  const Vec2 xz{size.x, size.z}, zy{size.z, size.y}, xy{size.x, size.y};
  return {xz, zy, xy, xy, zy, xz};
}

std::vector<Vec3> box_vertices(const BoxCorners& corners) {
  std::vector<Vec3> out;
  out.reserve(kBoxVertexCount);
  for (const auto& face : kBoxFaceCorners)
    for (int k : face) out.push_back(corners[k]);
  return out;
}

std::vector<Vec3> box_normals() {
  std::vector<Vec3> out;
  out.reserve(kBoxVertexCount);
  // A face's four vertices get the same normal, which keeps its shading flat up to the edges.
  for (const Vec3& n : kBoxFaceNormals) out.insert(out.end(), 4, n);
  return out;
}

std::vector<Vec2> box_uvs(const std::array<Vec2, kBoxFaceCount>& extents, const FaceUVSettings& uv) {
  std::vector<Vec2> out;
  out.reserve(kBoxVertexCount);
  for (int f = 0; f < kBoxFaceCount; ++f)
    for (Vec2 t : face_uvs(extents[f], uv.face(f))) out.push_back(t);
  return out;
}

std::vector<int> box_triangles() {
  std::vector<int> out;
  out.reserve(kBoxIndexCount);
  for (int f = 0; f < kBoxFaceCount; ++f)
    for (int i : kQuadTriangles) out.push_back(4 * f + i);
  return out;
}

BoxMeshData build_box(const BoxCorners& corners, const std::array<Vec2, kBoxFaceCount>& extents,
                      const FaceUVSettings& uv) {
  return {box_vertices(corners), box_normals(), box_uvs(extents, uv), box_triangles()};
}

BoxMeshData face_quad(const BoxMeshData& box, int f) {
  BoxMeshData q;
  if (f < 0 || f >= kBoxFaceCount) return q;
  const size_t b = static_cast<size_t>(4 * f);
  auto slice = [b](const auto& src, auto& dst) {
    // Each array is checked by itself, so missing normals or UVs stay empty while the vertices are
    // still copied.
    if (src.size() >= b + 4) dst.assign(src.begin() + b, src.begin() + b + 4);
  };
  slice(box.vertices, q.vertices);
  slice(box.normals, q.normals);
  slice(box.uvs, q.uvs);
  // Indices are added only when vertices were copied, so they never refer to vertices that are not
  // there.
  if (!q.vertices.empty()) q.triangles.assign(kQuadTriangles.begin(), kQuadTriangles.end());
  return q;
}

}  // namespace game
