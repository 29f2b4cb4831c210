#pragma once
// Geometry shared by every box builder: the 24-vertex box (four vertices per
// face, faces bottom, left, front, back, right, top), its 36 triangle
// indices, the per-face UV settings and their rotation. Pure functions over
// host math types; the components hand the arrays to their meshes.
#include <array>
#include <optional>
#include <vector>

#include "host/core/math.h"

namespace game {

enum BoxFace : int { kBottom = 0, kLeft = 1, kFront = 2, kBack = 3, kRight = 4, kTop = 5 };

inline constexpr int kBoxFaceCount = 6;
inline constexpr int kBoxCornerCount = 8;
inline constexpr int kBoxVertexCount = 24;
inline constexpr int kBoxIndexCount = 36;

// The eight corners p0 to p7 (p0 (-x, -y, +z), p1 (+x, -y, +z), p2 (+x, -y, -z),
// p3 (-x, -y, -z), p4 to p7 the same at +y).
using BoxCorners = std::array<host::Vec3, kBoxCornerCount>;

// Which corner each vertex 4f .. 4f + 3 of face f stands at.
inline constexpr std::array<std::array<int, 4>, kBoxFaceCount> kBoxFaceCorners{{
    {0, 1, 2, 3},  // bottom
    {7, 4, 0, 3},  // left
    {4, 5, 1, 0},  // front
    {6, 7, 3, 2},  // back
    {5, 6, 2, 1},  // right
    {7, 6, 5, 4},  // top
}};

// The three vertices at each corner; the first is the one a vertex-edited
// box reads the corner from.
using CornerVertexTable = std::array<std::array<int, 3>, kBoxCornerCount>;
inline constexpr CornerVertexTable groupvertindices{{
    {0, 6, 11}, {1, 10, 19}, {2, 15, 18}, {3, 7, 14},
    {5, 8, 23}, {9, 16, 22}, {12, 17, 21}, {4, 13, 20},
}};

inline constexpr std::array<host::Vec3, kBoxFaceCount> kBoxFaceNormals{{
    {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0},
}};

// The two triangles of one quad over its vertices 0 to 3, seen from the side
// its normal points to.
inline constexpr std::array<int, 6> kQuadTriangles{3, 1, 0, 3, 2, 1};

// Scale, offset and angle (degrees) of one face's texture mapping.
struct FaceUV {
  host::Vec2 scale{1, 1};
  host::Vec2 offset{0, 0};
  float angle = 0;
};

// The 18 per-face UV fields, under the names the scenes store them by. The
// builders derive from this so that each carries its own copy.
struct FaceUVSettings {
  host::Vec2 left_UV{1, 1};
  host::Vec2 left_offset_UV{0, 0};
  float left_angle_UV = 0;
  host::Vec2 right_UV{1, 1};
  host::Vec2 right_offset_UV{0, 0};
  float right_angle_UV = 0;
  host::Vec2 back_UV{1, 1};
  host::Vec2 back_offset_UV{0, 0};
  float back_angle_UV = 0;
  host::Vec2 front_UV{1, 1};
  host::Vec2 front_offset_UV{0, 0};
  float front_angle_UV = 0;
  host::Vec2 bottom_UV{1, 1};
  host::Vec2 bottom_offset_UV{0, 0};
  float bottom_angle_UV = 0;
  host::Vec2 top_UV{1, 1};
  host::Vec2 top_offset_UV{0, 0};
  float top_angle_UV = 0;

  // The settings of face f of the box layout (a BoxFace); defaults outside 0..5.
  FaceUV face(int f) const;
  // Sets the settings of face f (nothing outside 0..5).
  void set_face(int f, const FaceUV& uv);
  const FaceUVSettings& face_uv_settings() const { return *this; }
};

// Rotates a UV about the origin by `angle` degrees, in single precision.
host::Vec2 Rotate(host::Vec2 input, float angle);

// The four UVs of a face with extent (du, dv): (du, dv), (0, dv), (0, 0),
// (du, 0), each scaled, moved by the offset, then rotated by the angle.
std::array<host::Vec2, 4> face_uvs(host::Vec2 extent, const FaceUV& uv);

// Corners of a box of `size` centred on the origin. A negative size on all
// three axes turns every face to be seen from inside.
BoxCorners box_corners(host::Vec3 size);
// Corners read from a vertex-edited box's 24 vertices (corner k from vertex
// groupvertindices[k][0]); none when the array is too short to hold them.
std::optional<BoxCorners> box_corners_from_vertices(const std::vector<host::Vec3>& verts);

// UV extents per face for a box of `size`: bottom and top (x, z), left and
// right (z, y), front and back (x, y).
std::array<host::Vec2, kBoxFaceCount> box_uv_extents(host::Vec3 size);

std::vector<host::Vec3> box_vertices(const BoxCorners& corners);
std::vector<host::Vec3> box_normals();
std::vector<host::Vec2> box_uvs(const std::array<host::Vec2, kBoxFaceCount>& extents, const FaceUVSettings& uv);
std::vector<int> box_triangles();

// Everything one box build hands to a mesh or to its six face quads.
struct BoxMeshData {
  std::vector<host::Vec3> vertices;
  std::vector<host::Vec3> normals;
  std::vector<host::Vec2> uvs;
  std::vector<int> triangles;
};
BoxMeshData build_box(const BoxCorners& corners, const std::array<host::Vec2, kBoxFaceCount>& extents,
                      const FaceUVSettings& uv);
// The box builder's usual case: corners and UV extents both from `size`.
inline BoxMeshData build_box(host::Vec3 size, const FaceUVSettings& uv) {
  return build_box(box_corners(size), box_uv_extents(size), uv);
}

// Face f of a box build as a quad of its own: vertices, normals and UVs
// 4f .. 4f + 3 and the triangles 3, 1, 0, 3, 2, 1. Empty outside 0..5 or
// when the build holds fewer vertices.
BoxMeshData face_quad(const BoxMeshData& box, int f);

}  // namespace game
