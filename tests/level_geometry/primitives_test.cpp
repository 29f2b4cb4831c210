/*
 * Checks a five-sided wedge, a unit cube and a component that carries a mesh through a saved
 * scene. Each test sets up objects in a world, runs a frame so that the components build, and
 * reads the mesh shown. The wedge checks rely on a fixed vertex order: 0 to 3 left slope, 4 to 6
 * back end, 7 to 9 front end, 10 to 13 right slope, 14 to 17 top. The save test saves from one
 * world and loads into another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/data/scene_file.h"
#include "level_geometry/create_box_mesh.h"
#include "level_geometry/five_sided_shape.h"
#include "level_geometry/serialize_mesh.h"
#include "tests/level_geometry/geometry_rig.h"
#include "tests/temp_folder.h"

namespace primitives_test {
using namespace game;
using geometry_rig::shown;
using host::Vec2;
using host::Vec3;

struct Primitives : ::testing::Test {
  host::World world;
  FiveSidedShape& wedge(Vec3 size = {1, 1, 1}) {
    host::SceneObject& o = world.create_object("Wedge");
    o.add<host::MeshHolder>();
    o.add<host::MeshRenderer>();
    o.add<host::MeshCollider>();
    auto* w = o.add<FiveSidedShape>();
    w->Size = size;
    return *w;
  }
};

TEST_F(Primitives, WedgeHasItsFiveFacesSeenFromOutside) {
  FiveSidedShape& w = wedge();
  world.frame(0.02f);
  auto mesh = shown(w.object());
  ASSERT_TRUE(mesh);
  // Three quads and two triangles that share no vertices: 3 * 4 + 2 * 3 = 18 vertices and 3 * 6 +
  // 2 * 3 = 24 indices. The ridge lies at the bottom, so the fifth face is the top quad.
  ASSERT_EQ(mesh->vertex_count(), 18);
  ASSERT_EQ(mesh->triangles().size(), 24u);
  EXPECT_EQ(w.object().get<host::MeshCollider>()->mesh, mesh);
  const auto& v = mesh->vertices();
  EXPECT_EQ(v[3], Vec3(0, -0.5f, 0.5f));   // the ridge
  EXPECT_EQ(v[0], Vec3(0, -0.5f, -0.5f));
  EXPECT_EQ(v[14], Vec3(-0.5f, 0.5f, -0.5f));  // the top
  EXPECT_EQ(v[15], Vec3(0.5f, 0.5f, -0.5f));
  EXPECT_EQ(mesh->normals()[4], Vec3(0, 0, -1));
  EXPECT_EQ(mesh->normals()[7], Vec3(0, 0, 1));
  const Vec3 centre{0, 1.f / 6, 0};  // inside the prism
  const auto t = mesh->triangles();
  for (size_t i = 0; i < t.size(); i += 3) {
    const Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    // The normal given by the winding must point the same way as the line from an inner point to
    // the triangle's middle. The inner point has the height of the end triangle's centroid, (0.5 +
    // 0.5 - 0.5) / 3 = 1/6. Reversed winding makes the product negative.
    const Vec3 n = host::cross(b - a, c - a);
    EXPECT_GT(host::dot(n, (a + b + c) * (1.f / 3) - centre), 0) << "triangle " << i / 3 << " faces inwards";
  }
}

TEST_F(Primitives, WedgeUVsFollowItsFaceSettings) {
  // At size (1, 2, 4) the left slope takes (z, y) = (4, 2) and the right one swaps them. A quarter
  // turn maps (x, y) to (-y, x), so back corner (1, 1) goes to (-1, 1). The ridge at (0.5, 0) gets
  // the offset alone, which gives (0.75, 0.5).
  struct Case {
    const char* what;
    Vec3 size;
    void (*set)(FiveSidedShape&);
    int vertex;
    Vec2 uv;
  } cases[] = {
      {"left slope extent", {1, 2, 4}, [](FiveSidedShape&) {}, 0, {4, 2}},
      {"right slope extent", {1, 2, 4}, [](FiveSidedShape&) {}, 10, {2, 4}},
      {"back end rotated", {1, 1, 1}, [](FiveSidedShape& w) { w.back_angle_UV = 90; }, 4, {-1, 1}},
      {"back end second corner rotated", {1, 1, 1}, [](FiveSidedShape& w) { w.back_angle_UV = 90; }, 5, {-1, 0}},
      {"back end ridge neither scaled nor rotated", {1, 1, 1},
       [](FiveSidedShape& w) {
         w.back_angle_UV = 90;
         w.back_UV = {3, 3};
         w.back_offset_UV = {0.25f, 0.5f};
       },
       6, {0.75f, 0.5f}},
      {"front end ridge", {2, 1, 1}, [](FiveSidedShape&) {}, 9, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FiveSidedShape& w = wedge(c.size);
    c.set(w);
    world.frame(0.02f);
    const Vec2 got = shown(w.object())->uv()[c.vertex];
    EXPECT_NEAR(got.x, c.uv.x, 1e-5f);
    EXPECT_NEAR(got.y, c.uv.y, 1e-5f);
  }
  FiveSidedShape& w = wedge();
  world.frame(0.02f);
  const auto before = shown(w.object())->uv();
  w.bottom_UV = {5, 5};
  w.bottom_offset_UV = {1, 1};
  w.bottom_angle_UV = 45;
  world.frame(0.02f);
  EXPECT_EQ(shown(w.object())->uv(), before);  // no bottom face
}

TEST_F(Primitives, UnitCubeFillsOnlyItsOwnObjectsMesh) {
  auto shared = std::make_shared<host::Mesh>("shared");
  shared->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  shared->set_triangles({0, 1, 2});
  host::SceneObject& a = world.create_object("Cube");
  a.add<host::MeshHolder>()->set_shared_mesh(shared);
  a.add<CreateBoxMesh>();
  host::SceneObject& b = world.create_object("Other");
  b.add<host::MeshHolder>()->set_shared_mesh(shared);
  world.frame(0.02f);
  EXPECT_EQ(shared->vertex_count(), 3);
  auto cube = shown(a);
  // The cube must swap the shared mesh for one of its own; filling it in place would turn Other
  // into a cube too.
  ASSERT_NE(cube, shared);
  EXPECT_EQ(cube->vertex_count(), 24);
  EXPECT_EQ(cube->bounds().size(), Vec3(1, 1, 1));
  for (int f = 0; f < 6; ++f) EXPECT_EQ(cube->uv()[4 * f], Vec2(1, 1));
}

TEST_F(Primitives, StoredMeshComesBackEqualAfterSaveAndLoad) {
  FiveSidedShape& w = wedge({2, 1, 3});
  world.frame(0.02f);
  // A mesh made in memory, shown by an object that does not build it.
  host::SceneObject& o = world.create_object("Kept");
  // A clone keeps this mesh independent of the wedge, which is destroyed before the frame that
  // sets serialized.
  o.add<host::MeshHolder>()->set_mesh(shown(w.object())->clone());
  o.add<host::MeshCollider>();
  auto* keep = o.add<SerializeMesh>();
  world.destroy_immediate(w.object());
  world.frame(0.02f);
  ASSERT_TRUE(keep->serialized);
  // This shared pointer keeps the mesh alive for the comparison after the holder is emptied below.
  const auto made = shown(o);

  test::TempFolder folder("kept-mesh-");
  const std::string path = (folder / "kept.json").string();
  // Stored without the mesh itself: the component's arrays carry it.
  o.get<host::MeshHolder>()->set_shared_mesh(nullptr);
  auto saved = host::save_scene_file(world, *o.scene(), path);
  ASSERT_TRUE(saved) << saved.error();
  host::World play;
  auto scene = host::load_scene_file(play, path);
  ASSERT_TRUE(scene) << scene.error();
  host::SceneObject* back = play.find("Kept");
  ASSERT_TRUE(back);
  auto mesh = shown(*back);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertices(), made->vertices());
  EXPECT_EQ(mesh->triangles(), made->triangles());
  EXPECT_EQ(mesh->uv(), made->uv());
  EXPECT_EQ(mesh->sub_mesh_count(), 1);
  EXPECT_EQ(mesh->normals().size(), 18u);  // recalculated
  auto* collider = back->get<host::MeshCollider>();
  ASSERT_TRUE(collider->mesh);
  // The collider gets a separate mesh with equal vertices, unlike the wedge, whose collider shares
  // the shown one.
  EXPECT_NE(collider->mesh, mesh);
  EXPECT_EQ(collider->mesh->vertices(), mesh->vertices());
}

}  // namespace primitives_test
