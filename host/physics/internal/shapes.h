#pragma once
// Collision shapes: what a collider's shape depends on (its key, compared
// at each sync so that an unchanged collider builds nothing).
// Impl::build_shape (shapes.cpp) makes the Bullet shape of a key: boxes,
// spheres and capsules scaled by the transform, meshes as a triangle tree
// or, where a body needs a solid, as a convex hull.
#include <cstdint>
#include <cstring>

#include "host/core/math.h"
#include "host/physics/collider.h"
#include "host/render/mesh.h"

namespace host::physics_detail {

struct ShapeKey {
  ColliderShape type = ColliderShape::Box;
  Vec3 center, size, scale;
  float radius = 0, height = 0;
  int direction = 1;
  const Mesh* mesh = nullptr;
  uint64_t mesh_hash = 0;
  bool convex = false;
  bool hull = false;
  bool faces = false;  // carries its faces for face contacts: a box or hull of a dynamic body
  bool operator==(const ShapeKey& o) const {
    return type == o.type && std::memcmp(&center, &o.center, sizeof center) == 0 &&
           std::memcmp(&size, &o.size, sizeof size) == 0 && std::memcmp(&scale, &o.scale, sizeof scale) == 0 &&
           radius == o.radius && height == o.height && direction == o.direction && mesh == o.mesh &&
           mesh_hash == o.mesh_hash && convex == o.convex && hull == o.hull && faces == o.faces;
  }
};


// Hash of a mesh's positions and triangles.
uint64_t hash_mesh(const Mesh& m);

}  // namespace host::physics_detail
