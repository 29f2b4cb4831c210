/*
 * Tests turning a box into a hollow room made of six wall slabs, of an inward-facing shell, or of
 * both. A test typically builds a box with its templates through geometry_rig::room, sets
 * MakeHollow and runs frames; the box acts on the flag and clears it, and a further frame passes
 * before the slabs' meshes and colliders are read. The slabs are then picked from the box's
 * children and compared with the room's geometry. Other tests cover corner editing, rebuilding, a
 * template that is not set, and slab names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "tests/level_geometry/geometry_rig.h"
#include "tests/log_count.h"

namespace hollow_room_test {
using namespace game;
using geometry_rig::shown;
using host::Vec2;
using host::Vec3;

struct Rooms : ::testing::Test {
  host::World world;

  // The room's slabs by class word, after hollow and one more frame.
  std::vector<WallSlab*> slabs(MeshMaker& m) {
    std::vector<WallSlab*> out;
    for (host::Transform* t : m.transform().children())
      if (auto* s = t->object().get<WallSlab>()) out.push_back(s);
    return out;
  }
  static WallSlab* of(const std::vector<WallSlab*>& all, const char* word) {
    for (WallSlab* s : all)
      if (std::string(s->slab_class().word) == word) return s;
    return nullptr;
  }
};

float volume(const host::Bounds& b) {
  const Vec3 s = b.size();
  return std::max(0.f, s.x) * std::max(0.f, s.y) * std::max(0.f, s.z);
}
float overlap(const host::Bounds& a, const host::Bounds& b) {
  const Vec3 lo = host::vmax(a.min(), b.min()), hi = host::vmin(a.max(), b.max());
  host::Bounds o;
  // Keeps hi from falling below lo, so boxes apart on an axis get zero width there and no volume.
  o.set_min_max(lo, host::vmax(lo, hi));
  return volume(o);
}

TEST_F(Rooms, SixSlabsTileTheShellWithoutGapOrOverlap) {
  struct Case {
    Vec3 size;
    float thickness;
    Vec3 position;
  } cases[] = {
      {{4, 3, 5}, 0.5f, {0, 0, 0}},
      {{1, 1, 1}, 0.1f, {3, -2, 7}},
      {{21, 6, 25}, 0.5f, {6, 2.5f, 28}},
      {{10, 2, 3}, 0.25f, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.str() + " T " + std::to_string(c.thickness));
    MeshMaker& m = geometry_rig::room(world, c.size, c.thickness);
    m.transform().set_position(c.position);
    m.object().get<host::MeshRenderer>()->set_shared_material(geometry_rig::material("Wall"));
    m.MakeHollow = true;
    world.run_frames(2, 0.02f);
    EXPECT_TRUE(m.isHollow);
    EXPECT_FALSE(m.MakeHollow);
    EXPECT_FALSE(m.enabled());
    EXPECT_FALSE(m.object().get<host::MeshRenderer>()->enabled());
    EXPECT_FALSE(m.object().get<host::MeshCollider>()->enabled());

    auto all = slabs(m);
    ASSERT_EQ(all.size(), 6u);
    host::Bounds outer;
    outer.set_min_max(c.position - c.size * 0.5f, c.position + c.size * 0.5f);
    const Vec3 t3{c.thickness, c.thickness, c.thickness};
    host::Bounds inner;
    inner.set_min_max(outer.min() + t3, outer.max() - t3);
    float sum = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      const WallSlab& s = *all[i];
      const std::string word = s.slab_class().word;
      EXPECT_EQ(s.object().name, word + "(Clone)_" + std::to_string(s.instance_id()));
      EXPECT_EQ(s.own_script(), &s) << word;
      const host::Bounds b = s.object().get<host::MeshCollider>()->bounds();
      // With the slabs inside the outer box, outside the cavity and clear of one another, a gap
      // can show up only as a shortfall in the volume sum below.
      EXPECT_NEAR(overlap(b, outer), volume(b), 1e-3f) << word << " leaves the room";
      EXPECT_NEAR(overlap(b, inner), 0, 1e-3f) << word << " reaches inside";
      EXPECT_EQ(s.colliderSize, b.size()) << word;
      sum += volume(b);
      for (size_t j = i + 1; j < all.size(); ++j)
        EXPECT_NEAR(overlap(b, all[j]->object().get<host::MeshCollider>()->bounds()), 0, 1e-3f)
            << word << " overlaps " << all[j]->slab_class().word;
    }
    // For size 4, 3, 5 and thickness 0.5 the shell is 60 - 3 * 2 * 4 = 36: left and right give 4
    // each, back and front 4 each, bottom and top 10 each. The tolerance is scaled by the room's
    // volume because rounding error grows with it.
    EXPECT_NEAR(sum, volume(outer) - volume(inner), 1e-3f * volume(outer));

    // Merged, the room shows its six slabs in one mesh, not its hidden solid box.
    m.buildMesh();
    auto merged = shown(m.object());
    ASSERT_EQ(merged->sub_mesh_count(), 1);
    // A box has 6 faces of 2 triangles, 36 indices. Had the hidden solid box joined in, there
    // would be 7 * 36.
    EXPECT_EQ(merged->triangles(0).size(), 6u * 36);
    EXPECT_TRUE(m.object().get<host::MeshRenderer>()->enabled());
    EXPECT_TRUE(m.object().get<host::MeshCollider>()->enabled());
    for (WallSlab* s : all) EXPECT_FALSE(s->object().active_self());
    world.destroy_immediate(m.object());
  }
}

// Slab vertices are given about the room's centre, so the left slab starts at x -2. UV extents
// follow the whole side of the room: the left slab's outer face is 4 by 2, yet its UVs span 5 by
// 3. Across the wall the extent is the thickness, 0.5.
TEST_F(Rooms, SlabsSpanTheirSideOfTheRoomWithTheirFaceUVs) {
  MeshMaker& m = geometry_rig::room(world, {4, 3, 5}, 0.5f);
  m.MakeHollow = true;
  world.run_frames(2, 0.02f);
  auto all = slabs(m);
  struct Case {
    const char* word;
    Vec3 min, max;
    int face;
    Vec2 uv;  // the face's first UV: its extent
  } cases[] = {
      {"left", {-2, -1, -2}, {-1.5f, 1, 2}, kLeft, {5, 3}},
      {"left", {-2, -1, -2}, {-1.5f, 1, 2}, kBack, {0.5f, 3}},
      {"left", {-2, -1, -2}, {-1.5f, 1, 2}, kBottom, {0.5f, 5}},
      {"right", {1.5f, -1, -2}, {2, 1, 2}, kRight, {5, 3}},
      {"back", {-2, -1, -2.5f}, {2, 1, -2}, kBack, {4, 3}},
      {"back", {-2, -1, -2.5f}, {2, 1, -2}, kLeft, {0.5f, 3}},
      {"back", {-2, -1, -2.5f}, {2, 1, -2}, kBottom, {4, 0.5f}},
      {"front", {-2, -1, 2}, {2, 1, 2.5f}, kFront, {4, 3}},
      {"bottom", {-2, -1.5f, -2.5f}, {2, -1, 2.5f}, kTop, {4, 5}},
      {"top", {-2, 1, -2.5f}, {2, 1.5f, 2.5f}, kFront, {4, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " face " + std::to_string(c.face));
    WallSlab* s = of(all, c.word);
    ASSERT_TRUE(s);
    auto mesh = shown(s->object());
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->vertex_count(), 24);
    EXPECT_EQ(mesh->bounds().min(), c.min);
    EXPECT_EQ(mesh->bounds().max(), c.max);
    const Vec2 want[4] = {c.uv, {0, c.uv.y}, {0, 0}, {c.uv.x, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mesh->uv()[4 * c.face + i], want[i]) << i;
    EXPECT_EQ(s->object().get<host::MeshCollider>()->mesh, mesh);
  }
}

TEST_F(Rooms, CornerModeWithUnmovedCornersBuildsTheSameSlabs) {
  const Vec3 size{4, 3, 5};
  const BoxCorners room = box_corners(size);
  for (const SlabClass* c : kSlabClasses) {
    SCOPED_TRACE(c->word);
    host::SceneObject& o = world.create_object(std::string(c->word) + "(Clone)");
    auto* s = static_cast<WallSlab*>(o.add(c->word));
    ASSERT_TRUE(s);
    s->Size = size;
    s->Thickness = 0.5f;
    const BoxCorners plain = s->corners();
    s->EditVerticesMode = true;
    // verts holds the corners of the whole room, not of the slab, so the unmoved room must give
    // the same corners that Size gave.
    s->verts.assign(room.begin(), room.end());
    EXPECT_EQ(s->corners(), plain);
    // Later corner changes move only the slabs that stand on that corner.
    s->verts[0] = room[0] + Vec3{-1, 0, 0};
    const BoxCorners moved = s->corners();
    // Corner 0 is shared by the left, front and bottom sides, so shifting it along x must change
    // those three slabs and leave right, back and top as they were.
    EXPECT_EQ(moved != plain, std::string(c->word) != "right" && std::string(c->word) != "back" &&
                                  std::string(c->word) != "top");
  }
}

TEST_F(Rooms, PlainSlabsRebuildEveryFrameAndSideSlabsStopOnceBuilt) {
  MeshMaker& m = geometry_rig::room(world, {4, 3, 5}, 0.5f);
  m.MakeHollow = true;
  world.run_frames(2, 0.02f);
  auto all = slabs(m);
  auto* l = static_cast<SideSlab*>(of(all, "left"));
  WallSlab* b = of(all, "back");
  // Set by hand on the left slab alone, so the right slab, also a side slab but not built, shows
  // the difference.
  l->isBuilt = true;
  for (WallSlab* s : all) s->Size = {8, 3, 5};
  world.frame(0.02f);
  EXPECT_EQ(shown(b->object())->bounds().size().x, 8);
  // Half of the new width 8 is 4, so the rebuilt right slab ends at x 4, and a rebuilt left one
  // would begin at -4.
  EXPECT_EQ(shown(l->object())->bounds().min().x, -2);  // built: kept
  EXPECT_EQ(shown(of(all, "right")->object())->bounds().max().x, 4);
}

TEST_F(Rooms, FaceModeLinesTheBoxWithAnInwardShellOfItsFaceMaterials) {
  MeshMaker& m = geometry_rig::room(world, {4, 3, 5}, 0.5f);
  m.MeshMode = false;
  m.FaceMode = true;
  world.run_frames(2, 0.02f);
  ASSERT_EQ(m.planes.size(), 6u);
  std::vector<std::shared_ptr<host::Material>> mats;
  for (int f = 0; f < 6; ++f) {
    mats.push_back(geometry_rig::material("M" + std::to_string(f)));
    m.planes[f]->setMaterial(mats.back());
  }
  m.MakeHollow = true;
  world.run_frames(4, 0.02f);
  EXPECT_TRUE(m.isHollow);
  EXPECT_TRUE(m.enabled());
  ASSERT_TRUE(m.meshmakerMesh);
  MeshMakerInner& shell = *m.meshmakerMesh;
  // The shell's size is the box's less one thickness, T/2 per side, with the sign turned: 4 - 0.5
  // gives -3.5. Negative sides mirror the box through its centre, which reverses the winding and
  // makes the faces point inward.
  EXPECT_EQ(shell.Size, Vec3(-3.5f, -2.5f, -4.5f));
  EXPECT_TRUE(slabs(m).empty());
  ASSERT_EQ(shell.planes.size(), 6u);
  for (int f = 0; f < 6; ++f) {
    SCOPED_TRACE(f);
    // The shell takes the box's face materials in reverse order, so shell face 0 carries M5 and
    // face 5 carries M0.
    EXPECT_EQ(shell.planemats[f], mats[5 - f]);
    const auto& face = *shell.planes[f];
    EXPECT_EQ(face.object().get<host::MeshRenderer>()->shared_material(), mats[5 - f]);
    auto mesh = shown(face.object());
    ASSERT_EQ(mesh->vertex_count(), 4);
    // Each inner face lies T/2 inside the outer face of its side and is
    // seen from inside: its winding faces the box's centre.
    const Vec3 a = mesh->vertices()[3], b = mesh->vertices()[1], c = mesh->vertices()[0];
    // The cross product gives the normal that follows from the winding; a negative dot with the
    // face centre's offset from the origin means it points back at the middle of the box.
    const Vec3 n = host::cross(b - a, c - a);
    const Vec3 centre = (mesh->vertices()[0] + mesh->vertices()[2]) * 0.5f;
    EXPECT_LT(host::dot(n, centre), 0) << centre.str();
    // A face centre is off the origin along one axis by half the shell's size, 1.75, 1.25 or 2.25,
    // so the largest ratio is 1.
    EXPECT_NEAR(std::max({std::abs(centre.x) / 1.75f, std::abs(centre.y) / 1.25f, std::abs(centre.z) / 2.25f}), 1,
                1e-5f);
  }
  // Scene starts again do not pile up faces or identifiers.
  const std::string name = shell.object().name;
  shell.on_start();
  EXPECT_EQ(shell.object().name, name);
  EXPECT_EQ(shell.transform().child_count(), 6);
}

TEST_F(Rooms, BothModesMakeSixSlabsAndAShell) {
  MeshMaker& m = geometry_rig::room(world, {4, 3, 5}, 0.5f);
  // MeshMode keeps its default here, so slabs and shell come from the same command.
  m.FaceMode = true;
  m.MakeHollow = true;
  world.run_frames(2, 0.02f);
  EXPECT_EQ(slabs(m).size(), 6u);
  EXPECT_TRUE(m.meshmakerMesh);
}

TEST_F(Rooms, MissingTemplateLeavesTheBoxSolidWithAnError) {
  MeshMaker& m = geometry_rig::room(world, {4, 3, 5}, 0.5f);
  m.top = nullptr;
  m.MakeHollow = true;
  world.run_frames(2, 0.02f);
  // One error over two frames: the failed attempt clears MakeHollow, so it is not repeated. The
  // five templates that are set leave no slabs behind either, so a room is made whole or not at
  // all.
  EXPECT_EQ(test::errors(world.log(), "no template in top"), 1u);
  EXPECT_FALSE(m.isHollow);
  EXPECT_FALSE(m.MakeHollow);
  EXPECT_TRUE(slabs(m).empty());
  EXPECT_TRUE(m.object().get<host::MeshRenderer>()->enabled());
}

TEST_F(Rooms, WallNameKeepsTheFirstMarkerAndOneIdentifier) {
  struct Case {
    const char* before;
    const char* prefix;
  } cases[] = {
      {"back(Clone)", "back(Clone)_"},
      {"back(Clone)_77", "back(Clone)_"},
      {"back(Clone)back(Clone)", "back(Clone)_"},
      {"Hall back(Clone) wall", "Hall back(Clone)_"},
  };
  for (const Case& c : cases) {
    host::SceneObject& o = world.create_object(c.before);
    auto* s = o.add<back>();
    world.frame(0.02f);
    // Text after the first marker is replaced by an underscore and the identifier, so
    // "back(Clone)_77" loses its 77 and "Hall back(Clone) wall" its last word. A name without the
    // marker stays as it is, as the Wall object below shows.
    EXPECT_EQ(o.name, c.prefix + std::to_string(s->instance_id())) << c.before;
  }
  host::SceneObject& o = world.create_object("Wall");
  o.add<back>();
  world.frame(0.02f);
  EXPECT_EQ(o.name, "Wall");
}

}  // namespace hollow_room_test
