#pragma once
// Keeps a mesh made in memory with the scene: at the first scene start its
// vertices, first UV set and triangles go into hidden stored fields, and
// whenever the component is made from stored data the mesh is rebuilt from
// them (normals recalculated, one sub-mesh), for its filter and, as a
// separate copy, for its collider.
#include <memory>
#include <vector>

#include "host/core/math.h"
#include "host/render/mesh.h"
#include "host/scene/component.h"

namespace game {

class SerializeMesh : public host::Component {
  HOST_TYPE(SerializeMesh)
 public:
  std::vector<host::Vec2> uv;
  std::vector<host::Vec3> verticies;
  std::vector<int> triangles;
  bool serialized = false;

  void on_create() override;
  void on_start() override;
  // Stores the arrays of the object's mesh.
  void Serialize();
  // A new mesh made from the stored arrays; null when they do not make one.
  std::shared_ptr<host::Mesh> Rebuild();
};

}  // namespace game
