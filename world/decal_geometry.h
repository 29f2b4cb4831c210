#pragma once
// The geometry of mesh-wrap decals, shared by both decal kinds: the unit
// clip box of the decal's local frame, the cut of a polygon by it, and the
// accumulator that welds, fans, lifts and writes the decal's triangles.
#include <array>
#include <vector>

#include "host/core/math.h"
#include "host/render/mesh.h"
#include "host/render/texture.h"

namespace host {
class Transform;
}

namespace game::decal {

// A plane of the clip box: a point p lies inside when dot(n, p) + d > 0.
struct ClipPlane {
  host::Vec3 normal;
  float distance = 0.5f;
  bool inside(host::Vec3 p) const { return host::dot(normal, p) + distance > 0; }
};

// The six faces of the box from -0.5 to 0.5, in the order a polygon is cut:
// right (+x), left (-x), top (+y), bottom (-y), front (+z), back (-z).
const std::array<ClipPlane, 6>& box_planes();

// Where the line through a and b meets the plane; a when the line runs
// along it.
host::Vec3 plane_line_cast(const ClipPlane& plane, host::Vec3 a, host::Vec3 b);
// The polygon cut by one plane (a point on the plane counts as outside).
std::vector<host::Vec3> clip(const std::vector<host::Vec3>& polygon, const ClipPlane& plane);
// The polygon cut to the box.
std::vector<host::Vec3> clip(const std::vector<host::Vec3>& polygon);

// A rectangle in texels as fractions of the texture's size.
host::Rect to01(host::Rect texels, const host::Texture& texture);

// World-space box around the unit box of `t` (turned and scaled, not sheared).
host::Bounds decal_bounds(const host::Transform& t);
// Bit (layer AND 31) of the mask.
bool has_layer(int mask, int layer);

// The decal's triangles as they are gathered; empty between builds.
class MeshAccumulator {
 public:
  static constexpr float kWeldDistance = 0.01f;

  std::vector<host::Vec3> vertices;
  std::vector<host::Vec3> normals;
  std::vector<host::Vec2> texCoords;
  std::vector<int> indices;

  // A convex polygon as a fan around its first point.
  void AddPolygon(const std::vector<host::Vec3>& poly, host::Vec3 normal, host::Rect uv_rect);
  // Welds onto the first vertex closer than 0.01 (summing the normals), or
  // appends; the index either way.
  int AddVertex(host::Vec3 vertex, host::Vec3 normal, host::Rect uv_rect);
  int FindVertex(host::Vec3 vertex) const;
  void AddTexCoord(host::Vec3 vertex, host::Rect uv_rect);
  // Every vertex moves along its normal.
  void Push(float distance);
  // Clears the mesh and writes the lists into it (nothing when there is no
  // triangle), then empties the lists.
  void ToMesh(host::Mesh& mesh);
};

// Faces, cuts and adds one triangle given in the decal's local frame: it is
// dropped when its reversed normal turns more than `max_angle` degrees from
// the decal's forward axis (+z) or nothing of it lies in the box.
void add_triangle(MeshAccumulator& acc, float max_angle, host::Rect uv_rect, host::Vec3 a, host::Vec3 b,
                  host::Vec3 c);

}  // namespace game::decal
