#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/app/editor.h"
#include "host/data/scene_file.h"
#include "host/physics/physics.h"
#include "host/scene/world.h"
#include "tests/level_geometry/geometry_rig.h"
#include "tests/temp_folder.h"

namespace room_level_test {
using game::MeshMaker;
using game::WallSlab;
using geometry_rig::shown;
using host::Vec3;

const std::string kContent = std::string(PROJECT_SOURCE_DIR) + "/content";

// A room box to be made hollow at its first frame, of the shipped wall
// templates and material.
const char* kRoomScene = R"({
  "format": "scene", "version": 1, "name": "room",
  "objects": [
    {"id": 1, "name": "Room", "static": true, "layer": 8, "position": [2, 1, -3], "euler": [0, 90, 0],
     "components": [
       {"id": 2, "type": "MeshHolder"},
       {"id": 3, "type": "MeshRenderer", "fields": {"materials": [{"$asset": "materials/wall.json"}]}},
       {"id": 4, "type": "MeshCollider"},
       {"id": 5, "type": "MeshMaker", "fields": {"meshmakerscript": {"$ref": 5}, "Size": [6, 3, 8], "Thickness": 0.25,
         "MakeHollow": true,
         "left": {"$asset": "templates/left.json"}, "right": {"$asset": "templates/right.json"},
         "back": {"$asset": "templates/back.json"}, "front": {"$asset": "templates/front.json"},
         "bottom": {"$asset": "templates/bottom.json"}, "top": {"$asset": "templates/top.json"}}}]}
  ]
})";

struct Shown {
  std::vector<Vec3> vertices;
  std::vector<std::vector<int>> sub_meshes;
  std::vector<std::string> materials;
};
Shown what_shows(const host::SceneObject& o) {
  Shown s;
  auto mesh = shown(o);
  if (!mesh) return s;
  s.vertices = mesh->vertices();
  for (int i = 0; i < mesh->sub_mesh_count(); ++i) s.sub_meshes.push_back(mesh->triangles(i));
  for (const auto& m : o.get<host::MeshRenderer>()->shared_materials()) s.materials.push_back(m ? m->name : "");
  return s;
}

TEST(RoomLevel, RoomBuiltAndSavedByTheEditorLoadsWithTheSameGeometry) {
  test::TempFolder folder("room-level-");
  folder.write("room.json", kRoomScene);
  host::AssetStore store(kContent);
  host::World editor;
  host::EditorOptions options;
  options.scene = (folder / "room.json").string();
  options.frames = 2;
  options.calls = {"Room.buildMesh"};
  options.out = (folder / "saved.json").string();
  auto report = host::run_editor(editor, options, store);
  ASSERT_TRUE(report) << report.error();
  host::SceneObject* room = editor.find("Room", true);
  ASSERT_TRUE(room);
  const Shown built = what_shows(*room);
  ASSERT_EQ(built.sub_meshes.size(), 1u);
  EXPECT_EQ(built.sub_meshes[0].size(), 6u * 36);
  EXPECT_EQ(built.materials, std::vector<std::string>{"wall"});

  host::World play;
  auto scene = host::load_scene_file(play, options.out, store);
  ASSERT_TRUE(scene) << scene.error();
  play.run_frames(2, 0.02f);
  room = play.find("Room", true);
  ASSERT_TRUE(room);
  auto* box = room->get<MeshMaker>();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isBuilt);
  EXPECT_TRUE(box->isHollow);
  const Shown loaded = what_shows(*room);
  EXPECT_EQ(loaded.vertices, built.vertices);
  EXPECT_EQ(loaded.sub_meshes, built.sub_meshes);
  EXPECT_EQ(loaded.materials, built.materials);
  EXPECT_EQ(room->get<host::MeshCollider>()->mesh, shown(*room));
  // The slabs stay with the room, hidden, under their wall names.
  ASSERT_EQ(room->transform().child_count(), 6);
  for (host::Transform* t : room->transform().children()) {
    EXPECT_FALSE(t->object().active_self());
    EXPECT_NE(t->object().name.find("(Clone)_"), std::string::npos) << t->object().name;
  }
  // The floor slab's top carries what stands in the room.
  host::RaycastHit hit;
  ASSERT_TRUE(play.service<host::Physics>().raycast({2, 1, -3}, Vec3::down(), 10, host::Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.point.y, 1 - 1.5f + 0.25f, 1e-4f);
}

