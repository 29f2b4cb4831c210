#pragma once
// The mesh a free-form carve makes (a box with a tunnel), kept in stored
// arrays so that the shape is rebuilt whenever the scene loads, shown and
// used for collision by its own object.
#include <memory>
#include <vector>

#include "host/core/math.h"
#include "host/physics/collider.h"
#include "host/render/mesh.h"
#include "host/render/renderer.h"
#include "host/scene/component.h"

namespace game {

class CarvedMeshShape : public host::Component {
  HOST_TYPE(CarvedMeshShape)
 public:
  host::Ref<host::MeshRenderer> Renderer;
  host::Ref<host::MeshHolder> filter;
  host::Ref<host::MeshCollider> collider;
  std::shared_ptr<host::Mesh> mesh;
  std::vector<host::Vec3> vertices;
  std::vector<host::Vec3> normales;
  std::vector<host::Vec2> uvs;
  std::vector<int> triangles;

  void setVertices(std::vector<host::Vec3> verts) { vertices = std::move(verts); }
  void setNormals(std::vector<host::Vec3> norm) { normales = std::move(norm); }
  void setUVs(std::vector<host::Vec2> uv) { uvs = std::move(uv); }
  void setTriangles(std::vector<int> tris) { triangles = std::move(tris); }
  static host::Vec2 Rotate(host::Vec2 input, float angle);

  void on_start() override { refill(); }
  void on_frame() override { refill(); }

 private:
  void refill();
};

}  // namespace game
