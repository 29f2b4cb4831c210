// Door volumes stepped by the world: who opens a door, the auto-close, the
// player's size while passing, the locked sound.
#include <gtest/gtest.h>

#include "characters/enemy_npc.h"
#include "host/nav/nav_obstacle.h"
#include "tests/world/scene_fixture.h"
#include "world/door.h"
#include "world/doortrigger.h"
#include "world/player_resize.h"

namespace {
using namespace game;
using host::Vec3;
using scene_fixture::kAway;

constexpr Vec3 kInside{0, 0, 1.5f};

struct DoorVolumeTest : scene_fixture::SceneFixture {
  door* d = nullptr;
  doortrigger* dt = nullptr;

  void SetUp() override {
    d = make_door("Door", {0, 0, 0}, {0, 3, 0}, 20);
    host::SceneObject& v = volume("Door volume", {0, 0, 0}, {4, 2, 4});
    dt = v.add<doortrigger>();
    dt->doorscript.reset(d);
    d->doortrigger.reset(&v);
  }

  // A guard stand-in: a body tagged as an NPC root with the NPC actor on it.
  host::SceneObject& guard(const std::string& tag = "npc_enemy", bool nav_path = false) {
    host::SceneObject& g = mover("Guard", tag);
    g.add<enemy_npc>()->setHasNavPath(nav_path);
    return g;
  }
};

TEST_F(DoorVolumeTest, AGuardWalkingThroughOpensTheDoorAndItClosesByItselfAfterItsTime) {
  dt->timetoclose = 1;
  host::SceneObject& g = guard();
  // The guard is stepped once before the move, so that coming in is a change the volume can
  // notice.
  step();
  move(g, kInside);
  step();
  EXPECT_TRUE(dt->playerornpcinsidetrigger);
  EXPECT_TRUE(d->ismoving);
  EXPECT_TRUE(d->triggeredbydoortrigger);
  EXPECT_EQ(dt->npcscript.get(), g.get<enemy_npc>());
  move(g, kAway);  // gone before the door has opened: nobody closes it
  step();
  EXPECT_TRUE(dt->closedoortimer);
  step_until([&] { return !d->ismoving; });
  ASSERT_TRUE(d->isOpen());
  // Open and empty: it closes once the timer has counted a second in all.
  world.run_seconds(0.8f, world.time().fixed_delta);
  EXPECT_TRUE(d->isOpen());
  EXPECT_FALSE(d->ismoving);
  // The opening may already have used up part of the second, so 0.8 s leaves a margin below
  // timetoclose; 0.3 s more makes at least 1.1 s, which is past it.
  world.run_seconds(0.3f, world.time().fixed_delta);
  EXPECT_TRUE(d->ismoving);
  step_until([&] { return !d->ismoving; });
  EXPECT_TRUE(d->isClosed());
}

TEST_F(DoorVolumeTest, WhoOpensTheDoorByComingNear) {
  struct Case {
    const char* what;
    const char* tag;
    bool actor, nav_path, path_may_trigger, opens;
  } cases[] = {
      {"a guard", "npc_enemy", true, false, true, true},
      {"a scientist", "npc_scientist", true, false, true, true},
      {"a guard on a path", "npc_enemy", true, true, true, true},
      {"a guard on a path where paths may not", "npc_enemy", true, true, false, false},
      {"a body part of a guard", "npc_head", false, false, true, false},
      {"a crate", "Untagged", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // GoogleTest has already run SetUp once for the test; this call builds a further door and
    // volume for the case and points d and dt at them, so the checks read the new pair.
    SetUp();
    dt->npcwithnavpathcantrigger = c.path_may_trigger;
    host::SceneObject& other = mover("Visitor", c.tag);
    // The scientist gets the same actor component as the guard, so those two cases differ by tag
    // alone.
    if (c.actor) other.add<enemy_npc>()->setHasNavPath(c.nav_path);
    step();
    move(other, kInside);
    step();
    EXPECT_EQ(d->ismoving, c.opens);
    // The flag follows the tag, not the outcome: npc_head and the guard barred by its path both
    // set it while the door stays shut. The std::string makes != compare text instead of pointers.
    EXPECT_EQ(dt->playerornpcinsidetrigger, std::string(c.tag) != "Untagged");
    if (c.opens) {
      // The door has to be fully open first: an opener that leaves earlier starts the timer, as in
      // the first test, instead of closing the door at once.
      step_until([&] { return !d->ismoving; });
      move(other, kAway);  // the opener leaves: the door closes behind it
      step();
      EXPECT_TRUE(d->ismoving);
      EXPECT_FALSE(d->triggeredbydoortrigger);
    }
    world.destroy(other);
    world.destroy(d->object());
    world.destroy(dt->object());
    step();
  }
}

TEST_F(DoorVolumeTest, ThePlayerShrinksWhilePassingAndEndsGrownBack) {
  host::SceneObject& player = mover("Player", "Player");
  auto* box = player.get<host::BoxCollider>();
  auto* obstacle = player.add<host::NavObstacle>();
  dt->playerBoxCollider.reset(box);
  dt->playernavmeshobst.reset(obstacle);
  dt->shouldshrinkplayerboundingbox = true;
  dt->shouldgrowplayerboundingbox = true;
  step();
  move(player, kInside);
  step(2);
  // These sizes are read while the player is still inside, since leaving replaces them with
  // kDoorGrowSize.
  EXPECT_EQ(box->size, dt->playerBoxColliderShrinkSize);
  EXPECT_EQ(obstacle->size, dt->playerBoxColliderShrinkSize);
  step_until([&] { return !d->ismoving; });
  move(player, kAway);  // both requests at once: shrink, then grow
  step(2);
  EXPECT_EQ(box->size, kDoorGrowSize);
  EXPECT_EQ(obstacle->size, kDoorGrowSize);
  EXPECT_FALSE(dt->shrinkplayerboxcollider);
  EXPECT_FALSE(dt->growplayerboxcollider);
}

TEST_F(DoorVolumeTest, ALockedDoorRefusesAGuardWithItsSoundButNotOneOnAPath) {
  d->startlocked = true;
  host::SceneObject& g = guard("npc_enemy", true);
  step();
  move(g, kInside);
  step();
  EXPECT_FALSE(d->ismoving);
  EXPECT_FALSE(d->doorlocked->is_playing());
  move(g, kAway);
  // The path flag changes while the guard is outside, and the step before its return makes the
  // next move a fresh entry.
  g.get<enemy_npc>()->setHasNavPath(false);
  step();
  move(g, kInside);
  step();
  EXPECT_FALSE(d->ismoving);
  EXPECT_TRUE(d->doorlocked->is_playing());
}

}  // namespace
