/*
 * Cuts triangles to the decal's box and collects the pieces as one welded mesh. add_triangle drops
 * faces turned too far away, clips the rest against the box planes in turn and fans each piece
 * into MeshAccumulator. There vertices, normals and texCoords run in parallel, and indices point
 * into them. Push has to run after the last triangle and before ToMesh, which hands the lists over
 * and empties them.
 */
#include "world/decal_geometry.h"

#include <algorithm>
#include <cmath>

#include "host/scene/scene_object.h"

namespace game::decal {

const std::array<ClipPlane, 6>& box_planes() {
  static const std::array<ClipPlane, 6> planes{{
      {{1, 0, 0}}, {{-1, 0, 0}}, {{0, 1, 0}}, {{0, -1, 0}}, {{0, 0, 1}}, {{0, 0, -1}},
  }};
  return planes;
}

// Solves dot(normal, p) + distance = 0 on the line through a and b: normal (1,0,0), distance 0.5,
// a at the origin and b = (-2,0,0) give t = 0.5 and the point (-0.5,0,0). t is not limited to the
// segment; clip calls this only for edges whose ends differ in inside().
host::Vec3 plane_line_cast(const ClipPlane& plane, host::Vec3 a, host::Vec3 b) {
  const host::Vec3 dir = (b - a).normalized();
  const float along = host::dot(plane.normal, dir);
  if (std::abs(along) < 1e-6f) return a;
  const float t = (-host::dot(plane.normal, a) - plane.distance) / along;
  return a + dir * t;
}

std::vector<host::Vec3> clip(const std::vector<host::Vec3>& polygon, const ClipPlane& plane) {
  std::vector<host::Vec3> out;
  const size_t n = polygon.size();
  out.reserve(n + 1);
  for (size_t i = 0; i < n; ++i) {
    const host::Vec3 p = polygon[i];
    const host::Vec3 q = polygon[(i + 1) % n];
    const bool p_in = plane.inside(p);
    if (p_in) out.push_back(p);
    // A triangle with one corner outside keeps two corners and gains two cut points, making four;
    // with all corners outside the result is empty.
    if (p_in != plane.inside(q)) out.push_back(plane_line_cast(plane, p, q));
  }
  return out;
}

std::vector<host::Vec3> clip(const std::vector<host::Vec3>& polygon) {
  std::vector<host::Vec3> poly = polygon;
  for (const ClipPlane& plane : box_planes()) poly = clip(poly, plane);
  return poly;
}

host::Rect to01(host::Rect r, const host::Texture& texture) {
  const float w = static_cast<float>(texture.width());
  const float h = static_cast<float>(texture.height());
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

host::Bounds decal_bounds(const host::Transform& t) {
  const host::Vec3 s = t.lossy_scale() * 0.5f;
  const host::Quat rot = t.rotation();
  host::Vec3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs: i = 5 (binary 101) is +x, -y, +z. All eight corners are
    // needed to enclose a turned box.
    const host::Vec3 corner{i & 1 ? s.x : -s.x, i & 2 ? s.y : -s.y, i & 4 ? s.z : -s.z};
    const host::Vec3 p = rot * corner;
    lo = host::vmin(lo, p);
    hi = host::vmax(hi, p);
  }
  host::Bounds b;
  b.set_min_max(t.position() + lo, t.position() + hi);
  return b;
}

bool has_layer(int mask, int layer) { return (static_cast<uint32_t>(mask) >> (layer & 31)) & 1u; }

void MeshAccumulator::AddPolygon(const std::vector<host::Vec3>& poly, host::Vec3 normal, host::Rect uv_rect) {
  if (poly.size() < 3) return;
  const int f = AddVertex(poly[0], normal, uv_rect);
  for (size_t i = 1; i + 1 < poly.size(); ++i) {
    const int j = AddVertex(poly[i], normal, uv_rect);
    const int k = AddVertex(poly[i + 1], normal, uv_rect);
    indices.insert(indices.end(), {f, j, k});
  }
}

int MeshAccumulator::AddVertex(host::Vec3 vertex, host::Vec3 normal, host::Rect uv_rect) {
  const int k = FindVertex(vertex);
  if (k < 0) {
    vertices.push_back(vertex);
    normals.push_back(normal);
    AddTexCoord(vertex, uv_rect);
    return static_cast<int>(vertices.size()) - 1;
  }
  // A welded vertex blends its faces' normals, (0,0,-1) and (1,0,0) giving about (0.71,0,-0.71),
  // so Push moves those faces together and opens no gap.
  normals[k] = (normals[k] + normal).normalized();
  return k;
}

int MeshAccumulator::FindVertex(host::Vec3 vertex) const {
  for (size_t i = 0; i < vertices.size(); ++i)
    if ((vertices[i] - vertex).length() < kWeldDistance) return static_cast<int>(i);
  return -1;
}

void MeshAccumulator::AddTexCoord(host::Vec3 v, host::Rect r) {
  // Local -0.5 to 0.5 maps to 0 to 1 and then into the rectangle: x = 0.25 becomes 0.75, and with
  // r.x 0.5 and width 0.25 ends at 0.6875.
  const float tu = std::clamp(v.x + 0.5f, 0.0f, 1.0f);
  const float tv = std::clamp(v.y + 0.5f, 0.0f, 1.0f);
  texCoords.push_back({r.x + r.width * tu, r.y + r.height * tv});
}

void MeshAccumulator::Push(float distance) {
  for (size_t i = 0; i < vertices.size(); ++i) vertices[i] = vertices[i] + normals[i] * distance;
}

void MeshAccumulator::ToMesh(host::Mesh& mesh) {
  mesh.clear();
  // No indices means no vertices either, since AddPolygon adds both, so this early return leaves
  // nothing behind for the next build.
  if (indices.empty()) return;
  mesh.set_vertices(vertices);
  mesh.set_normals(normals);
  mesh.set_uv(texCoords);
  mesh.set_uv2(texCoords);
  mesh.set_triangles(indices);
  mesh.recalculate_bounds();
  vertices.clear();
  normals.clear();
  texCoords.clear();
  indices.clear();
}

void add_triangle(MeshAccumulator& acc, float max_angle, host::Rect uv_rect, host::Vec3 a, host::Vec3 b,
                  host::Vec3 c) {
  const host::Vec3 normal = host::cross(b - a, c - a).normalized();
  // A normal of (0,0,-1) faces the decal and gives 0 degrees, (0,0,1) gives 180. The clamp keeps
  // rounding from pushing acos outside its domain.
  const float cosine = std::clamp(host::dot(host::Vec3{0, 0, 1}, normal * -1.0f), -1.0f, 1.0f);
  const float angle = std::acos(cosine) * 180.0f / 3.14159265358979f;
  if (!(angle <= max_angle)) return;
  std::vector<host::Vec3> poly = clip({a, b, c});
  if (poly.empty()) return;
  acc.AddPolygon(poly, normal, uv_rect);
}

}  // namespace game::decal
