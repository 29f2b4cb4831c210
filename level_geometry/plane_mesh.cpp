/*
 * Shows and collides with one handed-over quad, and holds the helpers that tell whose face it is
 * and keep its mesh unshared. An owner's setters only store arrays; the mesh changes when on_start
 * or on_frame reaches fill. The mesh is first made in on_start, and until then fill does nothing.
 * Filter and collider hold the same mesh object, so one refill serves both.
 */
#include "level_geometry/plane_mesh.h"

#include <cstring>
#include <string_view>

#include "host/scene/scene_object.h"

namespace game {

namespace {

// Compares bytes, not values: an unchanged NaN counts as equal and does not force a refill every
// frame, while 0 against -0 costs one extra refill. Fits only plain element types without padding.
// The empty test keeps null data pointers away from memcmp.
template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

bool is_face_builder(const host::Component& c) {
  // Every class of the level geometry builder that makes faces of its own
  // (types are all registered before the first frame runs).
  static const std::vector<const host::TypeInfo*> builders = [] {
    std::vector<const host::TypeInfo*> out;
    for (std::string_view name : {"MeshMaker", "MeshMakerInner", "left", "right", "SubMesh"})
      if (const host::TypeInfo* t = host::TypeRegistry::instance().find(name)) out.push_back(t);
    return out;
  }();
  const host::TypeInfo* type = host::TypeRegistry::instance().type_of(c);
  if (!type) return false;
  for (const host::TypeInfo* b : builders)
    if (type->is_a(*b)) return true;
  return false;
}

host::SceneObject* face_owner(const host::SceneObject& face) {
  for (const host::Transform* t = &face.transform(); t; t = t->parent())
    for (const auto& c : t->object().components())
      if (is_face_builder(*c)) return &t->object();
  return nullptr;
}

std::vector<PlaneMesh*> own_faces(const host::SceneObject& builder, bool include_self) {
  std::vector<PlaneMesh*> out;
  for (PlaneMesh* p : builder.get_all_in_children<PlaneMesh>()) {
    if (!include_self && &p->object() == &builder) continue;
    // The search also goes down into nested builders. For a box with a shell inside it, the
    // shell's faces are found too, but their nearest builder is the shell, so they are left out
    // here.
    if (face_owner(p->object()) == &builder) out.push_back(p);
  }
  return out;
}

std::shared_ptr<host::Mesh> own_mesh(host::MeshHolder& holder) {
  if (!holder.has_own_mesh()) holder.set_mesh(std::make_shared<host::Mesh>());
  return holder.shared_mesh();
}

void refill_mesh(host::Mesh& mesh, std::vector<host::Vec3> vertices, std::vector<host::Vec3> normals,
                 std::vector<host::Vec2> uvs, std::vector<int> triangles) {
  if (same_bits(mesh.vertices(), vertices) && same_bits(mesh.normals(), normals) && same_bits(mesh.uv(), uvs) &&
      mesh.sub_mesh_count() == 1 && mesh.triangles(0) == triangles)
    return;
  // Cleared first, so that old triangles never index into a shorter vertex array. Vertices then go
  // in before the arrays that refer to them.
  mesh.clear();
  if (vertices.empty()) return;
  mesh.set_vertices(std::move(vertices));
  mesh.set_normals(std::move(normals));
  mesh.set_uv(std::move(uvs));
  mesh.set_triangles(std::move(triangles));
  mesh.recalculate_bounds();
}

void share_with_collider(host::MeshCollider& collider, const std::shared_ptr<host::Mesh>& mesh) {
  if (collider.mesh != mesh) collider.set_shared_mesh(mesh);
}

void PlaneMesh::setMaterial(std::shared_ptr<host::Material> mat) {
  // Without a renderer the material is dropped, not kept for later; an owner that refreshes its
  // faces every frame sets it again.
  if (Renderer) Renderer->set_shared_material(std::move(mat));
}

void PlaneMesh::on_start() {
  host::SceneObject& o = object();
  filter.reset(get_or_add<host::MeshHolder>(o));
  Renderer.reset(get_or_add<host::MeshRenderer>(o));
  collider.reset(get_or_add<host::MeshCollider>(o));
  mesh = own_mesh(*filter);
  share_with_collider(*collider, mesh);
  fill();
}

void PlaneMesh::on_frame() {
  host::SceneObject& o = object();
  // A removed renderer is added back, but a removed filter or collider is only looked up and stays
  // away.
  Renderer.reset(get_or_add<host::MeshRenderer>(o));
  if (mesh) {
    collider.reset(o.get<host::MeshCollider>());
    filter.reset(o.get<host::MeshHolder>());
    // A face whose filter went away keeps the mesh it has.
    if (filter) mesh = own_mesh(*filter);
    if (collider) share_with_collider(*collider, mesh);
  }
  fill();
}

void PlaneMesh::fill() {
  if (!mesh) return;
  // Without vertices the mesh is emptied, whatever the other arrays still hold. Otherwise copies
  // are passed, because the face needs its own arrays for the comparison in the next frame.
  if (vertices.empty())
    refill_mesh(*mesh, {}, {}, {}, {});
  else
    refill_mesh(*mesh, vertices, normals, uvs, triangles);
}

HOST_REGISTER(PlaneMesh, host::Component) {
  t.runs_in_editor();
  t.field("Renderer", &PlaneMesh::Renderer);
  t.field("collider", &PlaneMesh::collider);
}

}  // namespace game
