#pragma once
// Triangle meshes: vertex channels, sub-meshes, bounds, and merging several
// meshes (each with a placement matrix) into one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core/math.h"
#include "host/core/object.h"

namespace host {

class Mesh;

// One mesh to merge: which of its sub-meshes, placed by which matrix.
struct CombineEntry {
  std::shared_ptr<Mesh> mesh;
  int sub_mesh = 0;
  Mat4 transform;
};

class Mesh : public Asset {
 public:
  Mesh() { touch(); }
  explicit Mesh(std::string mesh_name) : Mesh() { name = std::move(mesh_name); }

  // A new mesh with the same data and name (the path is not copied: the copy
  // belongs to no file).
  std::shared_ptr<Mesh> clone() const;

  // ---- Vertex channels. Every channel other than the positions is either
  // empty or holds one entry per vertex. ----
  const std::vector<Vec3>& vertices() const { return vertices_; }
  int vertex_count() const { return static_cast<int>(vertices_.size()); }
  // Replaces the positions and recalculates the bounds. The other non-empty
  // channels are cut or padded to the new count. Fails, changing nothing,
  // when the triangles refer to vertices beyond the new count.
  bool set_vertices(std::vector<Vec3> v);

  const std::vector<Vec3>& normals() const { return normals_; }
  bool set_normals(std::vector<Vec3> n);
  const std::vector<Vec2>& uv() const { return uv_; }
  bool set_uv(std::vector<Vec2> uv);
  const std::vector<Vec2>& uv2() const { return uv2_; }
  bool set_uv2(std::vector<Vec2> uv);
  const std::vector<Color>& colors() const { return colors_; }
  bool set_colors(std::vector<Color> c);

  // ---- Triangles: three vertex indices each, grouped in sub-meshes. ----
  int sub_mesh_count() const { return static_cast<int>(sub_meshes_.size()); }
  // Grows with empty sub-meshes or drops the last ones (negative counts as 0).
  void set_sub_mesh_count(int n);
  // Every sub-mesh's triangles in one list, sub-mesh 0 first.
  std::vector<int> triangles() const;
  // One sub-mesh's triangles; empty for an index out of range.
  const std::vector<int>& triangles(int sub_mesh) const;
  // Replaces all triangles with one sub-mesh.
  bool set_triangles(std::vector<int> t);
  // Replaces one sub-mesh's triangles, growing the sub-mesh count when needed.
  // Fails, changing nothing, when the count is not a multiple of 3, an index
  // is negative or beyond the vertices, or sub_mesh is negative.
  bool set_triangles(std::vector<int> t, int sub_mesh);
  int triangle_index_count() const;

  // ---- Bounds (local space) ----
  const Bounds& bounds() const { return bounds_; }
  void set_bounds(const Bounds& b) { bounds_ = b; }
  void recalculate_bounds();
  // Face-weighted normals from the triangles.
  void recalculate_normals();

  // Empties every channel and leaves one empty sub-mesh.
  void clear();

  // Whether code may read the data (meshes imported for drawing only are
  // not). The host itself never refuses access; users test the flag.
  bool readable() const { return readable_; }
  void set_readable(bool on) { readable_ = on; }

  // Changes whenever the data changes; colliders compare it to what they built.
  uint64_t change_stamp() const { return stamp_; }
  // The newest stamp any mesh has taken (unchanged: no mesh changed since).
  static uint64_t latest_stamp();

  // The reason the last failed call gave.
  const std::string& last_error() const { return error_; }

  // Replaces this mesh's content with the entries merged. Each entry
  // contributes all its vertices (placed by its matrix when use_matrices)
  // and the triangles of its chosen sub-mesh. merge_sub_meshes puts all
  // triangles in one sub-mesh; otherwise entry i becomes sub-mesh i, and an
  // entry without a mesh leaves its sub-mesh empty so that indices stay
  // tied to material slots. Normals follow the matrix (inverse transpose);
  // a mirroring matrix reverses the winding so faces keep facing outwards.
  // Entries whose sub-mesh does not exist contribute vertices only; the
  // call then returns false with last_error() naming them.
  bool combine(const std::vector<CombineEntry>& entries, bool merge_sub_meshes = true, bool use_matrices = true);

 private:
  void touch();
  bool fail(std::string e);
  template <class T>
  bool set_channel(std::vector<T>& dst, std::vector<T>&& src, const char* what);

  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uv_, uv2_;
  std::vector<Color> colors_;
  std::vector<std::vector<int>> sub_meshes_{std::vector<int>{}};
  Bounds bounds_;
  bool readable_ = true;
  uint64_t stamp_ = 0;
  std::string error_;
};

// A mesh's bounds placed by a matrix: the box around the eight placed corners.
Bounds transform_bounds(const Bounds& local, const Mat4& m);

}  // namespace host
