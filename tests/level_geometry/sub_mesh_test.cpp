/*
 * Runs SubMesh pieces through a real world and checks how they find the slab they were cut from,
 * map UVs, take face materials and turn into a final mesh. A piece does its work while the world
 * steps, so each test sets the fields it needs, runs a frame and only then reads the results.
 * Those come from the component's own fields and from the mesh that shown() gives for the object,
 * and the two have to agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_geometry/sub_mesh.h"
#include "tests/level_geometry/geometry_rig.h"

namespace sub_mesh_test {
using namespace game;
using geometry_rig::shown;
using host::Vec2;
using host::Vec3;

struct Pieces : ::testing::Test {
  host::World world;

  // No frame has run when this returns, so the caller can still set the fields the piece's first
  // build reads.
  SubMesh& piece(const std::string& name, Vec3 at = {0, 0, 0}) {
    host::SceneObject& o = world.create_object(name);
    o.transform().set_position(at);
    o.add<host::MeshHolder>();
    o.add<host::MeshRenderer>();
    o.add<host::MeshCollider>();
    return *o.add<SubMesh>();
  }
  template <class S>
  S& wall(const std::string& name, Vec3 at) {
    host::SceneObject& o = world.create_object(name);
    o.transform().set_position(at);
    o.add<host::MeshHolder>();
    o.add<host::MeshCollider>();
    S* s = o.add<S>();
    s->Size = {4, 3, 5};
    s->Thickness = 0.5f;
    return *s;
  }
};

TEST_F(Pieces, ParentStepFindsTheSlabTheChainWasCutFrom) {
  auto& l = wall<left>("left(Clone)_-5120", {0, 1, 0});
  auto& t = wall<top>("top_left(Clone)_9", {0, 0, 0});
  // The slabs must start before their names are set: a name given earlier would be overwritten,
  // and the pieces below could not find them.
  world.frame(0.02f);
  l.object().name = "left(Clone)_-5120";  // its start renamed it
  t.object().name = "top_left(Clone)_9";
  struct Case {
    const char* name;
    // The left slab stands at y 1: the piece at 3 lies above it and is a top part, the one at -1
    // lies below and is not.
    float y;
    const host::SceneObject* parent;
    bool top_part;
  } cases[] = {
      {"left(Clone)_-5120_SubMesh_2", 3, &l.object(), true},
      {"left(Clone)_-5120_SubMesh_2_SubMesh_1", -1, &l.object(), false},
      {"MeshMaker_-742_SubMesh_3", 0, nullptr, false},
      {"top_left(Clone)_9_SubMesh_1", 0, nullptr, false},  // looked up as a left slab: it is a top
      {"Crate", 0, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SubMesh& p = piece(c.name, {0, c.y, 0});
    world.frame(0.02f);
    EXPECT_EQ(p.thisname, c.name);
    EXPECT_EQ(p.submeshParent.get(), c.parent);
    EXPECT_EQ(p.istoppart, c.top_part);
    if (c.parent) {
      EXPECT_EQ(p.lftscript.get(), &l);
      EXPECT_EQ(p.ParentSize, l.colliderSize);
      // The name is cut back to the slab itself, even for a piece of a piece:
      // "_SubMesh_2_SubMesh_1" does not stop at the piece "_SubMesh_2".
      EXPECT_EQ(p.parentname, "left(Clone)_-5120");
    }
    // Found or not, the piece builds its box.
    EXPECT_EQ(shown(p.object())->vertex_count(), 24);
  }
}

TEST_F(Pieces, FacesMapTheirSizeThroughTheirUVSettings) {
  struct Case {
    const char* what;
    bool adjusted;
    // By default a face's UV is its size: the back of a 1 x 2 x 2 piece gives {1, 2}, the left
    // side, 2 deep and 2 high, {2, 2}. Adjusted, the scales multiply that: 2 * 0.5 = 1.
    Vec2 back, left, bottom;  // each face's first UV
  } cases[] = {
      {"default settings", false, {1, 2}, {2, 2}, {1, 2}},
      {"scales a carve sets under adjustUV", true, {1, 1}, {1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SubMesh& p = piece("SubMesh");
    p.Size = {1, 2, 2};
    if (c.adjusted) {
      p.front_UV = p.back_UV = {1, 0.5f};
      p.left_UV = p.right_UV = {0.5f, 0.5f};
      p.bottom_UV = p.top_UV = {1, 0.5f};
    }
    world.frame(0.02f);
    ASSERT_EQ(p.uvs.size(), 24u);
    // Each face owns four UVs in a row, so 4 * face is its first corner.
    EXPECT_EQ(p.uvs[4 * kBack], c.back);
    EXPECT_EQ(p.uvs[4 * kFront], c.back);
    EXPECT_EQ(p.uvs[4 * kLeft], c.left);
    EXPECT_EQ(p.uvs[4 * kBottom], c.bottom);
    EXPECT_EQ(p.uvs[4 * kBottom + 2], Vec2(0, 0));
    EXPECT_EQ(shown(p.object())->uv(), p.uvs);
  }
}

TEST_F(Pieces, FaceModePieceTakesThePlaneMaterialsItHas) {
  SubMesh& p = piece("SubMesh");
  p.MeshMode = false;
  p.FaceMode = true;
  auto m0 = geometry_rig::material("M0"), m2 = geometry_rig::material("M2"), keep = geometry_rig::material("Keep");
  world.run_frames(2, 0.02f);
  ASSERT_EQ(p.planes.size(), 6u);
  EXPECT_EQ(p.planemeshGameObject.size(), 6u);
  // A known material on every plane shows which ones the next frame leaves alone: those whose
  // planemats slot is empty.
  for (const auto& f : p.planes) f->setMaterial(keep);
  p.planemats[0] = m0;
  p.planemats[2] = m2;
  world.frame(0.02f);
  for (int f = 0; f < 6; ++f)
    EXPECT_EQ(p.planes[f]->object().get<host::MeshRenderer>()->shared_material(), f == 0 ? m0 : f == 2 ? m2 : keep) << f;
  // The list may be shorter than the six planes.
  p.setPlaneMats({keep, keep});
  EXPECT_EQ(p.planes[0]->object().get<host::MeshRenderer>()->shared_material(), keep);
}

TEST_F(Pieces, BuildMeshMergesOrFreezes) {
  for (bool freeze : {false, true}) {
    SubMesh& p = piece("SubMesh");
    p.object().get<host::MeshRenderer>()->set_shared_material(geometry_rig::material("M"));
    p.isMeshVertHandlerMode = freeze;
    world.frame(0.02f);
    p.editmesh = p.object().add<EditMesh>();
    auto before = shown(p.object());
    // BuildMesh is a request: the piece carries it out in its next frame and clears it again.
    p.BuildMesh = true;
    world.frame(0.02f);
    EXPECT_FALSE(p.BuildMesh);
    EXPECT_EQ(p.isBuilt, !freeze);
    EXPECT_EQ(p.isBuiltVertMesh, freeze);
    // Frozen, the EditMesh has removed itself.
    EXPECT_EQ(p.object().get<EditMesh>() == nullptr, freeze);
    EXPECT_EQ(shown(p.object()) == before, freeze);  // a freeze keeps the very mesh
    // A finished piece must ignore later size changes, or its merged or frozen mesh would be lost.
    p.Size = {3, 3, 3};
    world.frame(0.02f);
    EXPECT_NE(shown(p.object())->bounds().size(), Vec3(3, 3, 3));  // no more rebuilds
  }
}

}  // namespace sub_mesh_test
