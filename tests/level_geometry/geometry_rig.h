#pragma once
// Scene pieces the level geometry tests build rooms from: boxes with their
// components, the face and wall slab templates the scenes use, materials.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/data/template.h"
#include "host/physics/collider.h"
#include "host/physics/physics.h"
#include "host/render/material.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "level_geometry/mesh_maker.h"
#include "level_geometry/mesh_maker_inner.h"
#include "level_geometry/plane_mesh.h"
#include "level_geometry/wall_slab.h"

namespace geometry_rig {

inline std::shared_ptr<host::Mesh> shown(const host::SceneObject& o) {
  auto* h = o.get<host::MeshHolder>();
  return h ? h->shared_mesh() : nullptr;
}

// The height where a ray straight down from `from` meets the first collider.
inline float ray_down(host::World& world, host::Vec3 from) {
  host::RaycastHit hit;
  EXPECT_TRUE(world.service<host::Physics>().raycast(from, host::Vec3::down(), 50, host::Physics::kAllLayers, &hit))
      << from.str();
  return hit.point.y;
}

inline std::shared_ptr<host::Material> material(const std::string& name) {
  return std::make_shared<host::Material>(host::Shader::find("Host/Standard"), name);
}

// A template of an object carrying a mesh filter, renderer and mesh
// collider and component T (T's renderer reference set where it has one).
template <class T>
std::shared_ptr<host::Template> builder_template(host::World& world, const std::string& name) {
  host::SceneObject& o = world.create_object(name);
  o.add<host::MeshHolder>();
  auto* r = o.add<host::MeshRenderer>();
  o.add<host::MeshCollider>();
  T* c = o.add<T>();
  if constexpr (std::is_base_of_v<game::WallSlab, T>) c->Renderer = r;
  auto t = host::Template::capture(o, name);
  world.destroy_immediate(o);
  return t.value();
}

inline game::MeshMaker& box(host::World& world, const std::string& name = "MeshMaker(Clone)") {
  host::SceneObject& o = world.create_object(name);
  o.add<host::MeshHolder>();
  o.add<host::MeshRenderer>();
  o.add<host::MeshCollider>();
  game::MeshMaker* m = o.add<game::MeshMaker>();
  m->meshmakerscript = m;
  return *m;
}

// A box that can be made hollow: the six slab templates and the face and
// inner-shell templates set.
inline game::MeshMaker& room(host::World& world, host::Vec3 size, float thickness) {
  game::MeshMaker& m = box(world);
  m.Size = size;
  m.Thickness = thickness;
  m.left = builder_template<game::left>(world, "left");
  m.right = builder_template<game::right>(world, "right");
  m.back = builder_template<game::back>(world, "back");
  m.front = builder_template<game::front>(world, "front");
  m.bottom = builder_template<game::bottom>(world, "bottom");
  m.top = builder_template<game::top>(world, "top");
  m.PlaneMesh = builder_template<game::PlaneMesh>(world, "PlaneMesh");
  auto inner = builder_template<game::MeshMakerInner>(world, "MeshMakerInner");
  m.meshMakerinner = inner;
  return m;
}

// A carve shape: an object whose mesh collider is a box of [lo, hi] about
// the object, placed at the middle (locally, under `parent`).
inline host::SceneObject& carve_shape(host::World& world, host::Vec3 lo, host::Vec3 hi,
                                      host::Transform* parent = nullptr) {
  host::SceneObject& o = parent ? world.create_object("Cutter", *parent) : world.create_object("Cutter");
  o.transform().set_local_position((lo + hi) * 0.5f);
  auto mesh = std::make_shared<host::Mesh>();
  const game::BoxMeshData d = game::build_box(hi - lo, game::FaceUVSettings{});
  mesh->set_vertices(d.vertices);
  mesh->set_triangles(d.triangles);
  o.add<host::MeshCollider>()->set_shared_mesh(mesh);
  return o;
}

}  // namespace geometry_rig
