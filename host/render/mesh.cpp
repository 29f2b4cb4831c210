/*
 * Guards and derives mesh data: setters check their input in full before storing it, so a refused
 * call leaves the geometry as it was and puts the reason in error_. Positions come first, because
 * the other channels are checked against the vertex count and triangle indices must lie below it.
 * Together these checks let recalculate_normals() index vertices_ without testing. Successful
 * changes to channels or triangles end in touch(), which takes a new stamp from a counter shared
 * by all meshes.
 */
#include "host/render/mesh.h"

#include <algorithm>
#include <atomic>

namespace host {

namespace {
// Sharing one counter means no two touches get the same stamp, even on different meshes. It can
// therefore show both that one mesh changed and, through latest_stamp(), that none has.
std::atomic<uint64_t> g_mesh_stamp{0};
uint64_t next_mesh_stamp() { return ++g_mesh_stamp; }

int max_index(const std::vector<std::vector<int>>& subs) {
  // With no triangles the result is -1, which lets set_vertices() accept any count, zero included.
  int m = -1;
  for (const auto& s : subs)
    for (int i : s) m = std::max(m, i);
  return m;
}
}  // namespace

void Mesh::touch() { stamp_ = next_mesh_stamp(); }
uint64_t Mesh::latest_stamp() { return g_mesh_stamp.load(); }

bool Mesh::fail(std::string e) {
  error_ = std::move(e);
  return false;
}

std::shared_ptr<Mesh> Mesh::clone() const {
  // The constructor already takes a fresh stamp, so the copy never shares one with its source. The
  // error text is not carried over.
  auto m = std::make_shared<Mesh>(name);
  m->vertices_ = vertices_;
  m->normals_ = normals_;
  m->uv_ = uv_;
  m->uv2_ = uv2_;
  m->colors_ = colors_;
  m->sub_meshes_ = sub_meshes_;
  m->bounds_ = bounds_;
  m->readable_ = readable_;
  return m;
}

bool Mesh::set_vertices(std::vector<Vec3> v) {
  int top = max_index(sub_meshes_);
  // Index 5 needs at least 6 vertices: with 5 given, 5 >= 5 fails; with 6 it passes.
  if (top >= static_cast<int>(v.size()))
    return fail("mesh '" + name + "': the triangles refer to vertex " + std::to_string(top) + " but only " +
                std::to_string(v.size()) + " vertices were given; clear the mesh or set the triangles first");
  vertices_ = std::move(v);
  size_t n = vertices_.size();
  // Empty channels stay empty, since empty means the mesh has no such data. Added colours are
  // white.
  if (!normals_.empty()) normals_.resize(n);
  if (!uv_.empty()) uv_.resize(n);
  if (!uv2_.empty()) uv2_.resize(n);
  if (!colors_.empty()) colors_.resize(n, Color::white());
  recalculate_bounds();
  error_.clear();
  touch();
  return true;
}

template <class T>
bool Mesh::set_channel(std::vector<T>& dst, std::vector<T>&& src, const char* what) {
  // An empty list is accepted whatever the vertex count and removes the channel.
  if (!src.empty() && src.size() != vertices_.size())
    return fail("mesh '" + name + "': " + std::to_string(src.size()) + " " + what + " for " +
                std::to_string(vertices_.size()) + " vertices");
  dst = std::move(src);
  error_.clear();
  touch();
  return true;
}

bool Mesh::set_normals(std::vector<Vec3> n) { return set_channel(normals_, std::move(n), "normals"); }
bool Mesh::set_uv(std::vector<Vec2> uv) { return set_channel(uv_, std::move(uv), "texture coordinates"); }
bool Mesh::set_uv2(std::vector<Vec2> uv) { return set_channel(uv2_, std::move(uv), "second texture coordinates"); }
bool Mesh::set_colors(std::vector<Color> c) { return set_channel(colors_, std::move(c), "colours"); }

void Mesh::set_sub_mesh_count(int n) {
  sub_meshes_.resize(static_cast<size_t>(std::max(0, n)));
  touch();
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  all.reserve(static_cast<size_t>(triangle_index_count()));
  // Indices need no offset when joined, because all sub-meshes refer to the same vertices.
  for (const auto& s : sub_meshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

const std::vector<int>& Mesh::triangles(int sub_mesh) const {
  // The function returns a reference, so the empty result has to outlive the call.
  static const std::vector<int> none;
  if (sub_mesh < 0 || sub_mesh >= sub_mesh_count()) return none;
  return sub_meshes_[static_cast<size_t>(sub_mesh)];
}

int Mesh::triangle_index_count() const {
  size_t n = 0;
  for (const auto& s : sub_meshes_) n += s.size();
  return static_cast<int>(n);
}

bool Mesh::set_triangles(std::vector<int> t) {
  // The old lists are set aside because the check happens in the other overload, after the reset
  // to one sub-mesh; on failure they are put back.
  std::vector<std::vector<int>> old = std::move(sub_meshes_);
  sub_meshes_.assign(1, {});
  if (!set_triangles(std::move(t), 0)) {
    sub_meshes_ = std::move(old);
    return false;
  }
  return true;
}

bool Mesh::set_triangles(std::vector<int> t, int sub_mesh) {
  if (sub_mesh < 0) return fail("mesh '" + name + "': sub-mesh index " + std::to_string(sub_mesh) + " is negative");
  if (t.size() % 3 != 0)
    return fail("mesh '" + name + "': " + std::to_string(t.size()) + " triangle indices is not a multiple of 3");
  for (int i : t)
    if (i < 0 || i >= vertex_count())
      return fail("mesh '" + name + "': triangle index " + std::to_string(i) + " is outside the " +
                  std::to_string(vertex_count()) + " vertices");
  // Growing happens only after every check has passed. Setting sub-mesh 3 of a mesh that has 1
  // leaves sub-meshes 1 and 2 empty.
  if (sub_mesh >= sub_mesh_count()) sub_meshes_.resize(static_cast<size_t>(sub_mesh) + 1);
  sub_meshes_[static_cast<size_t>(sub_mesh)] = std::move(t);
  error_.clear();
  touch();
  return true;
}

void Mesh::recalculate_bounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (const Vec3& v : vertices_) {
    lo = vmin(lo, v);
    hi = vmax(hi, v);
  }
  bounds_.set_min_max(lo, hi);
}

void Mesh::recalculate_normals() {
  std::vector<Vec3> n(vertices_.size());
  for (const auto& s : sub_meshes_)
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      Vec3 a = vertices_[s[i]], b = vertices_[s[i + 1]], c = vertices_[s[i + 2]];
      // Clockwise triangles face the viewer in a left-handed system.
      Vec3 f = cross(b - a, c - a);
      n[s[i]] += f;
      n[s[i + 1]] += f;
      n[s[i + 2]] += f;
    }
  for (Vec3& v : n) v = v.normalized();
  normals_ = std::move(n);
  touch();
}

void Mesh::clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  uv2_.clear();
  colors_.clear();
  sub_meshes_.assign(1, {});
  bounds_ = Bounds();
  error_.clear();
  touch();
}

Bounds transform_bounds(const Bounds& local, const Mat4& m) {
  Vec3 c = local.center, e = local.extents;
  Vec3 lo, hi;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs: i = 5 (binary 101) is the corner +x, -y, +z. All eight are
    // needed, since after a rotation any of them may be the outermost.
    Vec3 p{c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), c.z + ((i & 4) ? e.z : -e.z)};
    Vec3 w = m.multiply_point3x4(p);
    // The first corner seeds both limits, so the result does not depend on what lo and hi held
    // before.
    if (i == 0) {
      lo = hi = w;
    } else {
      lo = vmin(lo, w);
      hi = vmax(hi, w);
    }
  }
  Bounds b;
  b.set_min_max(lo, hi);
  return b;
}

}  // namespace host
