/*
 * Checks the handles that EditMesh puts on a MeshMaker box: making and removing them, dragging a
 * corner, their shared marker size, and freezing the edited shape so that it survives a save. The
 * 24 vertices have one handle each, three to a corner: the first hangs under the box and the other
 * two, its companions, under the first. A dragged handle reaches the mesh while the world steps,
 * so the tests run frames between moving a handle and reading the vertices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/app/editor.h"
#include "host/data/scene_file.h"
#include "level_geometry/carved_mesh_shape.h"
#include "level_geometry/edit_mesh.h"
#include "level_geometry/helper.h"
#include "tests/level_geometry/geometry_rig.h"
#include "tests/temp_folder.h"

namespace vertex_handles_test {
using namespace game;
using geometry_rig::shown;
using host::Vec3;

struct Handles : ::testing::Test {
  host::World world;

  // A built unit box with an EditMesh enabled on it.
  MeshMaker& edited_box() {
    MeshMaker& m = geometry_rig::box(world);
    world.frame(0.02f);
    m.object().add<EditMesh>();
    // Another frame lets the box take notice of the handles before a test moves one.
    world.frame(0.02f);
    return m;
  }
  // Companions sit one level below the box's own children, so a name not found directly is sought
  // under each child. Null when neither level has it.
  static host::SceneObject* handle(const MeshMaker& m, const std::string& name) {
    host::Transform* t = m.transform().find(name);
    if (t) return &t->object();
    for (host::Transform* c : m.transform().children())
      if (host::Transform* d = c->find(name)) return &d->object();
    return nullptr;
  }
};

TEST_F(Handles, EnablingMakesThreeHandlesAtEveryCorner) {
  MeshMaker& m = edited_box();
  EXPECT_TRUE(m.EditVerticesMode);
  auto all = world.find_all_with_tag("editMesh");
  EXPECT_EQ(all.size(), 24u);
  host::SceneObject* first = handle(m, "bottom_vertex_1");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->transform().parent(), &m.transform());
  EXPECT_EQ(first->transform().position(), Vec3(-0.5f, -0.5f, 0.5f));
  EXPECT_TRUE(first->get<EditMeshGizmo>()->shoulddraw);
  EXPECT_EQ(first->get<EditMeshGizmo>()->vertindex, 0);
  for (const char* name : {"left_vertex_2", "front_vertex_3"}) {
    host::SceneObject* h = handle(m, name);
    ASSERT_TRUE(h) << name;
    EXPECT_EQ(h->transform().parent(), &first->transform()) << name;
    EXPECT_EQ(h->transform().position(), first->transform().position()) << name;
    EXPECT_FALSE(h->get<EditMeshGizmo>()->shoulddraw) << name;
  }
  EXPECT_EQ(Helper::FindComponentInChildWithTag<EditMeshGizmo>(&m.object(), "editMesh", false),
            first->get<EditMeshGizmo>());
  EXPECT_FALSE(Helper::FindComponentInChildWithTag<EditMeshGizmo>(&m.object(), "other", false));
  EXPECT_TRUE(handle(m, "top_vertex_24"));
  // The number in a name counts handles, three per corner, while vertindex is the vertex in the
  // mesh: handle 24, the last of the eighth corner, drives vertex 20.
  EXPECT_EQ(handle(m, "top_vertex_24")->get<EditMeshGizmo>()->vertindex, 20);
  auto* edit = m.object().get<EditMesh>();
  // The lookup gives the name's number less one, and -1 for a name without a handle.
  EXPECT_EQ(edit->getIndexFromGameObjectName("back_vertex_8"), 7);
  EXPECT_EQ(edit->getIndexFromGameObjectName("nothing"), -1);

  // Disabling removes the handles; once the box has seen them gone,
  // enabling makes them again, and enabling while they exist makes none.
  edit->set_enabled(false);
  // No frame has run since the disabling, so the handles must go within that call; the box's own
  // flag is read after a frame.
  EXPECT_TRUE(world.find_all_with_tag("editMesh").empty());
  world.frame(0.02f);
  EXPECT_FALSE(m.EditVerticesMode);
  edit->set_enabled(true);
  EXPECT_EQ(world.find_all_with_tag("editMesh").size(), 24u);
  edit->on_enable();
  EXPECT_EQ(world.find_all_with_tag("editMesh").size(), 24u);
}

TEST_F(Handles, MovingACornerHandleMovesTheVerticesThatShareIt) {
  MeshMaker& m = edited_box();
  const auto before = shown(m.object())->vertices();
  const auto normals_before = shown(m.object())->normals();
  handle(m, "left_vertex_2")->transform().set_local_position({5, 5, 5});  // a companion alone: nothing
  world.frame(0.02f);
  EXPECT_EQ(shown(m.object())->vertices(), before);
  // Zero puts the companion back on its corner, since its position is relative to the first
  // handle.
  handle(m, "left_vertex_2")->transform().set_local_position({0, 0, 0});

  // Only x changes, from -0.5 to -1. Vertices 0, 6 and 11 lie at this corner, one for each face
  // that meets there, and must move together or the box would tear open.
  handle(m, "bottom_vertex_1")->transform().set_local_position({-1, -0.5f, 0.5f});
  world.run_frames(2, 0.02f);
  auto mesh = shown(m.object());
  for (int v = 0; v < 24; ++v) {
    const bool moved = v == 0 || v == 6 || v == 11;
    EXPECT_EQ(mesh->vertices()[v], moved ? Vec3(-1, -0.5f, 0.5f) : before[v]) << v;
  }
  EXPECT_EQ(mesh->bounds().min().x, -1);
  EXPECT_NE(mesh->normals(), normals_before);  // recalculated from the new shape
  EXPECT_EQ(m.vertice[0], Vec3(-1, -0.5f, 0.5f));
  // The collider holds the same mesh object as the display, so collisions follow the edited shape.
  EXPECT_EQ(m.object().get<host::MeshCollider>()->mesh, mesh);
}

TEST_F(Handles, OneHandleSizeForAll) {
  MeshMaker& m = edited_box();
  // The size is set on one handle that draws no marker itself, yet all eight drawn markers must
  // take it.
  handle(m, "top_vertex_15")->get<EditMeshGizmo>()->_size = 0.2f;
  world.run_frames(2, 0.02f);
  world.set_editor_mode(true);
  const auto markers = host::draw_markers(world).markers;
  ASSERT_EQ(markers.size(), 8u);  // the first handle of each corner
  for (const auto& k : markers) EXPECT_EQ(k.size, Vec3(0.2f, 0.2f, 0.2f)) << k.label;
  // The size is static and outlives this world, so it is set back here to keep 0.2 out of later
  // tests.
  EditMeshGizmo::CURRENT_SIZE = 0.08f;
}

TEST_F(Handles, FrozenEditedBoxKeepsItsShapeThroughSaveAndLoad) {
  MeshMaker& m = edited_box();
  handle(m, "front_vertex_16")->transform().set_local_position({1, 2, 0.5f});
  world.run_frames(2, 0.02f);
  // Chosen before the build is requested: this flag makes the build keep the edited vertices.
  m.isMeshVertHandlerMode = true;
  m.BuildMesh = true;
  world.run_frames(2, 0.02f);
  EXPECT_TRUE(m.isBuiltVertMesh);
  EXPECT_FALSE(m.EditVerticesMode);
  EXPECT_FALSE(m.object().get<EditMesh>());
  EXPECT_TRUE(world.find_all_with_tag("editMesh").empty());
  const auto frozen = shown(m.object())->vertices();
  EXPECT_EQ(frozen[9], Vec3(1, 2, 0.5f));

  test::TempFolder folder("frozen-box-");
  const std::string path = (folder / "frozen.json").string();
  auto saved = host::save_scene_file(world, *m.object().scene(), path);
  ASSERT_TRUE(saved) << saved.error();
  // A second world shares nothing with the first, so the shape can come only from the file.
  host::World play;
  auto scene = host::load_scene_file(play, path);
  ASSERT_TRUE(scene) << scene.error();
  // The loaded box gets its frames too: a rebuild from its size would bring back the plain cube
  // and fail the comparison below.
  play.run_frames(2, 0.02f);
  auto boxes = play.find_components<MeshMaker>();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(shown(boxes[0]->object())->vertices(), frozen);
  EXPECT_TRUE(play.find_all_with_tag("editMesh").empty());
}

}  // namespace vertex_handles_test
