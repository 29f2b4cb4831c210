/*
 * Builds small quads in memory and checks what the mesh type accepts, refuses and derives from
 * them, then how several meshes are merged into one. quad() is the common start: it returns a
 * fresh mesh whose vertices, normals, UVs and triangles are known, so the later index and position
 * checks can be worked out by hand. The merge tests rely on parts being appended in list order,
 * which fixes where each part's vertices begin.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/render/mesh.h"

namespace host_test {
using namespace host;

// A unit quad in the XY plane, two triangles, with normals facing -Z.
std::shared_ptr<Mesh> quad(const std::string& name) {
  // Seen from -Z the corners 0, 1, 2 run clockwise. Normals, UVs and triangles come after the
  // vertices, because they are checked against the vertex count.
  auto m = std::make_shared<Mesh>(name);
  EXPECT_TRUE(m->set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}));
  EXPECT_TRUE(m->set_normals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}));
  EXPECT_TRUE(m->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
  EXPECT_TRUE(m->set_triangles({0, 1, 2, 0, 2, 3}));
  return m;
}

TEST(Mesh, ChannelsStayParallelAndBadIndicesAreRefused) {
  auto m = quad("q");
  EXPECT_EQ(m->bounds().center, Vec3(0.5f, 0.5f, 0));
  EXPECT_EQ(m->bounds().size(), Vec3(1, 1, 0));

  // A channel of the wrong length is refused and the old one kept.
  EXPECT_FALSE(m->set_normals({{0, 0, 1}}));
  EXPECT_FALSE(m->last_error().empty());
  EXPECT_EQ(m->normals().size(), 4u);

  // Triangles: multiple of three, inside the vertices, non-negative.
  for (const std::vector<int>& bad : std::vector<std::vector<int>>{{0, 1}, {0, 1, 4}, {0, -1, 2}}) {
    // With four vertices the valid indices are 0 to 3. The lists fail for their length of 2, for
    // index 4 and for index -1, and each refusal must leave the old triangles in place.
    EXPECT_FALSE(m->set_triangles(bad)) << bad.size();
    EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  }
  EXPECT_FALSE(m->set_triangles({0, 1, 2}, -1));

  // Fewer vertices than the triangles use: refused; after clear it works.
  EXPECT_FALSE(m->set_vertices({{0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(m->vertex_count(), 4);
  // Clearing drops the triangles too, so two vertices no longer leave an index dangling. One empty
  // sub-mesh remains, not zero.
  m->clear();
  EXPECT_EQ(m->vertex_count(), 0);
  EXPECT_EQ(m->sub_mesh_count(), 1);
  EXPECT_TRUE(m->set_vertices({{0, 0, 0}, {1, 0, 0}}));
  EXPECT_TRUE(m->normals().empty());
}

TEST(Mesh, VertexCountChangeResizesOtherChannels) {
  auto m = quad("q");
  m->set_triangles({});
  // Growing from 4 to 6 keeps old entries and pads with zeros: uv 2 is still (1, 1), uv 5 is new.
  // A channel that was never filled stays empty.
  EXPECT_TRUE(m->set_vertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}));
  EXPECT_EQ(m->normals().size(), 6u);
  EXPECT_EQ(m->uv().size(), 6u);
  EXPECT_EQ(m->uv()[2], Vec2(1, 1));
  EXPECT_EQ(m->uv()[5], Vec2(0, 0));
  EXPECT_TRUE(m->uv2().empty());
}

TEST(Mesh, SubMeshesAndCloneAreIndependent) {
  auto m = quad("q");
  // Writing sub-mesh 2 of a mesh that has only sub-mesh 0 creates an empty sub-mesh 1 between
  // them. The total is 6 + 3 = 9 indices, and reading a slot out of range gives an empty list.
  EXPECT_TRUE(m->set_triangles({0, 2, 3}, 2));
  EXPECT_EQ(m->sub_mesh_count(), 3);
  EXPECT_TRUE(m->triangles(1).empty());
  EXPECT_TRUE(m->triangles(7).empty());
  EXPECT_EQ(m->triangle_index_count(), 9);

  auto c = m->clone();
  // Without a sub-mesh number the call replaces the whole set, so the clone goes from three
  // sub-meshes to one while its source keeps three.
  c->set_triangles({0, 1, 2});
  EXPECT_EQ(c->sub_mesh_count(), 1);
  EXPECT_EQ(m->sub_mesh_count(), 3);
  EXPECT_NE(c->change_stamp(), m->change_stamp());
}

TEST(Mesh, RecalculatedNormalsFaceTheClockwiseSide) {
  auto m = quad("q");
  // The stored normals are dropped first, so the result can come only from the winding: (0, 1, 0)
  // cross (1, 1, 0) points to -Z.
  m->set_normals({});
  m->recalculate_normals();
  for (const Vec3& n : m->normals()) EXPECT_EQ(n, Vec3(0, 0, -1));
}

TEST(MeshCombine, IntoOneSubMeshWithMatrices) {
  auto a = quad("a");
  auto b = quad("b");
  Mesh out("merged");
  Mat4 move = Mat4::translate({10, 0, 0});
  Mat4 turn = Mat4::trs({0, 0, 5}, Quat::euler(0, 90, 0), Vec3::one());
  ASSERT_TRUE(out.combine({{a, 0, move}, {b, 0, turn}}));

  EXPECT_EQ(out.vertex_count(), 8);
  EXPECT_EQ(out.sub_mesh_count(), 1);
  // The second part's indices are shifted by the four vertices before it, so its 0, 1, 2 become 4,
  // 5, 6.
  EXPECT_EQ(out.triangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  EXPECT_EQ(out.vertices()[2], Vec3(11, 1, 0));
  // Vertex 6 is corner 2 of b: the quarter turn takes (1, 1, 0) to (0, 1, -1), and the move by 5
  // gives (0, 1, 4).
  EXPECT_EQ(out.vertices()[6], turn.multiply_point3x4({1, 1, 0}));
  // Normals turn with the placement, unmoved by its translation.
  EXPECT_EQ(out.normals()[0], Vec3(0, 0, -1));
  EXPECT_EQ(out.normals()[4], Quat::euler(0, 90, 0) * Vec3(0, 0, -1));
  EXPECT_EQ(out.uv()[5], Vec2(0, 1));
  // The turned quad spans z 4..5 at x 0; the moved one x 10..11 at z 0.
  EXPECT_EQ(out.bounds().min(), Vec3(0, 0, 0));
  EXPECT_EQ(out.bounds().max(), Vec3(11, 1, 5));

  // Without matrices the vertices stay where they were.
  Mesh flat;
  // The first flag merges into one sub-mesh, the second applies the matrices. With it off, corner
  // 2 stays at (1, 1, 0) instead of (11, 1, 0).
  ASSERT_TRUE(flat.combine({{a, 0, move}}, true, false));
  EXPECT_EQ(flat.vertices()[2], Vec3(1, 1, 0));
}

TEST(MeshCombine, IntoSeveralSubMeshesKeepsSlotsForMissingMeshes) {
  auto a = quad("a");
  auto two = quad("two");
  two->set_triangles({1, 2, 3}, 1);  // a second sub-mesh that is not taken
  Mesh out;
  ASSERT_TRUE(out.combine({{a, 0, Mat4::identity()}, {nullptr, 0, Mat4::identity()}, {two, 0, Mat4::translate({0, 2, 0})}},
                          false));
  // One sub-mesh per entry: the null mesh takes slot 1 but adds no vertices, so the third entry's
  // indices start at 4 and material slots keep their numbers.
  ASSERT_EQ(out.sub_mesh_count(), 3);
  EXPECT_EQ(out.triangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  EXPECT_TRUE(out.triangles(1).empty());
  EXPECT_EQ(out.triangles(2), (std::vector<int>{4, 5, 6, 4, 6, 7}));
  EXPECT_EQ(out.vertices()[5], Vec3(0, 3, 0));
}

TEST(MeshCombine, MirroringMatrixKeepsFacesOutwardAndBadSubMeshIsReported) {
  auto a = quad("a");
  Mesh out;
  // A negative scale on one axis turns the faces inside out, so the last two indices of each
  // triangle are swapped: 0, 1, 2 becomes 0, 2, 1.
  ASSERT_TRUE(out.combine({{a, 0, Mat4::scale({-1, 1, 1})}}));
  // Winding reversed: a recalculated normal still agrees with the placed normal.
  EXPECT_EQ(out.triangles(0), (std::vector<int>{0, 2, 1, 0, 3, 2}));
  Vec3 placed = out.normals()[0];
  out.recalculate_normals();
  EXPECT_EQ(out.normals()[0], placed);

  Mesh partial;
  // A bad entry makes the result false but does not stop the merge. Its four vertices are still
  // added, so the good entry's triangles begin at 4.
  EXPECT_FALSE(partial.combine({{a, 3, Mat4::identity()}, {a, 0, Mat4::translate({5, 0, 0})}}));
  EXPECT_NE(partial.last_error().find("no sub-mesh 3"), std::string::npos);
  EXPECT_EQ(partial.vertex_count(), 8);
  EXPECT_EQ(partial.triangles(0), (std::vector<int>{4, 5, 6, 4, 6, 7}));
}

TEST(MeshCombine, ColoursAndSecondUvArePaddedForMeshesWithoutThem) {
  auto a = quad("a");
  auto b = quad("b");
  b->set_colors({Color::red(), Color::red(), Color::red(), Color::red()});
  b->set_uv2({{1, 0}, {1, 0}, {1, 0}, {1, 0}});
  Mesh out;
  ASSERT_TRUE(out.combine({{a, 0, Mat4::identity()}, {b, 0, Mat4::identity()}}));
  // Only b has colours and second UVs. The four vertices of a are filled with white and (0, 0), so
  // that entry 4 belongs to b's first vertex.
  ASSERT_EQ(out.colors().size(), 8u);
  EXPECT_EQ(out.colors()[0], Color::white());
  EXPECT_EQ(out.colors()[4], Color::red());
  EXPECT_EQ(out.uv2()[0], Vec2(0, 0));
  EXPECT_EQ(out.uv2()[7], Vec2(1, 0));
}

TEST(MeshBounds, TransformedBoxEnclosesTheTurnedCorners) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  // The box has half size 1. At 45 degrees a corner such as (1, 1) in x and z lies the square root
  // of 2 out along x, while y is untouched.
  Bounds t = transform_bounds(b, Mat4::trs({5, 0, 0}, Quat::euler(0, 45, 0), Vec3::one()));
  EXPECT_EQ(t.center, Vec3(5, 0, 0));
  EXPECT_NEAR(t.extents.x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(t.extents.y, 1.0f, 1e-5f);
}

}  // namespace host_test