TEST(RoomLevel, ShippedStoreRoomIsOneMergedHollowBoxWithADoorCarved) {
  host::AssetStore store(kContent);
  host::World world;
  auto scene = host::load_scene_file(world, "scenes/level_02.json", store);
  ASSERT_TRUE(scene) << scene.error();
  world.run_frames(2, 0.02f);
  host::SceneObject* room = world.find("Storage Room", true);
  ASSERT_TRUE(room);
  EXPECT_TRUE(room->get<MeshMaker>()->isBuilt);
  auto mesh = shown(*room);
  ASSERT_TRUE(mesh);
  // Five slabs and the three pieces left around the door of the south wall.
  EXPECT_EQ(mesh->triangles(0).size(), 8u * 36);
  EXPECT_EQ(room->transform().child_count(), 6);
  // Floor under the player's start, walls and ceiling where the room's were.
  auto& physics = world.service<host::Physics>();
  struct Ray {
    Vec3 from, direction;
    float at;
    float Vec3::*axis;
  } rays[] = {
      {{6, 2, 26}, Vec3::down(), 0, &Vec3::y},     {{6, 2, 26}, Vec3::up(), 5, &Vec3::y},
      {{6, 2, 26}, Vec3::right(), 16, &Vec3::x},   {{6, 2, 26}, Vec3::left(), -4, &Vec3::x},
      {{6, 2, 26}, Vec3::forward(), 40, &Vec3::z}, {{3, 2, 26}, Vec3::back(), 16, &Vec3::z},
      {{6, 4.7f, 26}, Vec3::back(), 16, &Vec3::z},  // over the door
  };
  for (const Ray& r : rays) {
    host::RaycastHit hit;
    ASSERT_TRUE(physics.raycast(r.from, r.direction, 50, host::Physics::kAllLayers, &hit)) << r.direction.str();
    EXPECT_NEAR(hit.point.*r.axis, r.at, 1e-4f) << r.direction.str();
  }
  // Through the door: nothing in the way.
  host::RaycastHit hit;
  EXPECT_FALSE(physics.raycast({6, 2, 26}, Vec3::back(), 50, host::Physics::kAllLayers, &hit));
}

}  // namespace room_level_test

namespace room_level_test {

// The walk of the hollow_room scene: through a box carved with a tunnel and
// out of a carved door, past a wedge ramp.
TEST(RoomLevel, HollowRoomHasATunnelThroughABoxAndARamp) {
  host::AssetStore store(kContent);
  host::World world;
  auto scene = host::load_scene_file(world, "scenes/hollow_room.json", store);
  ASSERT_TRUE(scene) << scene.error();
  world.run_frames(2, 0.02f);
  host::SceneObject* tunnel = world.find("Tunnel", true);
  ASSERT_TRUE(tunnel);
  auto* box = tunnel->get<MeshMaker>();
  EXPECT_TRUE(box->isCarvedAndReBuilt);
  EXPECT_FALSE(box->enabled());
  auto& physics = world.service<host::Physics>();
  host::RaycastHit hit;
  const int solid = ~(1 << 10);  // not the trigger pads
  // Along the walk: through the tunnel and the door, nothing in the way.
  EXPECT_FALSE(physics.raycast({6, 2, 20}, Vec3::forward(), 30, solid, &hit))
      << (hit.collider ? hit.collider->object().name : "") << " at " << hit.point.str();
  // Beside the tunnel the box stands; the tunnel's floor carries the walk.
  ASSERT_TRUE(physics.raycast({4, 2, 20}, Vec3::forward(), 30, solid, &hit));
  EXPECT_NEAR(hit.point.z, 28.5f, 1e-3f);
  ASSERT_TRUE(physics.raycast({6, 2, 30}, Vec3::down(), 5, solid, &hit));
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  ASSERT_TRUE(physics.raycast({6, 2, 30}, Vec3::up(), 5, solid, &hit));
  EXPECT_NEAR(hit.point.y, 4.3f, 1e-3f);
  // The wedge ramp stands beside the walk.
  ASSERT_TRUE(physics.raycast({13, 4.5f, 22}, Vec3::down(), 10, solid, &hit));
  EXPECT_EQ(hit.collider->object().name, "Ramp");
}

}  // namespace room_level_test
