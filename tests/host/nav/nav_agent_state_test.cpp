#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/nav/nav_agent_state.h"
#include "tests/host/nav/levels.h"

namespace nav_test {

constexpr float kStep = 0.02f;

class NavAgentStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mesh.build(wall_level())); }

  // Steps until the agent is at rest near its path's end, at most `seconds`;
  // checks on the way that it never enters the wall nor exceeds its speed.
  int walk(NavAgentState& a, float seconds, const NavMesh* on = nullptr, float margin = 0.2f) {
    const NavMesh* m = on ? on : &mesh;
    int steps = 0;
    for (; steps < static_cast<int>(seconds / kStep); ++steps) {
      a.step(m, kStep);
      EXPECT_FALSE(in_wall(a.position(), margin)) << a.position().str();
      EXPECT_LE(a.velocity().length(), a.params.speed + 1e-3f);
      if (a.remaining_distance() <= a.params.stopping_distance + 0.01f && a.velocity().length() < 1e-3f) break;
    }
    return steps;
  }

  NavMesh mesh;
};

TEST_F(NavAgentStateTest, ReachesADestinationAroundTheWall) {
  NavAgentState a;
  a.warp(kWest);
  ASSERT_TRUE(a.set_destination(kEast));
  EXPECT_TRUE(a.path_pending());
  EXPECT_FALSE(a.has_path());
  EXPECT_NEAR(a.remaining_distance(), 10, 1e-3f);

  a.step(&mesh, kStep);
  EXPECT_FALSE(a.path_pending());
  EXPECT_TRUE(a.has_path());
  EXPECT_TRUE(a.on_mesh());
  EXPECT_EQ(a.path_status(), NavPathStatus::Complete);
  EXPECT_GT(a.remaining_distance(), 24);
  EXPECT_GT(a.corners().size(), 2u);

  int steps = walk(a, 30);
  EXPECT_LT(steps * kStep, 30);
  EXPECT_NEAR(a.position().x, kEast.x, 0.05f);
  EXPECT_NEAR(a.position().z, kEast.z, 0.05f);
  EXPECT_NEAR(a.position().y, 0, 0.15f);
  EXPECT_LT(a.velocity().length(), 1e-3f);
  EXPECT_TRUE(a.has_path());  // kept after arrival
  // It took about the path's length at its speed (plus starting and braking).
  EXPECT_GT(steps * kStep, 25.7f / a.params.speed);
  EXPECT_LT(steps * kStep, 25.7f / a.params.speed + 2);
  // Facing where it last walked: southward down the east side.
  EXPECT_LT(a.forward().z, -0.9f);
}

TEST_F(NavAgentStateTest, WithNoMeshUnderItMovesStraightToItsDestination) {
  for (const NavMesh* m : {static_cast<const NavMesh*>(nullptr), static_cast<const NavMesh*>(&mesh)}) {
    SCOPED_TRACE(m ? "far from the mesh" : "no mesh");
    NavAgentState a;
    a.warp({40, 1, 0});
    a.set_destination({40, 4, 10});
    for (int i = 0; i < 10 / kStep && a.remaining_distance() > 0; ++i) {
      a.step(m, kStep);
      EXPECT_FALSE(a.on_mesh());
      EXPECT_NEAR(a.position().x, 40, 1e-4f);
      // On the straight line from start to end.
      EXPECT_NEAR(a.position().y - 1, a.position().z * 0.3f, 1e-3f);
    }
    EXPECT_TRUE(a.has_path());
    EXPECT_EQ(a.position(), Vec3(40, 4, 10));
  }
}

TEST_F(NavAgentStateTest, WalksOntoTheMeshAndThenFollowsIt) {
  // Starting beyond the search box, it walks straight until the mesh is under
  // it, then plans round the wall.
  NavAgentState a;
  a.warp({-5, 0, -14});
  a.set_destination(kEast);
  a.step(&mesh, kStep);
  EXPECT_FALSE(a.on_mesh());
  walk(a, 40);
  EXPECT_TRUE(a.on_mesh());
  EXPECT_NEAR(a.position().x, kEast.x, 0.05f);
  EXPECT_NEAR(a.position().z, kEast.z, 0.05f);
}

