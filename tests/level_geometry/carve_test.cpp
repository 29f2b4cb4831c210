/*
 * Tests how a box is split around an opening, first on plain bounds through split_box, then on
 * live slabs through carveMesh. The Carve fixture builds a slab, runs a frame so that it has its
 * mesh and name, and hands carveMesh a shape object. The pieces then appear as children of the
 * slab, and another frame has to run before their meshes and colliders are read. Several checks
 * index those children, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_geometry/six_piece_split.h"
#include "level_geometry/sub_mesh.h"
#include "tests/level_geometry/geometry_rig.h"

namespace carve_test {
using namespace game;
using geometry_rig::shown;
using host::Vec2;
using host::Vec3;

host::Bounds box(Vec3 lo, Vec3 hi) {
  host::Bounds b;
  b.set_min_max(lo, hi);
  return b;
}
float volume(const host::Bounds& b) {
  const Vec3 s = b.size();
  return std::max(0.f, s.x) * std::max(0.f, s.y) * std::max(0.f, s.z);
}
float overlap(const host::Bounds& a, const host::Bounds& b) {
  const Vec3 lo = host::vmax(a.min(), b.min()), hi = host::vmin(a.max(), b.max());
  // Raising hi to at least lo gives a separated axis zero width, so disjoint or merely touching
  // boxes overlap by 0. For x [7, 9] against [9, 11], lo and hi are both 9.
  return volume(box(lo, host::vmax(lo, hi)));
}

// The split of each target class, on the openings of the documented cases.
TEST(SixPieceSplit, EachClassTrimsItsPiecesAsItsRowSays) {
  struct Want {
    Vec3 size, centre;
  };
  // t is the target box and s the opening. Kinds 0 and 1 lie on the low and high x side of the
  // opening, 2 and 3 on the y sides, 4 and 5 on the z sides. A side the opening reaches or passes
  // gives no piece: the door starts at y -1, below the slab's 0, so kind 2 is missing and kinds 4
  // and 5 run from y 0 to 2.5.
  struct Case {
    const char* what;
    const SplitPolicy* policy;
    host::Bounds t, s;
    std::vector<int> kinds;
    std::vector<Want> pieces;
  } cases[] = {
      {"window through a side slab", &kSideSlabSplit, box({-5.5f, 0, -3}, {-4.5f, 4, 3}), box({-6, 1, -1}, {-4, 3, 1}),
       {2, 3, 4, 5},
       {{{1, 1, 6}, {-5, 0.5f, 0}}, {{1, 1, 6}, {-5, 3.5f, 0}}, {{1, 2, 2}, {-5, 2, -2}}, {{1, 2, 2}, {-5, 2, 2}}}},
      {"door through a side slab", &kSideSlabSplit, box({-5.5f, 0, -3}, {-4.5f, 4, 3}), box({-6, -1, -1}, {-4, 2.5f, 1}),
       {3, 4, 5},
       {{{1, 1.5f, 6}, {-5, 3.25f, 0}}, {{1, 2.5f, 2}, {-5, 1.25f, -2}}, {{1, 2.5f, 2}, {-5, 1.25f, 2}}}},
      {"window through an end slab", &kEndSlabSplit, box({7, 0, 4.5f}, {13, 4, 5.5f}), box({9, 1, 4}, {11, 3, 6}),
       {0, 1, 2, 3},
       {{{2, 2, 1}, {8, 2, 5}}, {{2, 2, 1}, {12, 2, 5}}, {{6, 1, 1}, {10, 0.5f, 5}}, {{6, 1, 1}, {10, 3.5f, 5}}}},
      {"recess in a floor slab", &kFloorSlabSplit, box({-3, 1.5f, -3}, {3, 2, 3}), box({-1, 1.8f, -2}, {1, 3, 0}),
       {0, 1, 2, 4, 5},
       {{{2, 0.2f, 2}, {-2, 1.9f, -1}},
        {{2, 0.2f, 2}, {2, 1.9f, -1}},
        {{6, 0.3f, 6}, {0, 1.65f, 0}},
        {{6, 0.2f, 1}, {0, 1.9f, -2.5f}},
        {{6, 0.2f, 3}, {0, 1.9f, 1.5f}}}},
      {"window in the inner shell", &kInnerShellSplit, box({7, 0, 4.5f}, {13, 4, 5.5f}), box({9, 1, 4}, {11, 3, 6}),
       {0, 1, 2, 3},
       {{{2, 3, 1}, {8, 1.5f, 5}}, {{2, 3, 1}, {12, 1.5f, 5}}, {{6, 1, 1}, {10, 0.5f, 5}}, {{6, 1, 1}, {10, 3.5f, 5}}}},
      {"niche in a piece", &kPieceSplit, box({0, 0, 0}, {1, 3, 4}), box({0.5f, 1, 1}, {2, 2, 2}),
       {0, 2, 3, 4, 5},
       {{{0.5f, 1, 4}, {0.25f, 1.5f, 2}},
        {{1, 1, 4}, {0.5f, 0.5f, 2}},
        {{1, 1, 4}, {0.5f, 2.5f, 2}},
        {{0.5f, 1, 1}, {0.75f, 1.5f, 0.5f}},
        {{0.5f, 1, 2}, {0.75f, 1.5f, 3}}}},
      {"a shape enclosing the target", &kEndSlabSplit, box({0, 0, 0}, {1, 1, 1}), box({-1, -1, -1}, {2, 2, 2}), {}, {}},
      {"faces that only touch", &kEndSlabSplit, box({0, 0, 0}, {1, 1, 1}), box({1, 0, 0}, {2, 1, 1}), {}, {}},
  };
  // The rows differ in which pieces keep the full extent. In the floor recess kinds 4 and 5 keep
  // all 6 units of x and kinds 0 and 1 are cut to the opening's z range, while the side slab gives
  // kinds 2 and 3 the full 6 units of z.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto pieces = split_box(*c.policy, c.t, c.s);
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].kind, c.kinds[i]) << i;
      for (float Vec3::*a : {&Vec3::x, &Vec3::y, &Vec3::z}) {
        EXPECT_NEAR(pieces[i].size().*a, c.pieces[i].size.*a, 1e-5f) << i;
        EXPECT_NEAR(pieces[i].centre().*a, c.pieces[i].centre.*a, 1e-5f) << i;
      }
    }
  }
}

struct Carve : ::testing::Test {
  host::World world;
  std::shared_ptr<host::Material> wall = geometry_rig::material("Wall");

  // A back slab whose box spans x [7, 13], y [0, 4], z [4.5, 5.5].
  back& slab(Vec3 euler = {0, 0, 0}) {
    host::SceneObject& o = world.create_object("back(Clone)");
    o.transform().set_position({10, 2, 5});
    o.transform().set_euler_angles(euler);
    o.add<host::MeshHolder>();
    auto* r = o.add<host::MeshRenderer>();
    r->set_shared_material(wall);
    o.add<host::MeshCollider>();
    auto* s = o.add<back>();
    s->Renderer = r;
    // A back slab keeps its full x size and loses one thickness at both ends of y, so 6 by 6 by 1
    // with thickness 1 makes a box 6 wide, 4 high and 1 deep.
    s->Size = {6, 6, 1};
    s->Thickness = 1;
    s->Submesh = geometry_rig::builder_template<SubMesh>(world, "SubMesh");
    world.frame(0.02f);
    return *s;
  }
  // Without a parent lo and hi are world coordinates; with one they are local to it, so the shape
  // turns with its slab.
  host::SceneObject& shape(Vec3 lo, Vec3 hi, host::Transform* parent = nullptr) {
    return geometry_rig::carve_shape(world, lo, hi, parent);
  }
  static std::vector<SubMesh*> pieces(const WallSlab& s) {
    std::vector<SubMesh*> out;
    // Direct children are read in child order, so pieces of pieces are left out and index i
    // matches the name suffix i + 1.
    for (host::Transform* t : s.transform().children())
      if (auto* p = t->object().get<SubMesh>()) out.push_back(p);
    return out;
  }
  static host::Bounds world_box(const SubMesh& p) {
    return host::Bounds(p.transform().position(), p.Size);
  }
};

TEST_F(Carve, OpeningLeavesPiecesCoveringTheSlabMinusTheOpening) {
  const host::Bounds t = box({7, 0, 4.5f}, {13, 4, 5.5f});
  struct Case {
    const char* what;
    Vec3 lo, hi;
    size_t pieces;
    bool hidden;
  } cases[] = {
      {"window in the middle", {9, 1, 4}, {11, 3, 6}, 4, true},
      {"door from the floor", {9, -1, 4}, {11, 3, 6}, 3, true},
      {"corner", {6, 3, 4}, {9, 5, 6}, 2, true},
      {"larger than the slab", {0, -5, 0}, {20, 10, 10}, 0, true},
      {"outside", {20, 1, 4}, {22, 3, 6}, 0, false},
      {"touching the slab's end", {13, 1, 4}, {15, 3, 6}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    back& s = slab();
    const std::string name = s.object().name;
    s.carveMesh(&shape(c.lo, c.hi));
    world.frame(0.02f);  // the pieces build
    auto made = pieces(s);
    ASSERT_EQ(made.size(), c.pieces);
    EXPECT_EQ(s.object().get<host::MeshRenderer>()->enabled(), !c.hidden);
    EXPECT_EQ(s.object().get<host::MeshCollider>()->enabled(), !c.hidden);
    EXPECT_EQ(s.enabled(), !c.hidden);
    const host::Bounds opening = box(c.lo, c.hi);
    float sum = 0;
    for (size_t i = 0; i < made.size(); ++i) {
      const SubMesh& p = *made[i];
      EXPECT_EQ(p.object().name, name + "_SubMesh_" + std::to_string(i + 1));
      EXPECT_EQ(p.object().get<host::MeshRenderer>()->shared_material(), wall);
      const host::Bounds b = world_box(p);
      // A piece overlaps the slab by its own full volume when it lies inside it. As pieces also
      // keep clear of the opening and of one another, the volume sum below then shows that no gap
      // is left.
      EXPECT_NEAR(overlap(b, t), volume(b), 1e-4f) << i;
      EXPECT_NEAR(overlap(b, opening), 0, 1e-4f) << i;
      for (size_t j = i + 1; j < made.size(); ++j) EXPECT_NEAR(overlap(b, world_box(*made[j])), 0, 1e-4f) << i << j;
      sum += volume(b);
      auto mesh = shown(p.object());
      ASSERT_TRUE(mesh);
      EXPECT_EQ(mesh->bounds().size(), p.Size);
      EXPECT_EQ(p.object().get<host::MeshCollider>()->bounds().size(), b.size());
    }
    if (c.hidden) {
      // The window removes 2 * 2 * 1 from the slab's 6 * 4 * 1, so its pieces must add up to 20;
      // the door removes 6 and leaves 18.
      EXPECT_NEAR(sum, volume(t) - overlap(t, opening), 1e-4f);
    }
    world.destroy_immediate(s.object());
  }
}

// The UV of a point on a face, read off the face's quad (its vertices 2 to
// 3 and 2 to 1 run along u and v).
Vec2 uv_at(const host::Mesh& m, int f, Vec3 p) {
  const auto& v = m.vertices();
  const auto& uv = m.uv();
  const int b = 4 * f;
  const Vec3 du = v[b + 3] - v[b + 2], dv = v[b + 1] - v[b + 2];
  // Dividing by the squared edge length gives the fraction along the edge: 0 at vertex 2, 1 at
  // vertex 3, 0.5 halfway.
  const float a = host::dot(p - v[b + 2], du) / host::dot(du, du);
  const float c = host::dot(p - v[b + 2], dv) / host::dot(dv, dv);
  // Adding whole UV differences, rather than scaling u and v apart, keeps this correct for rotated
  // UVs such as back_angle_UV produces.
  return uv[b + 2] + (uv[b + 3] - uv[b + 2]) * a + (uv[b + 1] - uv[b + 2]) * c;
}

TEST_F(Carve, PiecesContinueTheSlabsTextureMapping) {
  back& s = slab();
  s.back_UV = {2, 0.5f};
  s.back_offset_UV = {0.3f, 0.1f};
  s.back_angle_UV = 30;
  s.left_UV = {0.25f, 3};
  s.top_offset_UV = {-1, 2};
  world.frame(0.02f);
  const auto target = shown(s.object())->clone();
  const host::Mat4 to_slab = s.transform().world_to_local();
  s.carveMesh(&shape({9, 1, 4}, {11, 3, 6}));
  world.frame(0.02f);
  int shared = 0;
  for (SubMesh* p : pieces(s)) {
    auto mesh = shown(p->object());
    const host::Mat4 to_slab_from_piece = to_slab * p->transform().local_to_world();
    for (int f = 0; f < kBoxFaceCount; ++f) {
      for (int i = 0; i < 4; ++i) {
        const Vec3 at = to_slab_from_piece.multiply_point3x4(mesh->vertices()[4 * f + i]);
        // Only where the piece's face lies in the slab's face of the same side.
        const Vec3 on = target->vertices()[4 * f];
        const Vec3 n = kBoxFaceNormals[f];
        // Measures the distance from the slab's face along its normal. The cut faces around the
        // opening fail this and have no slab UV to compare with.
        if (std::abs(host::dot(at - on, n)) > 1e-4f) continue;
        ++shared;
        const Vec2 want = uv_at(*target, f, at), got = mesh->uv()[4 * f + i];
        EXPECT_NEAR(got.x, want.x, 1e-4f) << p->object().name << " face " << f << " vertex " << i;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << p->object().name << " face " << f << " vertex " << i;
      }
    }
  }
  // Guards against a loop that skipped its checks. The four pieces share both z faces with the
  // slab, 4 * 2 * 4 = 32 vertices, and the slab's outer edges add 32 more.
  EXPECT_GT(shared, 40);
}

TEST_F(Carve, RotatedSlabCarvesAsItDoesUnrotatedInItsOwnSpace) {
  back& plain = slab();
  plain.carveMesh(&shape({-1, -1, -1}, {1, 1, 1}, &plain.transform()));
  back& turned = slab({0, 30, 10});
  turned.carveMesh(&shape({-1, -1, -1}, {1, 1, 1}, &turned.transform()));
  auto a = pieces(plain), b = pieces(turned);
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(b.size(), a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    for (float Vec3::*ax : {&Vec3::x, &Vec3::y, &Vec3::z}) {
      EXPECT_NEAR(b[i]->Size.*ax, a[i]->Size.*ax, 1e-4f) << i;
      EXPECT_NEAR(b[i]->transform().local_position().*ax, a[i]->transform().local_position().*ax, 1e-4f) << i;
    }
    // The turn must come from the parent alone; a rotation on the piece as well would apply it
    // twice.
    EXPECT_EQ(b[i]->transform().local_rotation(), host::Quat::identity());
  }
}

TEST_F(Carve, CarvedPieceCarvesAgainUnderItsOwnName) {
  back& s = slab();
  s.carveMesh(&shape({9, 1, 4}, {11, 3, 6}));
  world.frame(0.02f);
  SubMesh& low_x = *pieces(s)[0];  // x [7, 9], y [1, 3]
  low_x.Submesh = s.Submesh;
  // The opening leaves a border 0.5 wide on the four sides of x [7, 9], y [1, 3], hence four
  // pieces.
  low_x.carveMesh(&shape({7.5f, 1.5f, 4}, {8.5f, 2.5f, 6}));
  world.frame(0.02f);
  std::vector<SubMesh*> again;
  for (host::Transform* t : low_x.transform().children()) again.push_back(t->object().get<SubMesh>());
  ASSERT_EQ(again.size(), 4u);
  EXPECT_EQ(again[0]->object().name, low_x.object().name + "_SubMesh_1");
  EXPECT_FALSE(low_x.object().get<host::MeshRenderer>()->enabled());
  EXPECT_TRUE(low_x.enabled());  // a piece's component stays on
  // A piece of a piece finds the slab the chain started from.
  EXPECT_EQ(again[0]->parentname, s.object().name);
  EXPECT_EQ(again[0]->submeshParent.get(), &s.object());
  // This is the first slab's 6 by 4 by 1, not the 2 by 2 by 1 of low_x in between.
  EXPECT_EQ(again[0]->ParentSize, s.colliderSize);
}

}  // namespace carve_test
