/*
 * Cuts box shapes out of larger boxes and checks the pieces that remain, their texture offsets and
 * which components are switched off. The fixture makes a box with builder templates, runs a frame
 * so that it exists as a mesh, and hands it a cutter made from two corners. An ordinary carve
 * leaves SubMesh children around the opening, while the free-form mode leaves one CarvedMeshShape
 * child holding a single mesh with a tunnel. Further tests cover how targets are picked by name
 * and when two colliders count as overlapping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_geometry/carved_mesh_shape.h"
#include "level_geometry/sub_mesh.h"
#include "tests/level_geometry/geometry_rig.h"

namespace box_carve_test {
using namespace game;
using geometry_rig::shown;
using host::Vec2;
using host::Vec3;

TEST(CarveTargets, NamesAnnounceTheirKind) {
  // The cases pin down precedence. "_SubMesh_" wins over the prefix, so "MeshMaker_-742_SubMesh_3"
  // is 7 and not 0; "back" wins over "MeshMaker"; "top" wins over "left". Matching is case
  // sensitive, so "Leftwall" gives -1.
  struct Case {
    const char* name;
    int type;
  } cases[] = {
      {"MeshMaker_-742", 0}, {"left(Clone)_-5120", 1}, {"bottom(Clone)_88", 5}, {"MeshMaker_-742_SubMesh_3", 7},
      {"left(Clone)_-5120_SubMesh_2", 7}, {"top_left", 6}, {"MeshMaker_backdrop", 3}, {"Leftwall", -1}, {"Floor", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(MeshMaker::getTypeFromName(c.name), c.type) << c.name;
}

struct BoxCarve : ::testing::Test {
  host::World world;
  std::shared_ptr<host::Material> wall = geometry_rig::material("Wall");

  host::SceneObject& shape(Vec3 lo, Vec3 hi, host::Transform* parent = nullptr) {
    return geometry_rig::carve_shape(world, lo, hi, parent);
  }
  // Returns a box that has already run one frame. Both builder templates are set before that,
  // because a carve makes its results from them, and left_UV gets an unusual value so that a test
  // can see it copied to the pieces.
  MeshMaker& target(Vec3 size) {
    MeshMaker& m = geometry_rig::box(world, "MeshMaker(Clone)");
    m.Size = size;
    m.object().get<host::MeshRenderer>()->set_shared_material(wall);
    m.Submesh = geometry_rig::builder_template<SubMesh>(world, "SubMesh");
    m.CarvedmeshshapeObject = geometry_rig::builder_template<CarvedMeshShape>(world, "CarvedMeshShape");
    m.left_UV = {2, 3};
    world.frame(0.02f);
    return m;
  }
  // Collects pieces in child order, which is the order they were made; tests index into this list.
  // Children of other kinds are skipped.
  static std::vector<SubMesh*> pieces(const MeshMaker& m) {
    std::vector<SubMesh*> out;
    for (host::Transform* t : m.transform().children())
      if (auto* p = t->object().get<SubMesh>()) out.push_back(p);
    return out;
  }
};

TEST_F(BoxCarve, IntersectingIsAStrictOverlapOnEveryAxis) {
  struct Case {
    Vec3 at;
    // Boxes that only touch do not overlap: at x = 1 the faces meet at 0.5 and the result is
    // false, while at z = -0.99 an overlap of 0.01 is enough. At y = 3 two axes overlap, but the
    // third does not.
    bool overlap;
  } cases[] = {{{1, 0, 0}, false}, {{0.9f, 0.2f, 0}, true}, {{0, 0, 0}, true}, {{0, 0, -0.99f}, true}, {{0, 3, 0}, false}};
  auto& a = shape({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
  for (const Case& c : cases) {
    auto& b = shape(c.at - Vec3(0.5f, 0.5f, 0.5f), c.at + Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(MeshMaker::isIntersecting(a.get<host::MeshCollider>(), b.get<host::MeshCollider>()), c.overlap) << c.at.str();
    world.destroy_immediate(b);
  }
  // A missing collider counts as no overlap.
  EXPECT_FALSE(MeshMaker::isIntersecting(nullptr, a.get<host::MeshCollider>()));
}

TEST_F(BoxCarve, DoorThroughAPlainOrMergedBoxContinuesItsMapping) {
  for (bool merged : {false, true}) {
    SCOPED_TRACE(merged ? "merged" : "plain");
    MeshMaker& m = target({4, 3, 2});
    if (merged) {
      // isBuilt and six face materials make the box count as merged. Its pieces then use one
      // material per face instead of a single renderer material.
      m.isBuilt = true;
      m.mats.assign(6, wall);
    }
    m.carveMesh(&shape({-0.5f, -2, -2}, {0.5f, 1, 2}));
    auto made = pieces(m);
    ASSERT_EQ(made.size(), 3u);
    // The box spans x -2 to 2 and y -1.5 to 1.5, and the cutter takes x -0.5 to 0.5 up to y = 1.
    // The side pieces are 2 - 0.5 = 1.5 wide and 1 + 1.5 = 2.5 high, and the strip above is 0.5
    // high over the full width. The cutter passes the bottom and both z faces, so nothing is left
    // there.
    struct Want {
      Vec3 size, centre;
    } want[] = {{{1.5f, 2.5f, 2}, {-1.25f, -0.25f, 0}}, {{1.5f, 2.5f, 2}, {1.25f, -0.25f, 0}}, {{4, 0.5f, 2}, {0, 1.25f, 0}}};
    for (int i = 0; i < 3; ++i) {
      SubMesh& p = *made[i];
      EXPECT_EQ(p.object().name, m.object().name + "_SubMesh_" + std::to_string(i + 1));
      EXPECT_EQ(p.Size, want[i].size) << i;
      EXPECT_EQ(p.transform().position(), want[i].centre) << i;
      EXPECT_EQ(p.left_UV, Vec2(2, 3)) << i;
      EXPECT_EQ(p.FaceMode, merged) << i;
      EXPECT_EQ(p.MeshMode, !merged) << i;
      EXPECT_EQ(p.planemats[0] == wall, merged) << i;
      EXPECT_EQ(p.object().get<host::MeshRenderer>()->shared_material() == wall, !merged) << i;
    }
    // On the top and front faces u starts at the high x side, so the low x piece begins 2.5 of 4
    // units in: 0.625. The back face runs the other way, which gives the same number for the high
    // x piece.
    EXPECT_FLOAT_EQ(made[0]->top_offset_UV.x, 0.625f);
    EXPECT_FLOAT_EQ(made[0]->front_offset_UV.x, 0.625f);
    EXPECT_FLOAT_EQ(made[1]->back_offset_UV.x, 0.625f);
    // A merged box also shifts v by the share of height missing from the piece: (3 - 2.5) / 3 =
    // 1/6. A plain box leaves it at 0.
    EXPECT_NEAR(made[0]->left_offset_UV.y, merged ? 1.f / 6 : 0, 1e-5f);
    EXPECT_NEAR(made[1]->right_offset_UV.y, merged ? 1.f / 6 : 0, 1e-5f);
    EXPECT_EQ(made[2]->top_offset_UV, Vec2(0, 0));
    // The carved box stops drawing and colliding but its component stays enabled, unlike in the
    // free-form carve, which disables the component.
    EXPECT_FALSE(m.object().get<host::MeshRenderer>()->enabled());
    EXPECT_FALSE(m.object().get<host::MeshCollider>()->enabled());
    EXPECT_TRUE(m.enabled());
    world.destroy_immediate(m.object());
  }
}

TEST_F(BoxCarve, NicheLowZPieceTakesItsOffsets) {
  for (bool merged : {false, true}) {
    SCOPED_TRACE(merged ? "merged" : "plain");
    MeshMaker& m = target({4, 3, 2});
    m.isBuilt = merged;
    m.carveMesh(&shape({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 2}));
    auto made = pieces(m);
    ASSERT_EQ(made.size(), 5u);
    // The cutter starts inside the box at z = 0 and leaves through the high z face, so there is
    // one z piece, made last, after the two x and two y pieces. It fills z -1 to 0 behind the
    // opening.
    SubMesh& low_z = *made[4];
    EXPECT_EQ(low_z.Size, Vec3(1, 1, 1));
    EXPECT_EQ(low_z.transform().position(), Vec3(0, 0, -0.5f));
    EXPECT_FLOAT_EQ(low_z.top_offset_UV.y, merged ? 1.0f : 0.5f);
    // The piece is 1 wide and centred in 4, so 1.5 units lie on either side and the offset is 1.5
    // / 4 = 0.375 whichever way u runs.
    for (float x : {low_z.top_offset_UV.x, low_z.bottom_offset_UV.x, low_z.back_offset_UV.x, low_z.front_offset_UV.x})
      EXPECT_FLOAT_EQ(x, 0.375f);
    // The same missing share of height as in the door test: (3 - 1) / 3 for a merged box, 0 for a
    // plain one.
    EXPECT_NEAR(low_z.front_offset_UV.y, merged ? 2.f / 3 : 0, 1e-5f);
    world.destroy_immediate(m.object());
  }
}

TEST_F(BoxCarve, CarveEntryPointsFindTheirTargetsByName) {
  host::SceneObject& cutter = world.create_object("Door MeshMaker");
  auto* c = cutter.add<MeshMaker>();
  cutter.add<host::MeshCollider>();
  c->Size = {1, 1, 8};
  cutter.transform().set_position({-6, 1, 0});
  world.frame(0.02f);
  std::vector<WallSlab*> slabs;
  for (const char* name : {"left(Clone)_1", "left(Clone)_2"}) {
    host::SceneObject& o = world.create_object(name);
    o.add<host::MeshHolder>();
    auto* r = o.add<host::MeshRenderer>();
    o.add<host::MeshCollider>();
    auto* s = o.add<left>();
    s->Renderer = r;
    s->Size = {12, 4, 6};
    s->Thickness = 1;
    s->Submesh = geometry_rig::builder_template<SubMesh>(world, "SubMesh");
    slabs.push_back(s);
  }
  world.frame(0.02f);
  // The names are set again after the first frame because the carve calls below look targets up by
  // exact name.
  for (WallSlab* s : slabs) s->object().name = s == slabs[0] ? "left(Clone)_1" : "left(Clone)_2";
  c->carve("left(Clone)_1", 7);        // a piece cannot be carved this way
  // An unknown name is ignored, and so is the call before it, as the next check shows.
  c->carve("nobody", 1);
  EXPECT_TRUE(slabs[0]->enabled());
  c->carve("left(Clone)_1", 1);
  EXPECT_FALSE(slabs[0]->enabled());
  EXPECT_EQ(slabs[0]->transform().child_count(), 2);  // the pieces beside the opening
  // Names are separated by semicolons and handled in order. "Floor" matches nothing here and does
  // not stop the names after it.
  c->carveMultipleNamed("Floor;left(Clone)_2;left(Clone)_2_SubMesh_1");
  EXPECT_FALSE(slabs[1]->enabled());
  EXPECT_EQ(slabs[1]->transform().child_count(), 2);
  // The later name names a piece the earlier carve made, found and tried in
  // turn; it only touches the opening, so it stays whole.
  host::SceneObject* piece = world.find("left(Clone)_2_SubMesh_1");
  ASSERT_TRUE(piece);
  EXPECT_TRUE(piece->get<host::MeshRenderer>()->enabled());
  EXPECT_EQ(piece->transform().child_count(), 0);
}

// Whether a point lies in the solid: the box less the tunnel.
bool in_solid(Vec3 p, const host::Bounds& box, const host::Bounds& tunnel) {
  const bool in_box = box.contains(p);
  // z is left out because the tunnel runs through the whole box; points beyond its ends already
  // fail the box test. The comparisons are strict, so a point on the tunnel wall counts as solid.
  const bool in_tunnel = p.x > tunnel.min().x && p.x < tunnel.max().x && p.y > tunnel.min().y && p.y < tunnel.max().y;
  return in_box && !in_tunnel;
}

TEST_F(BoxCarve, FreeFormCarveMakesATunnelFacingOutward) {
  struct Case {
    const char* what;
    // The box spans -2 to 2 in x and y and -1 to 1 in z. To carve, the cutter must lie strictly
    // inside in x and y and reach both z faces: lo.x = -2 is refused for touching, lo.z = -0.5 for
    // stopping short, and z past the ends is allowed.
    Vec3 lo, hi;
    bool carves;
  } cases[] = {
      {"through the middle", {-1, -1, -1}, {1, 1, 1}, true},
      {"longer than the box", {-1, -1, -1.5f}, {1, 1, 1.5f}, true},
      {"off centre", {0, -1.5f, -2}, {1.5f, 0.5f, 2}, true},
      {"touching a side", {-2, -1, -1}, {1, 1, 1}, false},
      {"short of the back face", {-1, -1, -0.5f}, {1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshMaker& m = target({4, 4, 2});
    // Vertex mode has to be set and built before the carve, because this is what selects the
    // single-mesh tunnel over separate pieces.
    m.isMeshVertHandlerMode = true;
    m.BuildMesh = true;
    world.frame(0.02f);
    ASSERT_TRUE(m.isBuiltVertMesh);
    // Cleared so that the message looked for below can only come from this carve.
    world.log().clear();
    m.carveMesh(&shape(c.lo, c.hi));
    EXPECT_EQ(m.isCarvedAndReBuilt, c.carves);
    EXPECT_EQ(m.enabled(), !c.carves);
    CarvedMeshShape* carved = nullptr;
    for (host::Transform* t : m.transform().children())
      if (auto* s = t->object().get<CarvedMeshShape>()) carved = s;
    ASSERT_EQ(carved != nullptr, c.carves);
    if (!c.carves) {
      EXPECT_EQ(shown(m.object())->vertex_count(), 24);  // the box stays as it was
      world.destroy_immediate(m.object());
      continue;
    }
    bool logged = false;
    for (const auto& e : world.log().entries()) logged |= e.text == "Num Of Triangle Meshes: 96";
    EXPECT_TRUE(logged);
    // The child needs a frame of its own before its mesh is read.
    world.frame(0.02f);
    auto mesh = shown(carved->object());
    ASSERT_EQ(mesh->vertex_count(), 64);
    ASSERT_EQ(mesh->triangles().size(), 96u);
    EXPECT_EQ(carved->object().get<host::MeshCollider>()->mesh, mesh);
    const std::vector<int> all = mesh->triangles();
    // The 64 vertices and 96 indices make sixteen quads. The last one starts at vertex 60 and
    // follows the pattern 3, 1, 0, 3, 2, 1 used for a box face.
    EXPECT_EQ(std::vector<int>(all.begin() + 90, all.end()), (std::vector<int>{63, 61, 60, 63, 62, 61}));
    const host::Bounds box(Vec3{}, Vec3{4, 4, 2});
    host::Bounds tunnel;
    tunnel.set_min_max(c.lo, c.hi);
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const Vec3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
      const Vec3 n = host::cross(b - a, d - a);
      // Checked before normalizing, since a triangle without area has no direction to test.
      ASSERT_GT(n.length(), 1e-6f) << "triangle " << i / 3 << " has no area";
      const Vec3 centre = (a + b + d) * (1.f / 3);
      const Vec3 out = n.normalized() * 0.01f;
      // Steps 0.01 from the triangle's centre to each side: behind it must be solid and in front
      // must be empty. This holds for outer faces and tunnel walls alike, so no table of expected
      // normals is needed.
      EXPECT_TRUE(in_solid(centre - out, box, tunnel) && !in_solid(centre + out, box, tunnel))
          << "triangle " << i / 3 << " at " << centre.str() << " faces " << n.normalized().str();
      // The stored normal must agree with the side the winding gives, or lighting and culling
      // would disagree.
      EXPECT_GT(host::dot(n, mesh->normals()[t[i]]), 0) << "triangle " << i / 3;
    }
    world.destroy_immediate(m.object());
  }
}

}  // namespace box_carve_test
