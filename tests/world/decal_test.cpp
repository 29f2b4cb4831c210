// Mesh-wrap decals: the cut of surfaces to the decal's box and the
// accumulator's welding, then builds through the components in a world.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "host/render/mesh.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "world/decal.h"
#include "world/decal_geometry.h"

namespace {
using game::decal::MeshAccumulator;
using host::Vec3;

const host::Rect kWholeTexture{0, 0, 1, 1};

// A rectangle of two triangles with corners p, p+u, p+u+v, p+v; its normal
// is u x v.
void add_quad(MeshAccumulator& acc, Vec3 p, Vec3 u, Vec3 v, float max_angle = 90) {
  game::decal::add_triangle(acc, max_angle, kWholeTexture, p, p + u, p + u + v);
  game::decal::add_triangle(acc, max_angle, kWholeTexture, p, p + u + v, p + v);
}

float area(const MeshAccumulator& acc) {
  float sum = 0;
  for (size_t i = 0; i + 2 < acc.indices.size(); i += 3) {
    Vec3 a = acc.vertices[acc.indices[i]], b = acc.vertices[acc.indices[i + 1]], c = acc.vertices[acc.indices[i + 2]];
    sum += host::cross(b - a, c - a).length() / 2;
  }
  return sum;
}

TEST(DecalGeometry, SurfacesAreCutToTheBox) {
  struct Case {
    const char* what;
    std::function<void(MeshAccumulator&)> surface;
    size_t triangles;
    float area;
  };
  const Case cases[] = {
      // A wall facing the decal, larger than the box: the box's square, its
      // diagonal cutting off a corner triangle and leaving a pentagon.
      {"flat quad", [](MeshAccumulator& a) { add_quad(a, {-2.3f, -2, 0}, {0, 4, 0}, {4, 0, 0}); }, 4, 1.0f},
      // An inside corner: a back wall at z 0.2 left of x 0.1, a side wall at
      // x 0.1 facing -x (at 90 degrees, still taken).
      {"corner of two walls",
       [](MeshAccumulator& a) {
         add_quad(a, {-2, -2, 0.2f}, {0, 4, 0}, {2.1f, 0, 0});
         add_quad(a, {0.1f, -2, -2}, {0, 0, 2.2f}, {0, 4, 0});
       },
       4, 0.6f + 0.7f},  // each wall one quadrilateral
      // An outside edge: a front face below y 0.1 and the top face behind it.
      {"box edge",
       [](MeshAccumulator& a) {
         add_quad(a, {-2, -2, 0}, {0, 2.1f, 0}, {4, 0, 0});
         add_quad(a, {-2, 0.1f, 0}, {0, 0, 2}, {4, 0, 0});
       },
       4, 0.6f + 0.5f},
      // Faces turned away from the decal's front, outside the box, or lying
      // in a face of the box give nothing.
      {"facing away", [](MeshAccumulator& a) { add_quad(a, {-2, -2, 0}, {4, 0, 0}, {0, 4, 0}); }, 0, 0},
      {"outside", [](MeshAccumulator& a) { add_quad(a, {2, 2, 0}, {0, 1, 0}, {1, 0, 0}); }, 0, 0},
      {"in a box face", [](MeshAccumulator& a) { add_quad(a, {-2, -2, 0.5f}, {0, 4, 0}, {4, 0, 0}); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshAccumulator acc;
    c.surface(acc);
    EXPECT_EQ(acc.indices.size() / 3, c.triangles);
    EXPECT_NEAR(area(acc), c.area, 1e-4);
    for (Vec3 v : acc.vertices) {
      EXPECT_LE(std::abs(v.x), 0.5f + 1e-5f);
      EXPECT_LE(std::abs(v.y), 0.5f + 1e-5f);
      EXPECT_LE(std::abs(v.z), 0.5f + 1e-5f);
    }
    for (host::Vec2 uv : acc.texCoords) {
      EXPECT_GE(uv.x, 0);
      EXPECT_LE(uv.x, 1);
      EXPECT_GE(uv.y, 0);
      EXPECT_LE(uv.y, 1);
    }
  }
}

TEST(DecalGeometry, CloseCornersWeldAndSumTheirNormals) {
  MeshAccumulator acc;
  const host::Rect half{0.5f, 0, 0.5f, 1};
  EXPECT_EQ(acc.AddVertex({0.5f, 0, 0}, {0, 0, -1}, half), 0);
  EXPECT_EQ(acc.AddVertex({0.505f, 0, 0}, {-1, 0, 0}, half), 0);  // within 0.01: the first one
  EXPECT_EQ(acc.AddVertex({0.52f, 0, 0}, {0, 0, -1}, half), 1);
  EXPECT_EQ(acc.vertices[0], (Vec3{0.5f, 0, 0}));
  EXPECT_NEAR(acc.normals[0].x, -std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(acc.normals[0].z, -std::sqrt(0.5f), 1e-5);
  // u runs across the rectangle's half of the texture, clamped at the box.
  EXPECT_FLOAT_EQ(acc.texCoords[0].x, 1.0f);
  EXPECT_FLOAT_EQ(acc.texCoords[0].y, 0.5f);
  acc.Push(0.009f);
  EXPECT_NEAR((acc.vertices[0] - Vec3{0.5f, 0, 0}).length(), 0.009f, 1e-6);
}

TEST(DecalGeometry, ALineAlongAPlaneMeetsItAtItsStart) {
  const game::decal::ClipPlane right = game::decal::box_planes()[0];
  EXPECT_EQ(game::decal::plane_line_cast(right, {-1, 0, 0}, {1, 0, 0}), (Vec3{-0.5f, 0, 0}));
  EXPECT_EQ(game::decal::plane_line_cast(right, {0, 0, 0}, {0, 1, 0}), (Vec3{0, 0, 0}));
  EXPECT_TRUE(game::decal::clip({}).empty());
}

// ---------------------------------------------------------------- in a world

struct DecalWorld : ::testing::Test {
  host::World world;
  std::shared_ptr<host::Material> material = std::make_shared<host::Material>();
  std::shared_ptr<host::Sprite> sprite =
      host::Sprite::create(std::make_shared<host::Texture>(64, 32), {0, 0, 32, 32});

  void SetUp() override { world.create_scene("level", 0); }

  // A static wall quad of 4 x 4 at z, facing -z, on `layer`.
  host::SceneObject& wall(float z, int layer = 0, bool is_static = true) {
    auto& o = world.create_object("Wall");
    o.is_static = is_static;
    o.layer = layer;
    o.transform().set_position({0, 0, z});
    auto mesh = std::make_shared<host::Mesh>("quad");
    mesh->set_vertices({{-2.3f, -2, 0}, {-2.3f, 2, 0}, {1.7f, 2, 0}, {1.7f, -2, 0}});
    mesh->set_triangles({0, 1, 2, 0, 2, 3});
    o.add<host::MeshHolder>()->set_shared_mesh(mesh);
    o.add<host::MeshRenderer>();
    return o;
  }
  template <class D>
  D& decal(host::Vec3 at, host::Vec3 scale) {
    auto& o = world.create_object("Stain");
    o.transform().set_position(at);
    o.transform().set_local_scale(scale);
    auto* d = o.add<D>();
    d->material = material;
    d->sprite = sprite;
    d->initializerenderdecal = d->renderdecal = true;
    return *d;
  }
  static const host::Mesh* mesh_of(const host::Component& c) {
    auto* h = c.object().get<host::MeshHolder>();
    return h ? h->shared_mesh().get() : nullptr;
  }
};

TEST_F(DecalWorld, ADecalOverNothingBuildsAnEmptyMeshOnce) {
  auto& d = decal<game::PrefabDecal>({0, 0, 0}, {1, 1, 1});
  world.run_frames(1, 0.02f);
  const host::Mesh* m = mesh_of(d);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "PrefabDecal");
  EXPECT_TRUE(m->vertices().empty());
  EXPECT_FALSE(d.initializerenderdecal);
  EXPECT_TRUE(d.renderdecal);
  EXPECT_EQ(d.object().get<host::MeshRenderer>()->shared_materials()[0], material);
}

TEST_F(DecalWorld, AStainWrapsOntoTheStaticWallItOverlaps) {
  wall(0.1f);
  wall(0.1f, 3);                        // a layer the decal leaves out
  wall(0.1f, 0, false);                 // not static
  auto& d = decal<game::PrefabDecal>({0, 0, 0}, {0.5f, 0.5f, 0.6f});
  d.affectedLayers = ~(1 << 3);
  world.run_frames(1, 0.02f);
  const host::Mesh* m = mesh_of(d);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->triangles().size(), 3u * 4);  // a corner triangle and a pentagon's three
  for (Vec3 v : m->vertices()) EXPECT_NEAR(v.z, 0.1f / 0.6f - 0.009f, 1e-4);  // lifted toward the decal
  // The texture coordinates show the sprite's half of the texture.
  for (host::Vec2 uv : m->uv()) EXPECT_LE(uv.x, 0.5f + 1e-6f);
}

TEST_F(DecalWorld, OnlyBothRequestFlagsBuildAndNoMaterialClearsTheMesh) {
  wall(0.1f);
  auto& d = decal<game::Decal>({0, 0, 0}, {1, 1, 1});
  d.initializerenderdecal = false;
  world.run_frames(1, 0.02f);
  EXPECT_EQ(mesh_of(d), nullptr);
  d.initializerenderdecal = true;
  d.renderdecal = false;
  world.run_frames(1, 0.02f);
  EXPECT_EQ(mesh_of(d), nullptr);
  d.renderdecal = true;
  world.run_frames(1, 0.02f);
  ASSERT_TRUE(mesh_of(d));
  EXPECT_EQ(mesh_of(d)->name, "Decal");
  EXPECT_FALSE(mesh_of(d)->triangles().empty());

  d.material.reset();
  d.initializerenderdecal = true;
  world.run_frames(1, 0.02f);
  EXPECT_EQ(mesh_of(d), nullptr);
}

// A spawned decal does not wrap onto another spawned decal's object.
TEST_F(DecalWorld, ADecalLeavesOutObjectsCarryingItsOwnKind) {
  host::SceneObject& w = wall(0.1f);
  w.add<game::PrefabDecal>();
  auto& d = decal<game::PrefabDecal>({0, 0, 0}, {1, 1, 1});
  auto& s = decal<game::Decal>({0, 0, 0}, {1, 1, 1});
  world.run_frames(1, 0.02f);
  EXPECT_TRUE(mesh_of(d)->triangles().empty());
  EXPECT_FALSE(mesh_of(s)->triangles().empty());  // a scene decal takes it
}

}  // namespace