TEST_F(NavAgentStateTest, StoppingDistanceStopAndVelocity) {
  NavAgentState a;
  a.params.stopping_distance = 2;
  a.warp({-5, 0, -5});
  a.set_destination({-5, 0, 5});
  walk(a, 10);
  EXPECT_NEAR(distance(a.position(), {-5, a.position().y, 5}), 2, 0.05f);

  // Stopped: brakes to a halt on its path, then goes on when resumed.
  a.params.stopping_distance = 0;
  a.set_destination({-5, 0, -5});
  for (int i = 0; i < 50; ++i) a.step(&mesh, kStep);
  float speed_before = a.velocity().length();
  EXPECT_GT(speed_before, 3);
  a.set_stopped(true);
  a.step(&mesh, kStep);
  EXPECT_NEAR(a.velocity().length(), speed_before - a.params.acceleration * kStep, 1e-3f);
  for (int i = 0; i < 50; ++i) a.step(&mesh, kStep);
  EXPECT_LT(a.velocity().length(), 1e-4f);
  Vec3 held = a.position();
  a.step(&mesh, kStep);
  EXPECT_EQ(a.position(), held);
  EXPECT_TRUE(a.has_path());
  a.set_stopped(false);
  walk(a, 10);
  EXPECT_NEAR(a.position().z, -5, 0.05f);

  // Velocity set from outside takes over, and steering picks up from it.
  a.set_destination({-5, 0, 5});
  for (int i = 0; i < 50; ++i) a.step(&mesh, kStep);
  a.set_velocity(Vec3());
  EXPECT_EQ(a.velocity(), Vec3());
  a.step(&mesh, kStep);
  EXPECT_NEAR(a.velocity().length(), a.params.acceleration * kStep, 1e-3f);
  a.set_velocity({std::numeric_limits<float>::infinity(), 0, 0});
  EXPECT_TRUE(std::isfinite(a.velocity().x));
}

TEST_F(NavAgentStateTest, UnreachableDestinationEndsAtTheNearestPoint) {
  NavAgentState a;
  a.warp(kWest);
  a.set_destination({23, 0, 0});
  a.step(&mesh, kStep);
  EXPECT_EQ(a.path_status(), NavPathStatus::Partial);
  walk(a, 40);
  EXPECT_NEAR(a.position().x, 10 - 0.4f, 0.25f);

  // A destination nowhere near the mesh gives no path; the agent stays.
  NavAgentState b;
  b.warp(kWest);
  b.set_destination({0, 0, 60});
  b.step(&mesh, kStep);
  EXPECT_FALSE(b.has_path());
  EXPECT_EQ(b.path_status(), NavPathStatus::Invalid);
  EXPECT_EQ(flat_of(b.position()), flat_of(kWest));
  EXPECT_FALSE(b.set_destination({0, std::numeric_limits<float>::quiet_NaN(), 0}));
}

TEST_F(NavAgentStateTest, ReplansWhenAnObstacleClosesItsWay) {
  NavAgentState a;
  a.warp({-5, 0, 3});
  a.set_destination({-5, 0, 9});
  a.step(&mesh, kStep);
  ASSERT_EQ(a.corners().size(), 2u);  // straight north
  // A box across its way appears; it walks round, never through it.
  NavObstacleShape box;
  box.center = {-5, 1, 6};
  box.size = {3, 2, 0.5f};
  mesh.add_obstacle(box);
  mesh.update();
  for (int i = 0; i < 10 / kStep; ++i) {
    a.step(&mesh, kStep);
    Vec3 p = a.position();
    EXPECT_FALSE(std::fabs(p.x + 5) < 1.5f && std::fabs(p.z - 6) < 0.25f) << p.str();
  }
  EXPECT_NEAR(a.position().z, 9, 0.05f);
  EXPECT_NEAR(a.position().x, -5, 0.05f);
}

TEST_F(NavAgentStateTest, WarpDropsThePathAndRelocateKeepsIt) {
  NavAgentState a;
  a.warp(kWest);
  a.set_destination({-5, 0, 5});
  for (int i = 0; i < 20; ++i) a.step(&mesh, kStep);
  a.relocate({-8, 0, 0});
  EXPECT_TRUE(a.path_pending());
  walk(a, 10);
  EXPECT_NEAR(a.position().z, 5, 0.05f);

  a.set_destination(kWest);
  a.step(&mesh, kStep);
  a.warp({-2, 0, 0});
  EXPECT_FALSE(a.has_path());
  EXPECT_EQ(a.velocity(), Vec3());
  a.step(&mesh, kStep);
  EXPECT_NEAR(a.position().x, -2, 1e-3f);
  EXPECT_NEAR(a.position().z, 0, 1e-3f);
  EXPECT_EQ(a.remaining_distance(), 0);
}

}  // namespace nav_test
