// The shipped workshop: what each of its level geometry tools leaves in the
// level once the scene has started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "host/data/asset_store.h"
#include "host/data/scene_file.h"
#include "host/physics/physics.h"
#include "host/scene/world.h"
#include "level_geometry/edit_mesh.h"
#include "level_geometry/mesh_maker.h"
#include "tests/level_geometry/geometry_rig.h"
#include "level_geometry/mesh_maker_inner.h"
#include "level_geometry/plane_mesh.h"
#include "level_geometry/serialize_mesh.h"
#include "tests/log_count.h"

namespace workshop_test {
using host::Vec3;

using geometry_rig::ray_down;
using geometry_rig::shown;

struct Workshop : ::testing::Test {
  host::AssetStore store{std::string(PROJECT_SOURCE_DIR) + "/content"};
  host::World world;
  void SetUp() override {
    auto scene = host::load_scene_file(world, "scenes/workshop.json", store);
    ASSERT_TRUE(scene) << scene.error();
    world.run_frames(3, 0.02f);
  }
  host::SceneObject& object(const char* name) {
    host::SceneObject* o = world.find(name);
    EXPECT_TRUE(o) << name;
    return o ? *o : world.create_object("missing");
  }
};

TEST_F(Workshop, TheCrateIsTheUnitCubeAtItsScale) {
  auto mesh = shown(object("Crate"));
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertex_count(), 24);
  EXPECT_EQ(mesh->bounds().size(), Vec3(1, 1, 1));
  EXPECT_NEAR(ray_down(world, {-4, 10, 6}), 1.5f, 1e-4f);
}

// The booth's inner shell lies the thickness inside the booth's faces, with
// six faces of its own.
TEST_F(Workshop, TheBoothIsLinedByItsInnerShell) {
  auto* shell = world.find_component<game::MeshMakerInner>();
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->transform().parent(), &object("Booth").transform());
  EXPECT_EQ(shell->Size, Vec3(-2.8f, -2.8f, -2.8f));
  ASSERT_EQ(shell->planes.size(), 6u);
  for (const auto& face : shell->planes) {
    ASSERT_TRUE(face && face->mesh);
    EXPECT_EQ(face->mesh->vertex_count(), 4);
    for (const Vec3& v : face->mesh->vertices())
      EXPECT_NEAR(std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}), 1.4f, 1e-5f);
  }
}

// Two front corners stored lowered: the plinth's top slopes down to the
// front, in what it shows and in what stands on it.
TEST_F(Workshop, ThePlinthKeepsTheShapeItsVertexHandlesGiveIt) {
  host::SceneObject& plinth = object("Sloped Plinth");
  ASSERT_TRUE(plinth.get<game::EditMesh>());
  EXPECT_TRUE(plinth.get<game::MeshMaker>()->EditVerticesMode);
  EXPECT_EQ(plinth.get<game::EditMesh>()->verthandles.size(), 24u);
  auto mesh = shown(plinth);
  ASSERT_TRUE(mesh);
  EXPECT_NEAR(mesh->bounds().max().y, 0.5f, 1e-5f);
  float front_top = -1;
  for (const Vec3& v : mesh->vertices())
    if (v.z > 0) front_top = std::max(front_top, v.y);
  EXPECT_NEAR(front_top, -0.2f, 1e-5f);
  EXPECT_NEAR(ray_down(world, {-4, 10, 10.6f}), 1.0f - 0.1f * 0.7f / 3, 0.02f);   // near the back
  EXPECT_NEAR(ray_down(world, {-4, 10, 13.4f}), 1.0f - 2.9f * 0.7f / 3, 0.02f);  // near the front
}

// The step carries no builder: its shape comes back from its stored arrays,
// once for what it shows and once, as a separate copy, for its collider.
TEST_F(Workshop, TheStepIsRebuiltFromItsStoredMesh) {
  host::SceneObject& step = object("Stored Step");
  EXPECT_FALSE(step.get<game::MeshMaker>());
  auto* stored = step.get<game::SerializeMesh>();
  ASSERT_TRUE(stored && stored->serialized);
  auto mesh = shown(step);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertex_count(), 24);
  EXPECT_EQ(mesh->bounds().size(), Vec3(2, 0.5f, 2));
  auto collider = step.get<host::MeshCollider>()->mesh;
  ASSERT_TRUE(collider);
  EXPECT_NE(collider, mesh);
  EXPECT_EQ(collider->vertices(), mesh->vertices());
  EXPECT_NEAR(ray_down(world, {4, 10, 14}), 0.5f, 1e-4f);
  EXPECT_EQ(test::errors(world.log()), 0u);
}

}  // namespace workshop_test
