/*
 * Checks a navigation mesh built from the shared wall level: nearest points, paths, rays, refused
 * input and obstacles carved out of the floor. Each test gets its own freshly built mesh, so it
 * may carve or replace it freely. Many checks ask for the path from kWest to kEast, whose status
 * tells whether the gap at z 6 to 10 is open. An added obstacle affects queries only once update()
 * has run. Expected positions come from the level's measurements, moved 0.4 m inward from walls
 * and floor edges for the agent radius.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/nav/nav_mesh.h"
#include "tests/host/nav/levels.h"

namespace nav_test {

// Whether a straight segment between two corners cuts through the wall.
bool crosses_wall(Vec3 a, Vec3 b) {
  // Samples 101 points; on a 10 m leg they lie 0.1 m apart, closer than the wall's 0.4 m
  // thickness, so a straight crossing can't slip between two samples.
  for (int i = 0; i <= 100; ++i)
    if (in_wall(lerp(a, b, i / 100.0f))) return true;
  return false;
}

// The assertion in SetUp ends a test before its body runs if the build fails, so the bodies can
// rely on a built mesh.
class NavMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(mesh.build(wall_level(), {}, &error)) << error;
  }
  NavMesh mesh;
};

TEST_F(NavMeshTest, BuildsTilesOfWalkablePolygons) {
  EXPECT_TRUE(mesh.built());
  EXPECT_GT(mesh.tile_count(), 0);
  EXPECT_GT(mesh.polygon_count(), 0);
  // The wall's top is too narrow to stand on; the floor is kept clear of
  // walls by the agent radius.
  auto on_floor = mesh.nearest_point({-5, 0, 0});
  ASSERT_TRUE(on_floor);
  EXPECT_NEAR(on_floor->y, 0, 0.15f);
  // This point is 0.1 m outside the wall's face at x = -0.2 but within the agent radius of it, so
  // the answer must be pushed back past x = -0.5.
  auto by_wall = mesh.nearest_point({-0.3f, 0, 0});
  ASSERT_TRUE(by_wall);
  EXPECT_LT(by_wall->x, -0.2f - 0.3f);
  EXPECT_FALSE(mesh.nearest_point({-5, 0, 40}));
}

struct PathCase {
  const char* name;
  Vec3 from, to;
  NavPathStatus status;
};

TEST_F(NavMeshTest, PathQueries) {
  const PathCase cases[] = {
      {"around the wall", kWest, kEast, NavPathStatus::Complete},
      {"same side, straight", {-5, 0, -5}, {-5, 0, 5}, NavPathStatus::Complete},
      {"island out of reach", kWest, {23, 0, 0}, NavPathStatus::Partial},
      {"start off the mesh, snapped", {-11, 0.5f, -5}, {-5, 0, 5}, NavPathStatus::Complete},
      {"start far from any mesh", {-30, 0, 0}, kEast, NavPathStatus::Invalid},
      {"end far from any mesh", kWest, {5, 0, 40}, NavPathStatus::Invalid},
      {"non-finite end", kWest, {std::numeric_limits<float>::quiet_NaN(), 0, 0}, NavPathStatus::Invalid},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavPath p = mesh.find_path(c.from, c.to);
    EXPECT_EQ(p.status, c.status);
    // An invalid path has no corners, so the loop moves on before the checks below, which read the
    // last corner.
    if (c.status == NavPathStatus::Invalid) {
      EXPECT_TRUE(p.corners.empty());
      continue;
    }
    ASSERT_GE(p.corners.size(), 2u);
    for (size_t i = 1; i < p.corners.size(); ++i) EXPECT_FALSE(crosses_wall(p.corners[i - 1], p.corners[i]));
    // A partial path ends short of the requested point, so only complete ones are compared with
    // it.
    if (c.status == NavPathStatus::Complete) {
      Vec3 end = p.corners.back();
      EXPECT_NEAR(end.x, c.to.x, 0.05f);
      EXPECT_NEAR(end.z, c.to.z, 0.05f);
    }
  }

  NavPath around = mesh.find_path(kWest, kEast);
  EXPECT_GT(around.corners.size(), 2u);
  // The shortest way bends at the wall's end, z = 6: each half spans 5 m in x and 11 m in z, about
  // 12.08 m, so the bound is 24.17 - 0.5 = 23.67 m.
  EXPECT_GT(around.length(), 2 * std::sqrt(5.0f * 5.0f + 11.0f * 11.0f) - 0.5f);

  NavPath straight = mesh.find_path({-5, 0, -5}, {-5, 0, 5});
  EXPECT_EQ(straight.corners.size(), 2u);
  EXPECT_NEAR(straight.length(), 10, 0.1f);

  // The unreachable end: the path goes to the floor's edge nearest to it.
  NavPath partial = mesh.find_path(kWest, {23, 0, 0});
  EXPECT_NEAR(partial.corners.back().x, 10 - 0.4f, 0.25f);

  // A start 1 m beyond the floor's edge begins on the mesh, at the edge.
  NavPath snapped = mesh.find_path({-11, 0.5f, -5}, {-5, 0, 5});
  EXPECT_NEAR(snapped.corners.front().x, -10 + 0.4f, 0.25f);
  EXPECT_NEAR(snapped.corners.front().y, 0, 0.15f);
}

TEST_F(NavMeshTest, RaycastStopsAtTheWall) {
  NavRayHit hit = mesh.raycast(kWest, kEast);
  EXPECT_TRUE(hit.hit);
  // The ray runs along +x from x = -5 and ends 0.4 m short of the wall's face, at x = -0.6, which
  // is 4.4 m of travel. The normal points back at the start.
  EXPECT_NEAR(hit.point.x, -0.2f - 0.4f, 0.25f);
  EXPECT_NEAR(hit.normal.x, -1, 0.05f);
  EXPECT_NEAR(hit.distance, 4.4f, 0.3f);

  NavRayHit clear = mesh.raycast({-5, 0, -5}, {-5, 0, 5});
  EXPECT_FALSE(clear.hit);
  EXPECT_NEAR(clear.point.z, 5, 1e-3f);
  EXPECT_NEAR(clear.distance, 10, 1e-2f);
}

TEST_F(NavMeshTest, BadInputIsRefusedAndTheMeshKept) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Bad {
    const char* name;
    NavTriangles tris;
    NavBuildSettings settings;
  };
  NavTriangles broken_count = wall_level();
  broken_count.indices.pop_back();
  NavTriangles out_of_range = wall_level();
  // Valid indices end at size - 1, so the size itself is the smallest one out of range.
  out_of_range.indices[4] = static_cast<int>(out_of_range.vertices.size());
  NavTriangles negative = wall_level();
  negative.indices[0] = -1;
  NavTriangles not_finite = wall_level();
  not_finite.vertices[3].y = nan;
  NavBuildSettings tiny_tiles;
  tiny_tiles.tile_size = 2;
  NavBuildSettings no_cells;
  no_cells.cell_size = 0;
  NavBuildSettings nan_radius;
  nan_radius.agent_radius = nan;
  NavTriangles huge;
  huge.add_box(Mat4::identity(), {0, -0.1f, 0}, {1e7f, 0.2f, 1e7f});

  const Bad cases[] = {
      {"count not whole triangles", broken_count, {}},
      {"index past the vertices", out_of_range, {}},
      {"negative index", negative, {}},
      {"non-finite vertex", not_finite, {}},
      {"tile size too small", wall_level(), tiny_tiles},
      {"zero cell size", wall_level(), no_cells},
      {"non-finite radius", wall_level(), nan_radius},
      {"level too large for the cells", huge, {}},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(mesh.build(c.tris, c.settings, &error));
    EXPECT_FALSE(error.empty());
    // All cases run against the same mesh, so a refused build that damaged it would show here at
    // once.
    EXPECT_EQ(mesh.find_path(kWest, kEast).status, NavPathStatus::Complete);
  }
}

TEST_F(NavMeshTest, EmptyGeometryLeavesNoMesh) {
  uint64_t before = mesh.revision();
  // Empty geometry counts as a successful build, unlike the bad input above: it replaces the old
  // mesh with none and changes the revision.
  EXPECT_TRUE(mesh.build(NavTriangles{}));
  EXPECT_FALSE(mesh.built());
  EXPECT_NE(mesh.revision(), before);
  EXPECT_FALSE(mesh.nearest_point(kWest));
  EXPECT_EQ(mesh.find_path(kWest, kEast).status, NavPathStatus::Invalid);
  // With no mesh a ray reports a hit, so it is not mistaken for a clear way.
  EXPECT_TRUE(mesh.raycast(kWest, kEast).hit);
}

TEST_F(NavMeshTest, ObstaclesCarveAndUncarve) {
  // A box standing in the gap closes the only way round the wall.
  NavObstacleShape plug;
  plug.center = {0, 1, 8};
  // Centred on z = 8, it spans z 5.9 to 10.1, overlapping both the wall's end at 6 and the floor's
  // edge at 10.
  plug.size = {0.5f, 2, 4.2f};
  uint64_t before = mesh.revision();
  int id = mesh.add_obstacle(plug);
  EXPECT_EQ(mesh.find_path(kWest, kEast).status, NavPathStatus::Complete);  // not carved until update
  EXPECT_TRUE(mesh.update());
  EXPECT_NE(mesh.revision(), before);
  EXPECT_EQ(mesh.find_path(kWest, kEast).status, NavPathStatus::Partial);

  // Moved aside it opens the gap again.
  plug.center = {-5, 1, 8};
  mesh.set_obstacle(id, plug);
  EXPECT_TRUE(mesh.update());
  EXPECT_EQ(mesh.find_path(kWest, kEast).status, NavPathStatus::Complete);
  // The tiny search box keeps the query from finding open floor beside the carved hole.
  EXPECT_FALSE(mesh.nearest_point({-5, 0, 8}, {0.1f, 1, 0.1f}));

  mesh.remove_obstacle(id);
  EXPECT_TRUE(mesh.update());
  EXPECT_EQ(mesh.obstacle_count(), 0);
  EXPECT_TRUE(mesh.nearest_point({-5, 0, 8}, {0.1f, 1, 0.1f}));

  // Obstacles outlive a rebuild.
  id = mesh.add_obstacle(plug);
  mesh.update();
  ASSERT_TRUE(mesh.build(wall_level()));
  // No update() comes after the build, so the build itself must carve the obstacles it kept.
  EXPECT_FALSE(mesh.nearest_point({-5, 0, 8}, {0.1f, 1, 0.1f}));
}

TEST_F(NavMeshTest, ObstacleShapesKeepTheirSizeAndTurn) {
  // True only if the mesh covers the spot itself: a point found at the edge of a nearby hole would
  // differ by more than 0.01 m.
  auto free_at = [&](Vec3 p) {
    auto q = mesh.nearest_point(p, {0.05f, 1, 0.05f});
    return q && std::fabs(q->x - p.x) < 0.01f && std::fabs(q->z - p.z) < 0.01f;
  };
  // A 6 x 0.4 slab, first lying along x, then turned a quarter to lie along z.
  NavObstacleShape slab;
  slab.center = {-5, 1, 0};
  slab.size = {6, 2, 0.4f};
  int id = mesh.add_obstacle(slab);
  mesh.update();
  EXPECT_FALSE(free_at({-2.5f, 0, 0}));
  EXPECT_TRUE(free_at({-5, 0, 2.5f}));
  slab.yaw = 90;
  mesh.set_obstacle(id, slab);
  mesh.update();
  EXPECT_TRUE(free_at({-2.5f, 0, 0}));
  EXPECT_FALSE(free_at({-5, 0, 2.5f}));
  // Carved out with the agent radius around it.
  EXPECT_FALSE(free_at({-5 + 0.2f + 0.3f, 0, 0}));
  // Half the thickness plus the agent radius is 0.6 m, so the hole's edge is near x = -4.4: x =
  // -4.5 is blocked and x = -4.1 is free.
  EXPECT_TRUE(free_at({-5 + 0.2f + 0.4f + 0.3f, 0, 0}));

  // A cylinder 2 across: paths bend round it, clear of its radius.
  mesh.remove_obstacle(id);
  NavObstacleShape post;
  post.kind = NavObstacleShape::Cylinder;
  post.center = {-5, 1, 0};
  post.size = {2, 2, 2};
  mesh.add_obstacle(post);
  mesh.update();
  NavPath p = mesh.find_path({-8, 0, 0}, {-2, 0, 0});
  EXPECT_EQ(p.status, NavPathStatus::Complete);
  EXPECT_GT(p.corners.size(), 2u);
  for (size_t i = 1; i < p.corners.size(); ++i)
    for (int k = 0; k <= 50; ++k) {
      Vec3 q = lerp(p.corners[i - 1], p.corners[i], k / 50.0f);
      // Distance from the post's axis at x = -5, z = 0. The limit of 1.2 m exceeds the post's 1 m
      // radius but leaves slack below the full 1.4 m clearance.
      EXPECT_GT(std::hypot(q.x + 5, q.z), 1.0f + 0.2f);
    }

  // An obstacle high above the floor leaves it alone.
  NavObstacleShape lamp;
  lamp.center = {5, 4, 0};
  // It spans y 3.5 to 4.5, well above the floor at y = 0.
  lamp.size = {2, 1, 2};
  mesh.add_obstacle(lamp);
  mesh.update();
  EXPECT_TRUE(free_at({5, 0, 0}));
}

}  // namespace nav_test
