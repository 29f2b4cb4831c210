// A guard walks a nav path of node volumes on the level's navigation mesh:
// the nodes hand it on, one holds it for its time, one fires a story event,
// the end node stops it; the path's place comes back from the carried-over
// state, and missing nodes are skipped.
#include <gtest/gtest.h>

#include "characters/fixture_event.h"
#include "characters/navpath_manager.h"
#include "characters/navpath_node.h"
#include "characters/npcnavagentresume.h"
#include "game_flow/scene_trigger.h"
#include "tests/characters/node_path.h"
#include "tests/log_count.h"
#include "world/door.h"

namespace {

using npc_test::flat_distance;
using npc_test::NodePath;

TEST(NavPath, TheGuardWalksTheNodesInOrderWaitsFiresTheStoryEventAndStopsAtTheEnd) {
  NodePath s;
  s.nodes[0]->scenetriggerobj.reset(s.story);
  s.nodes[1]->shouldwait = true;
  s.nodes[1]->timetowaiton = 1.5f;
  s.walk();
  s.steps(1);

  // The list starts with the index before the walk and grows only when the index changes, so the
  // expected 0, 1, 2 also rules out a skipped node or a step back.
  std::vector<int> order{s.path->getNextNodeInPath()};
  // Minus one means not seen yet; each time is taken once, on the first frame that meets its
  // condition.
  float stopped_at_1 = -1, left_1 = -1;
  // The cap is 1500 frames of 0.02 s, 30 s of game time, so a guard that gets stuck fails the
  // checks below instead of hanging the test.
  for (int i = 0; i < 1500 && s.npc->HasNavPath(); ++i) {
    s.world.frame(npc_test::kStep);
    const int next = s.path->getNextNodeInPath();
    if (next != order.back()) order.push_back(next);
    if (stopped_at_1 < 0 && s.near(1) && s.npc->velocity_magnitude < 0.05f) stopped_at_1 = s.world.time().time;
    if (left_1 < 0 && next == 2) left_1 = s.world.time().time;
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  // The wait counts from the guard's entry into the node and ends once it
  // has stopped there.
  ASSERT_GT(stopped_at_1, 0);
  EXPECT_LT(stopped_at_1, left_1);
  const float entered = s.nodes[1]->starttime;
  EXPECT_GE(left_1 - entered, 1.5f);
  // Three steps of slack are 0.06 s, so the guard has to be sent on between 1.5 and 1.56 s after
  // it entered the node.
  EXPECT_LT(left_1 - entered, 1.5f + 3 * npc_test::kStep);
  EXPECT_FALSE(s.nodes[1]->shouldwait);

  // The end node stopped it for good and switched itself off.
  EXPECT_FALSE(s.npc->HasNavPath());
  EXPECT_FALSE(s.npc->shouldfollowpath);
  EXPECT_FALSE(s.nodes[2]->BoxColliderEnabled());
  // Two more seconds without a path: the guard must not drift off the end node, and the first
  // node's event must still have fired just once.
  s.steps(100);
  EXPECT_TRUE(s.near(2, 2));
  EXPECT_EQ(s.story->fired_count(), 1);
  EXPECT_EQ(s.story->last_cause(), &s.nodes[0]->object());
}

TEST(NavPath, AWaitingNodeHoldsAMovingGuardAndThenActsOnItsFixtures) {
  NodePath s({{0, 1, 16}, {0, 1, 26}});
  auto& d = s.world.create_object("Door");
  d.tag = "Door";
  d.transform().set_position({20, 1, 0});
  auto* door = d.add<game::door>();
  door->Target.reset(&s.world.create_object("closed", d.transform()).transform());
  door->Target2.reset(&s.world.create_object("open", d.transform()).transform());
  door->startlocked = true;
  s.nodes[0]->shouldwait = true;
  s.nodes[0]->timetowaiton = 0.5f;
  s.nodes[0]->gameobjecttoTrigger = {host::Ref<host::SceneObject>(&d)};
  s.nodes[0]->eventtype = 0;  // unlock
  s.walk();
  // The node's box reaches 1.25 from its centre, so a guard within 1.2 is already inside it. The
  // run stops on the first such frame, which lets the next two checks see the wait still pending
  // and the door still locked.
  ASSERT_TRUE(s.run_until(10, [&] { return s.near(0, 1.2f); }));
  EXPECT_TRUE(s.nodes[0]->shouldwait);
  EXPECT_TRUE(door->islocked);
  // This returns on the first frame with the wait cleared, so the door has to be unlocked by the
  // end of that same frame.
  ASSERT_TRUE(s.run_until(3, [&] { return !s.nodes[0]->shouldwait; }));
  EXPECT_FALSE(door->islocked);
  ASSERT_TRUE(s.run_until(10, [&] { return !s.npc->HasNavPath(); }));
}

TEST(NavPath, FixtureEventCodesActOnTheFixtureByItsTag) {
  npc_test::NpcScene s;
  auto make = [&](const std::string& tag) {
    auto& o = s.world.create_object(tag);
    o.tag = tag;
    auto* d = o.add<game::door>();
    d->Target.reset(&s.world.create_object(tag + " closed", o.transform()).transform());
    d->Target2.reset(&s.world.create_object(tag + " open", o.transform()).transform());
    // Moves the open pose 2 units from the closed one, so that opening has a distance to cover.
    d->Target2->set_local_position({2, 0, 0});
    return d;
  };
  const struct {
    const char* tag;
    int code;
    // The expected state after the call, from a door that starts locked, still and triggered by
    // its volume. Code 1 on a Door sets it moving and clears the volume flag but leaves the lock;
    // the same code on a Wall changes nothing.
    bool locked, moving, by_volume;
  } cases[] = {
      {"Door", 0, false, false, true}, {"Door", 1, true, true, false}, {"Door", 2, true, false, true},
      {"Door", 3, true, false, true},  {"Wall", 1, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.code));
    game::door* d = make(c.tag);
    s.steps(1);
    // Set after the step, so that nothing the door does as it starts can overwrite these two
    // values.
    d->islocked = true;
    d->triggeredbydoortrigger = true;
    game::apply_fixture_event(d->object(), c.code);
    EXPECT_EQ(d->islocked, c.locked);
    EXPECT_EQ(d->ismoving, c.moving);
    EXPECT_EQ(d->triggeredbydoortrigger, c.by_volume);
  }
}

TEST(NavPath, ThePathsPlaceComesBackFromTheCarriedOverState) {
  const struct {
    const char* label;
    std::function<void(game::GameSettings&)> set;
    int expected;
    bool error;
  } cases[] = {
      {"single entry", [](game::GameSettings& g) {
         g.restorenavpathnode = true;
         g.navpathmanname = "Path";
         g.nodetorestore = 2;
       }, 2, false},
      {"list entry", [](game::GameSettings& g) {
         // The three lists are read by shared index: "Path" is entry 1, so its flag and its node,
         // 1, are the second values.
         g.navpathmannames = {"Other", "Path"};
         g.restorenavpathnodes = {true, true};
         g.nodestorestore = {1, 1};
       }, 1, false},
      {"another path's entry", [](game::GameSettings& g) {
         g.restorenavpathnode = true;
         g.navpathmanname = "Other";
         g.nodetorestore = 2;
       }, 0, false},
      {"a saved node past the path's end", [](game::GameSettings& g) {
         g.restorenavpathnode = true;
         g.navpathmanname = "Path";
         // The path has nodes 0 to 2, so 99 is refused with a logged error and the walk begins at
         // node 0.
         g.nodetorestore = 99;
       }, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    NodePath s;
    c.set(*s.record);
    // Switched off as a finished end node leaves it; restoring the path to node 2 has to switch it
    // on again, or the guard could not trigger it.
    s.nodes[2]->object().get<host::BoxCollider>()->set_enabled(false);
    s.walk();
    s.steps(1);
    EXPECT_EQ(s.path->getNextNodeInPath(), c.expected);
    // An entry naming this path must be used up, even when its node is refused. The entry for
    // "Other" passes by its name alone.
    EXPECT_FALSE(s.record->restorenavpathnode && s.record->navpathmanname == "Path");
    EXPECT_EQ(test::errors(s.world.log(), "is not a node of this path") > 0, c.error);
    if (c.expected == 2) {
      EXPECT_TRUE(s.nodes[2]->BoxColliderEnabled());
      ASSERT_TRUE(s.run_until(15, [&] { return s.near(2); }));
    }
  }
}

TEST(NavPath, MissingAndDestroyedNodesAreReportedAndSkipped) {
  NodePath s;
  // The batch holds back the manager's creation until its list is set, so it meets the empty first
  // entry when it starts.
  s.world.begin_batch();
  auto& other = s.world.create_object("Gappy");
  auto* gappy = other.add<game::navpath_manager>();
  gappy->nodeList = {host::Ref<host::SceneObject>(), s.path->nodeList[1]};
  s.world.end_batch();
  s.walk();
  s.steps(2);
  // Exactly one error after several frames: the gap is reported once, not on every update.
  EXPECT_EQ(test::errors(s.world.log(), "navpath_manager Gappy: node 0 is missing"), 1u);
  EXPECT_EQ(gappy->getNextNodeInPath(), 1);
  // The list has two entries, so 5 and -1 fall off either end; both lookups answer with an empty
  // result.
  EXPECT_EQ(gappy->getNodeName(5), "");
  EXPECT_EQ(gappy->getNavPathNodeGO(-1), nullptr);

  // A node destroyed ahead of the guard: the path goes on to the next one.
  ASSERT_TRUE(s.run_until(10, [&] { return s.path->getNextNodeInPath() == 1; }));
  s.world.destroy(s.nodes[1]->object());
  s.steps(2);
  EXPECT_EQ(s.path->getNextNodeInPath(), 2);
  EXPECT_TRUE(s.world.log().contains(host::LogLevel::Warning, "node 1 no longer exists"));
  ASSERT_TRUE(s.run_until(15, [&] { return !s.npc->HasNavPath(); }));
}

TEST(NavPath, AResumeVolumeHandsItsGuardThePathOnThePlayersEntry) {
  NodePath s;
  s.walk({0, 0, 30});
  // walk() has already given the guard the path, so it is taken away again before the first step.
  s.npc->shouldfollowpath = false;
  s.npc->NavPathManagerObject.reset();
  s.npc->navpathManagerScript.reset();
  auto& v = s.world.create_object("Resume");
  v.transform().set_position({0, 1.9f, 4});
  auto* box = v.add<host::BoxCollider>();
  box->is_trigger = true;
  // Centred at z 4 and 3 deep, the volume spans z 2.5 to 5.5: the player starts in front of it at
  // z 0, and the guard at z 30 is well clear.
  box->size = {3, 4, 3};
  auto* resume = v.add<game::npcnavagentresume>();
  resume->npcscript.reset(s.npc);
  resume->navpathmanagerGO.reset(&s.path->object());
  resume->navpathmanagerscript.reset(s.path);
  resume->newTarget.reset(s.player);
  s.steps(5);
  EXPECT_FALSE(s.npc->HasNavPath());
  s.player->transform().set_position({0, test::kStandHeight, 4});
  ASSERT_TRUE(s.run_until(1, [&] { return s.npc->HasNavPath(); }));
  EXPECT_TRUE(s.npc->shouldfollowpath);
  EXPECT_EQ(s.npc->navpathManagerScript.get(), s.path);
  ASSERT_TRUE(s.run_until(15, [&] { return s.near(0); }));
}

}  // namespace
