#pragma once
// One face of a box built in face mode: an object of its own that shows and
// collides with exactly the quad its owner last handed over.
#include <memory>
#include <vector>

#include "host/core/math.h"
#include "host/physics/collider.h"
#include "host/render/renderer.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"

namespace game {

class PlaneMesh : public host::Component {
  HOST_TYPE(PlaneMesh)
 public:
  host::Ref<host::MeshHolder> filter;
  std::shared_ptr<host::Mesh> mesh;
  host::Ref<host::MeshRenderer> Renderer;
  host::Ref<host::MeshCollider> collider;
  std::vector<host::Vec3> vertices;
  std::vector<host::Vec3> normals;
  std::vector<host::Vec2> uvs;
  std::vector<int> triangles;

  // The owner hands its arrays over; the next fill uses them.
  void setVertices(std::vector<host::Vec3> verts) { vertices = std::move(verts); }
  void setNormals(std::vector<host::Vec3> norm) { normals = std::move(norm); }
  void setUVs(std::vector<host::Vec2> uv) { uvs = std::move(uv); }
  void setTriangles(std::vector<int> tris) { triangles = std::move(tris); }
  void setMaterial(std::shared_ptr<host::Material> mat);

  void on_start() override;
  void on_frame() override;

 private:
  void fill();
};

// Builder classes that make PlaneMesh faces for themselves.
bool is_face_builder(const host::Component& c);
// The object of the builder that owns a face object: the nearest object,
// from the face's own upwards, carrying a face builder; null when none.
host::SceneObject* face_owner(const host::SceneObject& face);
// The PlaneMesh components of `builder` (and its active descendants, depth
// first) that belong to it and not to a builder nested inside it.
std::vector<PlaneMesh*> own_faces(const host::SceneObject& builder, bool include_self = true);

// The object's component of kind T, added when it has none.
template <class T>
T* get_or_add(host::SceneObject& o) {
  if (T* c = o.get<T>()) return c;
  return o.add<T>();
}

// Gives `holder` a mesh of its own when it holds none, or one that other
// objects or a file share (clearing that would change them too); returns it.
std::shared_ptr<host::Mesh> own_mesh(host::MeshHolder& holder);
// Puts the arrays into the mesh unless it already holds exactly them, so
// that a collider sharing it rebuilds only when the shape changed.
void refill_mesh(host::Mesh& mesh, std::vector<host::Vec3> vertices, std::vector<host::Vec3> normals,
                 std::vector<host::Vec2> uvs, std::vector<int> triangles);
// Gives the collider `mesh` as its shape, shared, unless it already has it.
void share_with_collider(host::MeshCollider& collider, const std::shared_ptr<host::Mesh>& mesh);

}  // namespace game
