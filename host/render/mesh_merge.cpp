// Merging meshes, each placed by its matrix, into one mesh: all triangles
// in one sub-mesh, or one sub-mesh per entry (the per-material merges of the
// level geometry builder keep sub-mesh i tied to material slot i).
#include "host/render/mesh.h"

namespace host {

// Output is gathered in local vectors and moved into this mesh after the loop, so this mesh may
// itself be one of the entries.
bool Mesh::combine(const std::vector<CombineEntry>& entries, bool merge_sub_meshes, bool use_matrices) {
  bool any_normals = false, any_uv = false, any_uv2 = false, any_colors = false;
  size_t total = 0;
  for (const auto& e : entries) {
    if (!e.mesh) continue;
    total += e.mesh->vertices_.size();
    any_normals |= !e.mesh->normals_.empty();
    any_uv |= !e.mesh->uv_.empty();
    any_uv2 |= !e.mesh->uv2_.empty();
    any_colors |= !e.mesh->colors_.empty();
  }
  std::vector<Vec3> verts, norms;
  std::vector<Vec2> uv, uv2;
  std::vector<Color> cols;
  verts.reserve(total);
  // Without merging, an entry skipped below leaves its sub-mesh empty instead of closing the gap,
  // so index k still means entry k.
  std::vector<std::vector<int>> subs(merge_sub_meshes ? 1 : entries.size());
  std::string problems;

  for (size_t k = 0; k < entries.size(); ++k) {
    const CombineEntry& e = entries[k];
    if (!e.mesh) continue;
    const Mesh& m = *e.mesh;
    // Indices shift by the vertices already placed: after a first entry of 4 vertices, index 2 of
    // the next becomes 6.
    const int base = static_cast<int>(verts.size());
    const Mat4 place = use_matrices ? e.transform : Mat4::identity();
    // The inverse transpose keeps normals perpendicular to their surface when the matrix scales
    // unevenly.
    const Mat4 normal_m = place.inverse().transpose();
    const bool mirrored = use_matrices && place.determinant() < 0;
    for (const Vec3& v : m.vertices_) verts.push_back(place.multiply_point3x4(v));
    const size_t n = m.vertices_.size();
    // Pads or cuts a source array to n values, so that index i means the same vertex in every
    // array that is filled.
    auto append = [n](auto& dst, const auto& src, auto fill) {
      for (size_t i = 0; i < n; ++i) dst.push_back(i < src.size() ? src[i] : fill);
    };
    if (any_normals) {
      size_t first = norms.size();
      append(norms, m.normals_, Vec3{});
      if (use_matrices)
        for (size_t i = first; i < norms.size(); ++i) norms[i] = normal_m.multiply_vector(norms[i]).normalized();
    }
    if (any_uv) append(uv, m.uv_, Vec2{});
    if (any_uv2) append(uv2, m.uv2_, Vec2{});
    if (any_colors) append(cols, m.colors_, Color::white());

    // The vertices are already in by now; a bad sub-mesh index costs the entry its triangles, and
    // the merge goes on.
    if (e.sub_mesh < 0 || e.sub_mesh >= m.sub_mesh_count()) {
      if (!problems.empty()) problems += ", ";
      problems += "entry " + std::to_string(k) + " ('" + m.name + "') has no sub-mesh " + std::to_string(e.sub_mesh);
      continue;
    }
    const auto& tris = m.sub_meshes_[static_cast<size_t>(e.sub_mesh)];
    auto& dst = subs[merge_sub_meshes ? 0 : k];
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      dst.push_back(base + tris[i]);
      // Mirroring reverses the winding; (0, 1, 2) becomes (0, 2, 1) to keep the same side facing
      // out.
      if (mirrored) {
        dst.push_back(base + tris[i + 2]);
        dst.push_back(base + tris[i + 1]);
      } else {
        dst.push_back(base + tris[i + 1]);
        dst.push_back(base + tris[i + 2]);
      }
    }
  }

  vertices_ = std::move(verts);
  normals_ = std::move(norms);
  uv_ = std::move(uv);
  uv2_ = std::move(uv2);
  colors_ = std::move(cols);
  sub_meshes_ = std::move(subs);
  recalculate_bounds();
  touch();
  // The merged geometry is already in place here: false reports entries left out, not an unchanged
  // mesh.
  if (!problems.empty()) return fail("mesh '" + name + "' merge: " + problems);
  error_.clear();
  return true;
}

}  // namespace host
