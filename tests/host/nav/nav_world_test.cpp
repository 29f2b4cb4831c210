#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/nav/nav_agent.h"
#include "host/nav/nav_obstacle.h"
#include "host/nav/nav_source.h"
#include "host/nav/nav_world.h"
#include "host/physics/physics.h"
#include "host/scene/world.h"
#include "tests/host/nav/levels.h"

namespace nav_test {

constexpr float kFrame = 1.0f / 60.0f;

// Static geometry as the colliders of a level would give it: a box.
class Slab : public Component, public NavSource {
 public:
  Vec3 size{1, 1, 1};
  void nav_geometry(NavTriangles& out) const override { out.add_box(transform().local_to_world(), {}, size); }
};

struct Level {
  World world;
  Scene& scene = world.create_scene("level");

  SceneObject& slab(const char* name, Vec3 at, Vec3 size, bool is_static = true) {
    SceneObject& o = world.create_object(name);
    o.is_static = is_static;
    o.transform().set_position(at);
    o.add<Slab>()->size = size;
    return o;
  }
  // The wall level of levels.h, built from scene objects.
  void wall_level() {
    slab("floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    slab("wall", {0, 1.5f, -2}, {0.4f, 3, 16});
  }
  NavAgent& agent(Vec3 at) {
    SceneObject& o = world.create_object("npc");
    o.transform().set_position(at);
    return *o.add<NavAgent>();
  }
  NavWorld& nav() { return world.service<NavWorld>(); }
  // Runs frames until `done` or the time is up; false on timeout.
  template <class Fn>
  bool run_until(float seconds, Fn&& done) {
    for (int i = 0; i < seconds / kFrame; ++i) {
      world.frame(kFrame);
      if (done()) return true;
    }
    return false;
  }
};

Vec3 at_rest_near(const NavAgent& a) { return a.transform().position(); }

TEST(NavWorldTest, AgentReachesADestinationAroundAWall) {
  Level level;
  level.wall_level();
  // Not flagged static: stays out of the mesh, so it does not close the gap.
  level.slab("crate", {0, 1, 8}, {0.4f, 2, 4}, false);
  NavAgent& a = level.agent(kWest);
  EXPECT_TRUE(a.set_destination(kEast));
  EXPECT_TRUE(a.path_pending());

  level.world.run_frames(2, kFrame);  // the first physics step plans
  ASSERT_TRUE(level.nav().mesh().built());
  EXPECT_FALSE(a.path_pending());
  EXPECT_EQ(a.path_status(), NavPathStatus::Complete);
  EXPECT_GT(a.remaining_distance(), 24);

  bool crossed = false;
  bool arrived = level.run_until(20, [&] {
    crossed = crossed || in_wall(a.transform().position(), 0.2f);
    return a.remaining_distance() < 0.01f && a.velocity().length() < 1e-3f;
  });
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(crossed);
  Vec3 p = at_rest_near(a);
  EXPECT_NEAR(p.x, kEast.x, 0.05f);
  EXPECT_NEAR(p.z, kEast.z, 0.05f);
  EXPECT_NEAR(p.y, 0, 0.15f);
  // Turned toward its last leg, southward.
  EXPECT_LT(a.transform().forward().z, -0.9f);
}

TEST(NavWorldTest, WithNoMeshUnderItAnAgentMovesStraight) {
  Level level;  // no static geometry at all
  NavAgent& a = level.agent({1, 0, 0});
  a.set_destination({1, 0, 10});
  bool arrived = level.run_until(10, [&] {
    Vec3 p = a.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    return a.remaining_distance() == 0 && a.velocity().length() < 1e-3f;
  });
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(level.nav().mesh().built());
  EXPECT_FALSE(a.on_mesh());
  EXPECT_EQ(a.transform().position(), Vec3(1, 0, 10));
}

TEST(NavWorldTest, ADisabledAgentIgnoresADestination) {
  Level level;
  level.wall_level();
  NavAgent& a = level.agent(kWest);
  level.world.run_frames(2, kFrame);  // stands on the mesh
  Vec3 start = a.transform().position();

  a.set_enabled(false);
  EXPECT_FALSE(a.set_destination(kEast));
  EXPECT_FALSE(a.path_pending());
  level.world.run_seconds(2, kFrame);
  EXPECT_EQ(a.transform().position(), start);

  // Enabled again it has no destination to go to.
  a.set_enabled(true);
  level.world.run_seconds(1, kFrame);
  EXPECT_FALSE(a.has_path());
  EXPECT_EQ(a.transform().position(), start);

  // Switched off while walking: it halts where it is, reports no velocity,
  // and forgets its path.
  ASSERT_TRUE(a.set_destination({-5, 0, 5}));
  level.world.run_seconds(1, kFrame);
  EXPECT_GT(a.velocity().length(), 1);
  a.set_enabled(false);
  Vec3 halted = a.transform().position();
  EXPECT_EQ(a.velocity(), Vec3());
  a.set_velocity({3, 0, 0});
  EXPECT_FALSE(a.warp({-8, 0, 0}));
  level.world.run_seconds(1, kFrame);
  EXPECT_EQ(a.transform().position(), halted);
  a.set_enabled(true);
  level.world.run_seconds(1, kFrame);
  EXPECT_FALSE(a.has_path());
  EXPECT_NEAR(distance(a.transform().position(), halted), 0, 1e-3f);

  // The same on an inactive object.
  a.object().set_active(false);
  EXPECT_FALSE(a.set_destination(kEast));
}

TEST(NavWorldTest, ObstaclesKeepTheirSize) {
  Level level;
  level.wall_level();
  // A body standing in the gap, wide enough to close it.
  SceneObject& body = level.world.create_object("Player");
  body.transform().set_position({0, 1.93f, 8});
  NavObstacle& obstacle = *body.add<NavObstacle>();
  obstacle.size = {3, 3.86f, 3};
  NavAgent& a = level.agent(kWest);
  a.set_destination(kEast);
  level.world.run_seconds(10, kFrame);
  EXPECT_EQ(a.path_status(), NavPathStatus::Partial);
  EXPECT_LT(a.transform().position().x, 0);

  // Shrunk to a sliver it lets the agent by.
  obstacle.size = {0.25f, 3.86f, 0.25f};
  a.set_destination(kEast);
  bool arrived = level.run_until(20, [&] { return distance(flat_of(a.transform().position()), kEast) < 0.05f; });
  EXPECT_TRUE(arrived);

  // Grown back and then switched off: the way is closed and then open again.
  obstacle.size = {3, 3.86f, 3};
  a.set_destination(kWest);
  level.world.run_seconds(10, kFrame);
  EXPECT_GT(a.transform().position().x, 0);
  obstacle.set_enabled(false);
  a.set_destination(kWest);
  arrived = level.run_until(20, [&] { return distance(flat_of(a.transform().position()), kWest) < 0.05f; });
  EXPECT_TRUE(arrived);
  EXPECT_EQ(level.nav().mesh().obstacle_count(), 0);

  // On an object with an agent of its own it is not carved.
  NavObstacle& own = *a.object().add<NavObstacle>();
  own.size = {3, 3.86f, 3};
  level.world.run_seconds(0.1f, kFrame);
  EXPECT_EQ(level.nav().mesh().obstacle_count(), 0);
  EXPECT_EQ(level.world.log().count("not carved"), 1u);
  EXPECT_TRUE(a.on_mesh());
}

TEST(NavWorldTest, ObjectMovedFromOutsideWalksOnFromThere) {
  Level level;
  level.wall_level();
  NavAgent& a = level.agent(kWest);
  a.set_destination({-5, 0, 5});
  level.world.run_seconds(0.5f, kFrame);
  // Game code puts it elsewhere; it keeps its destination.
  a.transform().set_position({-8, 0, 8});
  level.world.run_seconds(0.1f, kFrame);
  EXPECT_LT(distance(flat_of(a.transform().position()), {-8, 0, 8}), 0.5f);
  EXPECT_TRUE(level.run_until(10, [&] { return distance(flat_of(a.transform().position()), {-5, 0, 5}) < 0.05f; }));

  // Warped: no path, standing at the new place.
  EXPECT_TRUE(a.warp({-2, 0, -2}));
  EXPECT_FALSE(a.has_path());
  level.world.run_seconds(0.5f, kFrame);
  EXPECT_LT(distance(flat_of(a.transform().position()), {-2, 0, -2}), 1e-3f);
}

TEST(NavWorldTest, MeshComesFromStaticGeometryAtSceneStart) {
  Level level;
  level.wall_level();
  NavWorld& nav = level.nav();
  level.world.frame(kFrame);
  ASSERT_TRUE(nav.mesh().built());
  EXPECT_FALSE(nav.mesh().nearest_point({40, 0, 0}));

  // Geometry added later joins at the next scene start.
  level.slab("annex", {40, -0.1f, 0}, {10, 0.2f, 10});
  level.world.frame(kFrame);
  EXPECT_FALSE(nav.mesh().nearest_point({40, 0, 0}));
  level.world.notify_scene_loaded(level.scene);
  EXPECT_TRUE(nav.rebuild_pending());
  level.world.frame(kFrame);
  EXPECT_TRUE(nav.mesh().nearest_point({40, 0, 0}));

  // Geometry that a start step builds is in the build of that frame, as a
  // level's geometry builder does it.
  struct Builder : Component {
    Level* level = nullptr;
    void on_start() override {
      level->slab("built", {-40, -0.1f, 0}, {10, 0.2f, 10});
      world().service<NavWorld>().request_rebuild();
    }
  };
  level.world.notify_scene_loaded(level.scene);
  level.world.create_object("builder").add<Builder>()->level = &level;
  level.world.frame(kFrame);
  EXPECT_FALSE(nav.rebuild_pending());
  EXPECT_TRUE(nav.mesh().nearest_point({-40, 0, 0}));
  EXPECT_TRUE(nav.mesh().nearest_point({40, 0, 0}));

  // Another area's geometry comes in through a gatherer.
  NavWorld::register_gatherer("test platforms", [](const SceneObject& o, NavTriangles& out) {
    if (o.name == "platform") out.add_box(o.transform().local_to_world(), {}, {6, 0.2f, 6});
  });
  SceneObject& platform = level.world.create_object("platform");
  platform.is_static = true;
  platform.transform().set_position({0, -0.1f, 40});
  EXPECT_TRUE(nav.rebuild());
  NavWorld::unregister_gatherer("test platforms");
  EXPECT_TRUE(nav.mesh().nearest_point({0, 0, 40}));

  // Bad geometry is logged and the mesh kept.
  NavTriangles bad;
  bad.vertices = {{0, 0, 0}};
  bad.indices = {0, 0, 1};
  level.world.log().clear();
  EXPECT_FALSE(nav.build(bad));
  EXPECT_TRUE(level.world.log().contains(LogLevel::Error, "navigation geometry: index 1"));
  EXPECT_TRUE(nav.mesh().nearest_point({0, 0, 40}));
}

TEST(NavWorldTest, ComponentsAreRegistered) {
  const TypeInfo* agent = TypeRegistry::instance().find("NavAgent");
  ASSERT_TRUE(agent);
  EXPECT_TRUE(agent->is_a(*TypeRegistry::instance().find("Component")));
  for (const char* f : {"speed", "angular_speed", "acceleration", "stopping_distance", "radius", "height"})
    EXPECT_TRUE(agent->find_field(f)) << f;
  const TypeInfo* obstacle = TypeRegistry::instance().find("NavObstacle");
  ASSERT_TRUE(obstacle);
  for (const char* f : {"shape", "size", "center"}) EXPECT_TRUE(obstacle->find_field(f)) << f;

  // Built by name, with fields set as a scene file would.
  Level level;
  SceneObject& o = level.world.create_object("npc");
  auto* a = dynamic_cast<NavAgent*>(o.add("NavAgent"));
  ASSERT_TRUE(a);
  std::string error;
  ASSERT_TRUE(agent->find_field("speed")->set(static_cast<ObjectBase*>(a), Value(2.5), error)) << error;
  EXPECT_FLOAT_EQ(a->speed, 2.5f);
  EXPECT_TRUE(a->call("stop"));
  EXPECT_TRUE(a->is_stopped());
  EXPECT_TRUE(a->call("resume"));
  EXPECT_FALSE(a->is_stopped());
}

}  // namespace nav_test

namespace {

// Agents move before physics steps, whichever service a world made first.
TEST(NavWorldTest, StepsBeforePhysicsWhicheverCameFirst) {
  host::World world;
  auto& physics = world.service<host::Physics>();
  auto& nav = world.service<host::NavWorld>();
  const auto& order = world.services_in_order();
  auto at = [&](const host::WorldService* s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
  EXPECT_LT(at(&nav), at(&physics));
}

}  // namespace
