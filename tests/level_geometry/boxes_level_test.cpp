/*
 * Loads a real scene from the content folder and checks that its boxes build meshes, colliders and
 * a walkable surface, and that they survive an edit and save. The boxes build themselves while
 * frames run, so each test steps the world before looking at geometry. The last test runs the
 * editor on a copy in a temporary folder, loads what it saved into a second world and compares
 * every vertex.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/app/editor.h"
#include "host/data/scene_file.h"
#include "host/nav/nav_world.h"
#include "host/physics/physics.h"
#include "host/scene/world.h"
#include "level_geometry/mesh_maker.h"
#include "tests/level_geometry/geometry_rig.h"
#include "tests/temp_folder.h"

namespace boxes_level_test {
using host::Vec3;
using game::MeshMaker;

// An absolute path from the build's macro, so the tests do not depend on the working directory.
const std::string kContent = std::string(PROJECT_SOURCE_DIR) + "/content";
const std::string kLevel = "scenes/boxes_level.json";

using geometry_rig::ray_down;
using geometry_rig::shown;

TEST(BoxesLevel, LoadsWithItsMeshesAndCollidersInPlace) {
  host::AssetStore store(kContent);
  host::World world;
  auto scene = host::load_scene_file(world, kLevel, store);
  ASSERT_TRUE(scene) << scene.error();
  world.run_frames(2, 0.02f);

  auto boxes = world.find_components<MeshMaker>();
  ASSERT_EQ(boxes.size(), 7u);
  for (MeshMaker* m : boxes) {
    SCOPED_TRACE(m->object().name);
    // The name ends in the instance id of this run, so it is built here and not compared with a
    // fixed string.
    const std::string suffix = "MeshMaker_" + std::to_string(m->instance_id());
    EXPECT_TRUE(m->object().name.ends_with(suffix));
    // A box in face mode shows six separate quads and has no mesh of its own to compare, so the
    // checks below are skipped for it.
    if (m->FaceMode) {
      ASSERT_EQ(m->planes.size(), 6u);
      for (const auto& p : m->planes) EXPECT_EQ(p->mesh->vertex_count(), 4);
      continue;
    }
    auto mesh = shown(m->object());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertex_count(), 24);
    EXPECT_EQ(mesh->bounds().size(), m->Size);
    auto* collider = m->object().get<host::MeshCollider>();
    ASSERT_TRUE(collider);
    // The same mesh object is expected, not an equal copy, so what is seen and what is hit cannot
    // drift apart.
    EXPECT_EQ(collider->mesh, mesh);
  }

  // The player stands on the floor and on the block, and the walls close the room.
  EXPECT_NEAR(ray_down(world, {0, 10, -3}), 0, 1e-4f);
  EXPECT_NEAR(ray_down(world, {3, 10, 2}), 2, 1e-4f);
  EXPECT_NEAR(ray_down(world, {-4, 10, 4}), 3, 1e-4f);  // the pillar's top face
  host::RaycastHit hit;
  ASSERT_TRUE(world.service<host::Physics>().raycast({0, 1, 0}, Vec3::forward(), 50, host::Physics::kAllLayers, &hit));
  // Cast from the origin at height 1, the ray stops at the wall's inner face, 9.5 units out.
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-4f);
  ASSERT_TRUE(world.service<host::Physics>().raycast({0, 1, 0}, Vec3::left(), 50, host::Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.point.x, -9.5f, 1e-4f);
}

// The boxes make their meshes in their first frame, after the navigation mesh
// was first built: the walkable surface must still come from them.
TEST(BoxesLevel, TheNavigationSurfaceLiesOnTheBuiltFloor) {
  host::AssetStore store(kContent);
  host::World world;
  auto scene = host::load_scene_file(world, kLevel, store);
  ASSERT_TRUE(scene) << scene.error();
  auto& nav = world.service<host::NavWorld>();
  world.run_frames(3, 0.02f);
  ASSERT_TRUE(nav.mesh().built());
  auto on_floor = nav.mesh().nearest_point({0, 0, -3});
  ASSERT_TRUE(on_floor);
  // The tolerance is wide because a navigation surface only approximates the floor; the next line
  // checks that the surface really reaches this spot and is not just the nearest edge.
  EXPECT_NEAR(on_floor->y, 0, 0.3f);
  EXPECT_NEAR(on_floor->z, -3, 0.3f);
}

// What each box shows: its own mesh, or its faces' quads in face order.
std::vector<std::vector<Vec3>> geometry(host::World& world) {
  std::vector<std::vector<Vec3>> out;
  for (MeshMaker* m : world.find_components<MeshMaker>()) {
    if (m->FaceMode) {
      for (const auto& p : m->planes) out.push_back(p->mesh->vertices());
    } else {
      out.push_back(shown(m->object())->vertices());
    }
  }
  return out;
}

TEST(BoxesLevel, EditorBuildsAndSavesAndTheSavedSceneLoadsTheSame) {
  test::TempFolder folder("boxes-level-");
  std::filesystem::create_directories(folder / "scenes");
  // The editor works on a copy, so its output lands in the temporary folder and the real content
  // is left alone.
  std::filesystem::copy_file(kContent + "/" + kLevel, folder / kLevel);
  host::AssetStore store(folder.path());
  host::World editor;
  host::EditorOptions options;
  options.scene = kLevel;
  options.frames = 2;
  options.out = "scenes/edited.json";
  auto report = host::run_editor(editor, options, store);
  ASSERT_TRUE(report) << report.error();
  const auto built = geometry(editor);
  // Seven boxes give twelve entries: six with one mesh each, and the pillar with six face quads.
  ASSERT_EQ(built.size(), 6u + 6u);
  // Empty lists would compare equal below and prove nothing, so each entry must hold vertices.
  for (const auto& v : built) EXPECT_FALSE(v.empty());

  host::World play;
  auto scene = host::load_scene_file(play, options.out, store);
  ASSERT_TRUE(scene) << scene.error();
  // The faces made while editing were saved with the pillar and are reused.
  MeshMaker* pillar = nullptr;
  for (MeshMaker* m : play.find_components<MeshMaker>())
    if (m->FaceMode) pillar = m;
  ASSERT_TRUE(pillar);
  // Counted before any frame runs, so these six children come from the saved file. The same count
  // after the frames shows that no second set was built on top of them.
  EXPECT_EQ(pillar->transform().child_count(), 6);
  play.run_frames(2, 0.02f);
  EXPECT_EQ(pillar->transform().child_count(), 6);
  // Compares positions exactly and in order, so it also needs the boxes to be found in the same
  // order in both worlds.
  EXPECT_EQ(geometry(play), built);
  for (MeshMaker* m : play.find_components<MeshMaker>()) {
    if (m->FaceMode) continue;
    auto* collider = m->object().get<host::MeshCollider>();
    EXPECT_EQ(collider->mesh, shown(m->object()));
  }
}

}  // namespace boxes_level_test
