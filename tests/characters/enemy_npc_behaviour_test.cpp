// The guard in a running level: sight, chase, shots and reloads through its
// animator graph, nav paths, allegiance, and the room flag.
#include <gtest/gtest.h>

#include "characters/enemy_npc.h"
#include "characters/flex_scene_player.h"
#include "characters/flexeditor.h"
#include "characters/navpath_manager.h"
#include "characters/speech_behavior.h"
#include "host/render/material.h"
#include "tests/characters/npc_scene.h"

namespace npc_test {
namespace {

// Height is left out because the player's position is raised by test::kStandHeight, which would
// otherwise add to each distance.
float flat_distance(host::Vec3 a, host::Vec3 b) { return host::distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

TEST(EnemyNpcSight, ConeRangeAndLineOfSight) {
  struct Case {
    const char* what;
    float yaw;
    float range;
    int wall_layer;  // -1: no wall between
    bool seen;
  };
  // The guard stands at z 10 and the player near the origin, so yaw 180 looks straight at the
  // player and yaw 0 straight away. A range of 5 falls short of the 10 units between them. Of the
  // two walls, the one on layer 0 blocks sight and the one on layer 10 does not.
  const Case cases[] = {
      {"facing the player", 180, 40, -1, true},
      {"player behind it", 0, 40, -1, false},
      {"player to its side, outside the cone", 90, 40, -1, false},
      {"player out of range", 180, 5, -1, false},
      {"wall in between", 180, 40, 0, false},
      {"shot-through wall in between", 180, 40, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NpcScene s;
    // The slab is centred at z 5, halfway between the two, and is 6 wide and 4 high, so it covers
    // the straight line from guard to player.
    if (c.wall_layer >= 0) s.slab("Wall", {0, 2, 5}, {6, 4, 0.4f}, c.wall_layer);
    game::enemy_npc* npc = s.guard("guard", {0, 0, 10}, c.yaw, [&](game::enemy_npc& n) { n.Range = c.range; });
    s.steps(2);
    EXPECT_EQ(npc->CanSee, c.seen);
    EXPECT_EQ(npc->ScanforPlayer, !c.seen);  // a guard that saw stops looking out
    EXPECT_EQ(npc->anim->get_bool("CanSeePlayer"), c.seen);
  }
}

TEST(EnemyNpcCombat, ChasesThenStopsAndShootsThePlayer) {
  NpcScene s;
  game::enemy_npc* npc = s.guard("guard", {0, 0, 30}, 180);
  s.steps(1);
  // Taken after the first step and not before it, so that the player's health has been set by
  // then.
  const int full = s.health->currentHealth;
  ASSERT_TRUE(npc->CanSee);
  // The flag is already set on first sight, 30 units away, while the guard still has to walk up.
  EXPECT_TRUE(npc->isShooting);

  // It walks toward the player until it is closer than its stop distance.
  ASSERT_TRUE(s.run_until(15, [&] { return npc->navagent->is_stopped(); }));
  const float d = flat_distance(npc->transform().position(), s.player->transform().position());
  EXPECT_LT(d, npc->StopDistFromPlayer);
  // The lower bound checks that it halts soon after crossing the stop distance and does not walk
  // on into the player.
  EXPECT_GT(d, npc->StopDistFromPlayer - 3);

  // The shooting clip's events fire at the player.
  ASSERT_TRUE(s.run_until(5, [&] { return s.health->currentHealth < full; }));
  // More than one shot may have landed by the time the loss is noticed, so the test asks for a
  // whole multiple of the weapon's damage and not for one exact amount.
  EXPECT_EQ((full - s.health->currentHealth) % npc->weapon_damage, 0);
  EXPECT_LT(npc->clip_size, npc->default_clip_size);
}

TEST(EnemyNpcCombat, EmptyMagazineReloadsThroughTheGraph) {
  NpcScene s;
  game::enemy_npc* npc = s.guard("guard", {0, 0, 10}, 180, [](game::enemy_npc& n) { n.default_clip_size = 3; });
  // A magazine of three keeps the wait short. The count has to reach 0 before the next wait, or a
  // clip that was still full would pass as a reload.
  ASSERT_TRUE(s.run_until(5, [&] { return npc->clip_size == 0; }));
  ASSERT_TRUE(s.run_until(4, [&] { return npc->clip_size == 3; }));
  EXPECT_TRUE(npc->isShooting);
}

TEST(EnemyNpcCombat, AllyNeverShoots) {
  NpcScene s;
  game::enemy_npc* watcher = s.guard("watcher", {0, 0, 10}, 180, [](game::enemy_npc& n) { n.isally = true; });
  game::enemy_npc* rester = s.guard("rester", {5, 0, 10}, 180, [](game::enemy_npc& n) {
    n.isally = true;
    n.ScanforPlayer = false;
  });
  s.steps(1);
  const int full = s.health->currentHealth;
  s.steps(150);
  EXPECT_TRUE(watcher->CanSee);
  // A full clip shows that no shot was fired at all; the player's health alone would not reveal
  // one that missed.
  EXPECT_EQ(watcher->clip_size, watcher->default_clip_size);
  EXPECT_EQ(s.health->currentHealth, full);
  // An ally that has not seen the player rests in its idle state.
  EXPECT_TRUE(rester->anim->get_bool("isally"));
  EXPECT_TRUE(rester->anim->get_bool("isIdle"));
  EXPECT_TRUE(rester->issitting);
}

TEST(EnemyNpcRoom, NothingRunsWhileItsRoomIsOff) {
  NpcScene s;
  game::enemy_npc* npc = s.guard("guard", {0, 0, 10}, 180, [](game::enemy_npc& n) { n.setActiveAndOnState(false); });
  // The hit is recorded by hand while the room is off. It has to stay in the rifle's record
  // unread, which the last check of this half confirms by the name still being there.
  s.rifle->setColliderToDamage("guard");
  s.rifle->setColliderTagToDamage("npc_head");
  s.steps(20);
  EXPECT_FALSE(npc->CanSee);
  EXPECT_EQ(npc->npc_currentHealth, 100);
  EXPECT_EQ(s.rifle->getColliderToDamage(), "guard");

  npc->setActiveAndOnState(true);
  s.steps(1);
  // The waiting hit lands as soon as the room is on. A head hit with the rifle's damage of 8 costs
  // 8 * 24 = 192, which takes 100 health to -92.
  EXPECT_LT(npc->npc_currentHealth, 1);
}

TEST(EnemyNpcRoom, SetDeadInTheSceneStaysStill) {
  NpcScene s;
  game::enemy_npc* npc = s.guard("guard", {0, 0, 10}, 180, [](game::enemy_npc& n) { n.isDead = true; });
  s.steps(1);
  const int full = s.health->currentHealth;
  host::Vec3 at = npc->transform().position();
  s.rifle->setColliderToDamage("guard");
  s.rifle->setColliderTagToDamage("npc_head");
  s.steps(100);
  EXPECT_FALSE(npc->CanSee);
  // Being dead here is the flag alone: health stays at its starting 100, and the recorded head
  // shot takes nothing from it.
  EXPECT_EQ(npc->npc_currentHealth, 100);
  EXPECT_EQ(s.health->currentHealth, full);
  EXPECT_LT(host::distance(npc->transform().position(), at), 0.01f);
  EXPECT_TRUE(npc->anim->get_bool("isDead"));
}

// A level with a two-node path.
struct PathScene : NpcScene {
  game::navpath_manager* path = nullptr;
  host::SceneObject* node0 = nullptr;
  host::SceneObject* node1 = nullptr;
  PathScene() {
    world.begin_batch();  // the node list is set before the manager is created, as a scene loads it
    auto& manager = world.create_object("Path");
    node0 = &world.create_object("Node0");
    node0->transform().set_position({-12, 0, 20});
    node1 = &world.create_object("Node1");
    node1->transform().set_position({12, 0, 20});
    path = manager.add<game::navpath_manager>();
    path->nodeList = {host::Ref<host::SceneObject>(node0), host::Ref<host::SceneObject>(node1)};
    world.end_batch();
  }
  // The walker starts midway between the nodes, 12 units from each, and faces the player 20 units
  // away. With `ally` it plays an escort, without it a patrol; `scanning` decides whether it looks
  // out for the player from the start.
  game::enemy_npc* walker(bool ally, bool scanning) {
    return guard("walker", {0, 0, 20}, 180, [&](game::enemy_npc& n) {
      n.NavPathManagerObject.reset(&path->object());
      n.navpathManagerScript.reset(path);
      n.isally = ally;
      n.ScanforPlayer = scanning;
      n.shouldfollowpath = true;
    });
  }
};

TEST(EnemyNpcPaths, PatrolWalksTowardTheNextNode) {
  PathScene s;
  game::enemy_npc* npc = s.walker(false, false);
  s.steps(1);
  EXPECT_TRUE(npc->HasNavPath());
  ASSERT_TRUE(s.run_until(10, [&] {
    return flat_distance(npc->transform().position(), s.node0->transform().position()) < 1.0f;
  }));
  // The test moves the path on by itself, so the second walk of about 24 units depends only on the
  // NPC following nextNode.
  s.path->nextNode = 1;
  ASSERT_TRUE(s.run_until(15, [&] {
    return flat_distance(npc->transform().position(), s.node1->transform().position()) < 1.0f;
  }));
  // The box collider is on while the NPC keeps to its path; the tests below see it go off when the
  // path is dropped.
  EXPECT_TRUE(npc->npcBoxCollider->enabled());
}

TEST(EnemyNpcPaths, PatrolThatSeesThePlayerLeavesItsPathForGood) {
  PathScene s;
  game::enemy_npc* npc = s.walker(false, true);
  s.steps(2);
  EXPECT_TRUE(npc->CanSee);
  EXPECT_FALSE(npc->HasNavPath());
  EXPECT_FALSE(npc->npcBoxCollider->enabled());
  // More steps with the player still in view show that the path does not come back by itself.
  s.steps(50);
  EXPECT_FALSE(npc->HasNavPath());
  // Leaving the path lasts until this setter is called, and shouldfollowpath is set again or still
  // set after it.
  npc->setHasNavPath(true);
  EXPECT_TRUE(npc->HasNavPath());
  EXPECT_TRUE(npc->shouldfollowpath);
}

TEST(EnemyNpcPaths, InjuredPatrolTurnsOnThePlayerWhileAnEscortKeepsItsPath) {
  for (bool ally : {false, true}) {
    SCOPED_TRACE(ally ? "escort" : "patrol");
    PathScene s;
    // Scanning is off for both, so if the patrol sees the player afterwards, the hit must have
    // caused it.
    game::enemy_npc* npc = s.walker(ally, false);
    s.steps(1);
    s.rifle->setColliderToDamage("walker");
    // A hand hit has a multiplier of 1, so it costs 8 of 100 health and leaves the NPC well away
    // from dying, which would hide the reaction.
    s.rifle->setColliderTagToDamage("npc_l_hand");
    s.steps(1);
    EXPECT_EQ(npc->npc_currentHealth, 100 - 8);
    EXPECT_EQ(npc->HasNavPath(), ally);
    EXPECT_EQ(npc->CanSee, !ally);
    EXPECT_EQ(npc->npcBoxCollider->enabled(), ally);
  }
}

TEST(EnemyNpcPaths, EscortCallsOnceForAPlayerLeftBehind) {
  PathScene s;
  game::enemy_npc* npc = s.walker(true, false);
  auto& voice = s.world.create_object("Call", npc->transform());
  auto* call = voice.add<host::SpatialAudioSource>();
  call->clip = host::AudioClip::make("over here", 0.5f);
  npc->reactionsound = {host::Ref<host::SpatialAudioSource>(call)};
  // The player starts about 20 units off, inside this limit, so the first step must not call. At z
  // -30 the gap is about 50 and the call is due.
  npc->maxplayerdist = 25;
  s.steps(1);
  EXPECT_FALSE(call->is_playing());
  EXPECT_LT(host::distance(npc->navagent->destination(), s.node0->transform().position()), 0.5f);

  s.player->transform().set_position({0, test::kStandHeight, -30});
  s.steps(1);
  EXPECT_TRUE(call->is_playing());
  // The clip is stopped by hand so that the check after the next steps can only find it playing if
  // it was started again.
  call->stop();
  s.steps(30);
  EXPECT_FALSE(call->is_playing());  // once only until the player comes back

  // Coming back within 25 units arms the call again. Even if the escort has reached Node0 by now,
  // it is only about 23.3 units from the origin on the flat, as 12 and 20 are the sides.
  s.player->transform().set_position({0, test::kStandHeight, 0});
  s.steps(1);
  s.player->transform().set_position({0, test::kStandHeight, -30});
  s.steps(1);
  EXPECT_TRUE(call->is_playing());
}

// Past its last node an escort speaks from its second flex library, walks to
// the player and, standing by, arms its arrival scene.
TEST(EnemyNpcPaths, EscortAtItsLastNodeWalksToThePlayer) {
  PathScene s;
  game::enemy_npc* npc = s.walker(true, false);
  auto* speech = npc->object().add<game::SpeechBehavior>();
  auto* second = s.world.create_object("Library2").add<game::flexeditor>();
  second->flexfilenames = {"hello_final", "follow_me_final"};
  auto& arrival = s.world.create_object("Arrival");
  auto* scene = arrival.add<game::flex_scene_player>();
  npc->speechbehaviorscript.reset(speech);
  npc->flexeditorobj2.reset(second);
  npc->flexsceneplayerGO2.reset(&arrival);
  // This stands in for having passed the last node: from here the escort's goal is the player and
  // no longer a node of the path.
  npc->setPlayerAsLastNavPathNode(true);

  s.steps(1);
  // A single step switches the speech to the second library and takes over its list of names as
  // well.
  EXPECT_EQ(speech->flexeditorobject.get(), second);
  EXPECT_EQ(speech->flexfilenames, second->flexfilenames);
  // The library rebuilds at its next frame (its files are missing here).
  const std::string rebuilt = "flexeditor: 0 of 2 flex files loaded";
  EXPECT_EQ(s.world.log().count(rebuilt), 1u);
  s.steps(1);
  EXPECT_FALSE(second->loadflexfiles);
  EXPECT_EQ(s.world.log().count(rebuilt), 1u);  // the reload is asked once
  // The escort is still far from the player here, so the arrival scene must not have been set off
  // yet.
  EXPECT_FALSE(scene->eventtriggered);

  ASSERT_TRUE(s.run_until(10, [&] { return npc->navagent->is_stopped(); }));
  EXPECT_LT(flat_distance(npc->transform().position(), s.player->transform().position()), npc->StopDistFromPlayer);
  // By the time the escort has stopped beside the player, the scene is armed.
  EXPECT_TRUE(scene->eventtriggered);
}

TEST(EnemyNpcEyes, TextureOffsetTurnedBySTAngle) {
  NpcScene s;
  auto left = std::make_shared<host::Material>();
  auto right = std::make_shared<host::Material>();
  game::enemy_npc* npc = s.guard("guard", {0, 0, 10}, 180, [&](game::enemy_npc& n) {
    n.ScanforPlayer = false;
    n.LEye = left;
    n.REye = right;
    // With this off the offset comes from eyetexoffset alone. Turned by 90 degrees, (0.1, 0)
    // becomes (0, 0.1), which is what both eyes are checked for.
    n.lookatplayer = false;
    n.eyetexoffset = {0.1f, 0};
    n.ST_Angle = 90;
  });
  s.steps(1);
  EXPECT_NEAR(left->main_texture_offset().x, 0, 1e-5f);
  EXPECT_NEAR(left->main_texture_offset().y, 0.1f, 1e-5f);
  EXPECT_NEAR(right->main_texture_offset().y, 0.1f, 1e-5f);

  // Looking at the player with the clamp on: the offset follows the eye
  // transform's turn, within 0.15.
  npc->lookatplayer = true;
  npc->shouldclamp = true;
  npc->ST_Angle = 0;
  // The player moves 40 units to the side at the guard's own z, so the eye has to turn far enough
  // for the clamp to take effect.
  s.player->transform().set_position({40, test::kStandHeight, 10});
  s.steps(1);
  const float y = npc->eyerot->local_rotation().y;
  EXPECT_NEAR(left->main_texture_offset().x, std::clamp(y, -0.15f, 0.15f), 1e-5f);
  // The limit itself must be reached. With a smaller turn the check above would pass even if
  // nothing were clamped.
  EXPECT_FLOAT_EQ(std::fabs(left->main_texture_offset().x), 0.15f);
}

TEST(EnemyNpcSounds, RandomPickNeverPlaysTheLastOfSeveral) {
  for (int n : {0, 1, 2, 3}) {
    SCOPED_TRACE(n);
    NpcScene s;
    game::enemy_npc* npc = s.guard("guard", {0, 0, 10}, 180, [](game::enemy_npc& g) { g.ScanforPlayer = false; });
    std::vector<host::SpatialAudioSource*> cries;
    // The guard's own death sounds are removed, so the list holds exactly the n sources made here.
    // With n at 0, playDeathSound() has to cope with an empty list.
    npc->dyingsound.clear();
    for (int i = 0; i < n; ++i) {
      auto* src = s.world.create_object("Cry", npc->transform()).add<host::SpatialAudioSource>();
      src->clip = host::AudioClip::make("cry", 1.0f);
      cries.push_back(src);
      npc->dyingsound.emplace_back(src);
    }
    s.steps(1);
    std::vector<int> played(static_cast<size_t>(n), 0);
    for (int round = 0; round < 40; ++round) {
      npc->playDeathSound();
      for (int i = 0; i < n; ++i) {
        if (cries[static_cast<size_t>(i)]->is_playing()) ++played[static_cast<size_t>(i)];
        // Each source is stopped before the next round, so a round counts only what it started
        // itself.
        cries[static_cast<size_t>(i)]->stop();
      }
    }
    if (n == 1) {
      // A single sound is the exception to the rule in the test's name: it is the last of its list
      // and still plays each time.
      EXPECT_EQ(played[0], 40);
    }
    if (n >= 2) {
      EXPECT_EQ(played[static_cast<size_t>(n - 1)], 0);
      int total = 0;
      for (int p : played) total += p;
      // One sound for each of the 40 rounds: leaving out the last entry must not turn into silent
      // rounds.
      EXPECT_EQ(total, 40);
    }
    if (n == 3) {
      // Both of the sounds that can be picked have to turn up. If they are equally likely, the
      // chance that one is missing from all 40 rounds is about 2 in 2^40.
      EXPECT_GT(played[0], 0);
      EXPECT_GT(played[1], 0);
    }
  }
}

}  // namespace
}  // namespace npc_test
