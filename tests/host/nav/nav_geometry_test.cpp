#include <gtest/gtest.h>

#include "host/nav/nav_agent.h"
#include "host/nav/nav_world.h"
#include "host/physics/collider.h"
#include "host/scene/world.h"

namespace app_test {
using namespace host;

// Static box colliders make the navigation mesh: a floor, and a wall across
// it with a gap at one end; an agent walks round the wall.
TEST(NavGeometry, StaticBoxCollidersBuildTheMeshAgentsWalk) {
  World world;
  auto slab = [&](const char* name, Vec3 at, Vec3 size, bool is_static) {
    auto& o = world.create_object(name);
    o.is_static = is_static;
    o.transform().set_position(at);
    o.add<BoxCollider>()->size = size;
    return &o;
  };
  slab("floor", {0, -0.5f, 0}, {20, 1, 20}, true);
  slab("wall", {0, 1, -2}, {1, 2, 16}, true);  // leaves z from 6 to 10 open
  slab("crate", {5, 1, 5}, {1, 2, 1}, false);   // not static: not part of the mesh
  auto& walker = world.create_object("walker");
  walker.transform().set_position({-5, 0, -5});
  auto* agent = walker.add<NavAgent>();
  agent->speed = 6;
  world.service<NavWorld>();
  world.run_frames(2, 1.0f / 50);
  ASSERT_TRUE(world.service<NavWorld>().mesh().built());
  ASSERT_TRUE(agent->set_destination({5, 0, -5}));
  bool crossed = false;
  for (int i = 0; i < 50 * 20 && !(agent->remaining_distance() < 0.05f && agent->velocity().length() < 1e-3f); ++i) {
    world.frame(1.0f / 50);
    Vec3 p = walker.transform().position();
    crossed = crossed || (std::fabs(p.x) < 0.5f && p.z < 6);
  }
  Vec3 p = walker.transform().position();
  EXPECT_NEAR(p.x, 5, 0.1f);
  EXPECT_NEAR(p.z, -5, 0.1f);
  EXPECT_FALSE(crossed);
}

}  // namespace app_test
