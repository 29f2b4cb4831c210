// The scientist (friendly_npc) and the scripted NPC (NpcScript): hits by
// their own tables, the friendly death, escorting the player, handing over
// the folder and giving the shot, the scripted NPC fighting like a guard,
// and which class the host's calls by name reach.
#include <gtest/gtest.h>

#include "characters/flex_scene_player.h"
#include "characters/friendly_npc.h"
#include "characters/npc_script.h"
#include "characters/npchitscript.h"
#include "tests/characters/node_path.h"

namespace npc_test {
namespace {

struct ScientistScene : NpcScene {
  game::enemy_npc* npc = nullptr;
  explicit ScientistScene(int health = 1000, const std::function<void(game::enemy_npc&)>& more = {}) {
    npc = guard("scientist_a", on_surface({0, 0, 10}), 180, [&](game::enemy_npc& n) {
      n.npc_startingHealth = health;
      if (more) more(n);
    }, "templates/scientist.json");
    steps(1);
  }
  void record_hit(const std::string& tag, int damage = 8) {
    rifle->damage = damage;
    rifle->setColliderToDamage("scientist_a");
    rifle->setColliderTagToDamage(tag);
  }
};

TEST(FriendlyNpc, TakesARifleHitByItsOwnTableAndBodyPart) {
  const struct {
    const char* tag;
    int loss;
    const char* injury;
  } cases[] = {
      {"npc_l_upperarm", 16, "left_upperarm_injured_unarmed"},
      {"npc_r_forearm", 16, "right_forearm_injured_unarmed"},
      {"npc_l_hand", 8, "left_hand_injured2_unarmed"},
      {"npc_l_thigh", 8, "shot_in_left_hip_unarmed"},
      {"npc_r_thigh", 8, "shot_in_right_hip_unarmed"},
      {"npc_l_foot", 8, "shotinbutt_anim_hop_turn_270_cw"},
      {"npc_head", 192, "shotinbutt_anim_hop_turn_270_cw"},
      // The upper body is the armed step's: its multiplier and default injury.
      {"npc_upperbody", 16, "shotinbutt_anim_hop_turn_270_cw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    ScientistScene s;
    ASSERT_NE(dynamic_cast<game::friendly_npc*>(s.npc), nullptr);
    s.record_hit(c.tag);
    s.steps(1);
    EXPECT_EQ(s.npc->npc_currentHealth, 1000 - c.loss);
    EXPECT_EQ(s.rifle->getColliderToDamage(), "");
    EXPECT_TRUE(s.npc->anim->get_bool(c.injury));
    EXPECT_FALSE(s.npc->CanSee);
  }
}

TEST(FriendlyNpc, AHitLandsWhileItsRoomIsOffAndAPelvisHitFromBehindNeverPlaysTheLastEntry) {
  ScientistScene s;
  s.npc->GAMEOBJECTACTIVEANDON = false;
  s.record_hit("npc_l_hand");
  s.steps(1);
  EXPECT_EQ(s.npc->npc_currentHealth, 992);
  EXPECT_EQ(s.rifle->getColliderToDamage(), "");

  auto* f = static_cast<game::friendly_npc*>(s.npc);
  // The direction tests measure the target from the world origin.
  s.player->transform().set_position({0, test::kStandHeight, 300});
  ASSERT_TRUE(s.npc->isBehindNpc(s.player));
  for (int i = 0; i < 40; ++i) {
    const std::string b = f->getAnimBoolFromColliderTag("npc_pelvis");
    EXPECT_TRUE(b == "shotinbutt_anim_hop_turn_270_cw" || b == "shot_in_butt_1") << b;
  }
}

TEST(FriendlyNpc, DiesInItsLastPoseAndACriticalOneFailsTheMission) {
  ScientistScene s(10, [](game::enemy_npc& n) {
    n.missioncritical = true;
    n.missioncriticalmessage = "The scientist is dead.";
  });
  const host::Vec3 at = s.npc->transform().position();
  s.record_hit("npc_head", 8);
  ASSERT_TRUE(s.run_until(5, [&] { return s.npc->isDead; }));
  EXPECT_FALSE(s.npc->npcBoxCollider->enabled());
  EXPECT_FALSE(s.npc->npcRigidBody->use_gravity);
  for (const auto& c : s.npc->bonecolliders) EXPECT_FALSE(c->enabled());
  EXPECT_FALSE(s.npc->navagent->enabled());
  EXPECT_EQ(s.restart_text->text, "The scientist is dead.");
  EXPECT_TRUE(s.health->Fail);
  s.steps(50);
  EXPECT_LT(host::distance(s.npc->transform().position(), at), 0.05f);  // not thrown by physics
}

TEST(FriendlyNpc, TheHostsCallsByNameReachTheMostDerivedClass) {
  const struct {
    const char* templ;
    bool scripted;
  } cases[] = {{"templates/scientist.json", false}, {"templates/scientist.json", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scripted ? "NpcScript" : "friendly_npc");
    NpcScene s;
    game::enemy_npc* npc = s.guard("n", s.on_surface({0, 0, 10}), 180, {}, c.templ);
    if (c.scripted) {
      // The same object with the scripted class in place of the friendly one.
      auto& o = npc->object();
      auto* script = o.add<game::NpcScript>();
      script->npc_startingHealth = npc->npc_startingHealth;
      script->Target = npc->Target;
      script->playermovement = npc->playermovement;
      script->var15 = npc->var15;
      s.world.destroy(*npc);
      npc = script;
    }
    s.steps(1);
    npc->anim->set_bool("shot_in_butt_1", true);
    npc->anim->set_bool("left_upperarm_injured", true);
    ASSERT_TRUE(npc->call("resetIsShotBool"));  // a clip event
    EXPECT_FALSE(npc->anim->get_bool("shot_in_butt_1"));   // the friendly list
    EXPECT_TRUE(npc->anim->get_bool("left_upperarm_injured"));  // not in it
    ASSERT_TRUE(npc->call("setHoldArmIdle"));
    EXPECT_EQ(npc->anim->get_int("give_player_shot_state"), 2);
  }
}

TEST(FriendlyNpc, AScriptedNpcTakesHitsByTheArmedTable) {
  NpcScene s;
  auto* base = s.guard("scripted", s.on_surface({0, 0, 10}), 180, {}, "templates/scientist.json");
  auto& o = base->object();
  auto* script = o.add<game::NpcScript>();
  script->Target = base->Target;
  script->playermovement = base->playermovement;
  script->var15 = base->var15;
  script->npc_startingHealth = 1000;
  script->ScanforPlayer = false;
  script->GAMEOBJECTACTIVEANDON = true;
  s.world.destroy(*base);
  s.steps(1);
  s.rifle->damage = 8;
  s.rifle->setColliderToDamage("scripted");
  s.rifle->setColliderTagToDamage("npc_l_upperarm");
  s.steps(1);
  EXPECT_EQ(script->npc_currentHealth, 1000 - 16);
  EXPECT_TRUE(script->anim->get_bool("left_upperarm_injured"));
  EXPECT_FALSE(script->anim->get_bool("left_upperarm_injured_unarmed"));
}

TEST(FriendlyNpc, TheHitScriptForwardsIntegerDamage) {
  ScientistScene s;
  auto* hit = s.npc->object().add<game::npchitscript>();
  s.steps(1);
  hit->setNpcTakeDamage(25);
  EXPECT_EQ(s.npc->npc_currentHealth, 975);
}

// The escort waits at a node while the player is far behind (calling once),
// walks on when the player comes near, and past its end node walks back to
// the player and arms its arrival scene.
TEST(FriendlyNpc, AnEscortWaitsForThePlayerAndWalksOnWhenThePlayerComesNear) {
  NodePath s({{0, 1, 12}, {0, 1, 24}});
  s.nodes[1]->finalnodeplayer = true;
  auto& voice = s.world.create_object("Call");
  auto* call = voice.add<host::SpatialAudioSource>();
  call->clip = host::AudioClip::make("keep up", 5);
  auto& arrival = s.world.create_object("Arrival");
  auto* scene = arrival.add<game::flex_scene_player>();
  s.walk(s.on_surface({0, 0, 3}), "templates/scientist.json", [&](game::enemy_npc& n) {
    n.reactionsound = {host::Ref<host::SpatialAudioSource>(call)};
    n.flexsceneplayerGO2.reset(&arrival);
  });
  ASSERT_NE(dynamic_cast<game::friendly_npc*>(s.npc), nullptr);
  ASSERT_LT(s.npc->maxplayerdist, 12);  // the first node lies beyond it

  ASSERT_TRUE(s.run_until(10, [&] { return s.near(0) && s.npc->velocity_magnitude < 0.05f; }));
  EXPECT_EQ(s.path->getNextNodeInPath(), 1);
  EXPECT_TRUE(call->is_playing());
  const host::Vec3 waited = s.npc->transform().position();
  s.steps(150);
  EXPECT_LT(flat_distance(s.npc->transform().position(), waited), 0.1f);
  EXPECT_FALSE(scene->eventtriggered);

  s.player->transform().set_position({0, test::kStandHeight, 6});
  ASSERT_TRUE(s.run_until(10, [&] { return s.near(1); }));
  ASSERT_TRUE(s.run_until(10, [&] { return s.npc->PlayerIsLastNode() && s.npc->navagent->is_stopped(); }));
  EXPECT_LT(flat_distance(s.npc->transform().position(), s.player->transform().position()),
            s.npc->StopDistFromPlayer);
  EXPECT_TRUE(s.npc->HasNavPath());
  EXPECT_TRUE(scene->eventtriggered);
}

// The guard's body and graph with the scripted class: it sees the player,
// chases it to its stop distance and shoots it, as a guard does.
TEST(FriendlyNpc, AScriptedNpcFightsLikeAGuard) {
  NpcScene s;
  auto t = s.scripted("templates/guard.json", "enemy_npc");
  ASSERT_TRUE(t);
  game::enemy_npc* npc = s.guard(*t, "scripted", {0, 0, 30}, 180);
  ASSERT_NE(dynamic_cast<game::NpcScript*>(npc), nullptr);
  s.steps(1);
  const int full = s.health->currentHealth;
  EXPECT_TRUE(npc->CanSee);
  EXPECT_TRUE(npc->isShooting);
  ASSERT_TRUE(s.run_until(15, [&] { return npc->navagent->is_stopped(); }));
  EXPECT_LT(flat_distance(npc->transform().position(), s.player->transform().position()), npc->StopDistFromPlayer);
  ASSERT_TRUE(s.run_until(5, [&] { return s.health->currentHealth < full; }));
  EXPECT_EQ((full - s.health->currentHealth) % npc->weapon_damage, 0);
  EXPECT_LT(npc->clip_size, npc->default_clip_size);
}

// The folder hand-over: the scientist's gesture clip hides the folder in its
// hand and puts it in the player's.
TEST(FriendlyNpc, HandsTheFolderOverThroughItsGesture) {
  ScientistScene s;
  auto& folder = s.world.create_object("BriefingFolder", s.npc->transform());
  s.npc->item.reset(&folder);
  s.npc->PlayFlexScene("g-give_briefing_document", static_cast<host::SpatialAudioSource*>(nullptr), 0, false);
  ASSERT_TRUE(s.run_until(3, [&] { return !folder.active_self(); }));
  EXPECT_TRUE(s.rig->briefingcanvasvisible);
  EXPECT_TRUE(s.rig->hasBriefingfolder);
  EXPECT_EQ(s.rig->active_weapon, 7);
  ASSERT_TRUE(s.run_until(3, [&] { return !s.npc->anim->get_bool("is_gesture"); }));
  EXPECT_FALSE(s.npc->anim->get_bool("give_briefing_document"));
  EXPECT_FALSE(s.npc->anim->get_bool("give_briefing_document_finish"));
}

// The injection hand-over: the story event takes the player's weapons and
// starts both arms; the scientist's reach clip holds its arm out (2), the
// hands view retracts the player's arm after its hold and tells the
// scientist (3), whose retract clip ends the sequence (0). The scientist's
// arm colliders are off meanwhile, and the next event gives the weapons back.
TEST(FriendlyNpc, GivesTheShotWithThePlayersHands) {
  NpcScene s;
  s.hands->object().add<host::Animator>()->graph = s.store.load_as<host::AnimatorGraph>("animators/v_hands.json").value();
  s.hands->timetoidle = 1;
  s.world.create_object("PlayerHandsRef", s.player->transform()).tag = "PlayerHandsRot";  // the arm's anchor
  game::enemy_npc* npc = s.guard("scientist_a", s.on_surface({0, 0, 6}), 180, {}, "templates/scientist.json");
  s.hands->npcscientist.reset(npc);
  auto* back = s.world.create_object("GiveBack").add<game::SceneTrigger>();
  back->playermovementscript.reset(s.rig);
  back->disableplayermovement = true;
  auto* give = s.world.create_object("GiveShot").add<game::SceneTrigger>();
  give->npcGameObj.reset(&npc->object());
  give->playermovementscript.reset(s.rig);
  give->vhands.reset(s.hands);
  give->playeranim = true;
  give->scenetriggerobj.reset(back);
  s.steps(2);
  ASSERT_EQ(s.rig->active_weapon, 2);
  auto arm_on = [&](const char* tag) {
    for (const auto& c : npc->bonecolliders)
      if (c->object().tag == tag) return c->enabled();
    ADD_FAILURE() << "no collider tagged " << tag;
    return false;
  };

  give->TimedTriggerStart(nullptr);
  EXPECT_EQ(s.rig->active_weapon, -1);
  EXPECT_FALSE(arm_on("npc_r_hand"));
  EXPECT_FALSE(arm_on("npc_l_upperarm"));
  std::vector<int> states{npc->anim->get_int("give_player_shot_state")};
  bool aligned = false, arm_off = true;
  ASSERT_TRUE(s.run_until(10, [&] {
    const int now = npc->anim->get_int("give_player_shot_state");
    if (now != states.back()) states.push_back(now);
    if (now == 2) {
      aligned = aligned || npc->attachmentlook;
      arm_off = arm_off && !arm_on("npc_r_forearm");
    }
    return now == 0 && back->fired_count() == 1;
  }));
  EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_TRUE(aligned);
  EXPECT_TRUE(arm_off);
  EXPECT_FALSE(npc->attachmentlook);
  EXPECT_FALSE(npc->anim->get_bool("give_player_shot"));
  s.steps(2);
  EXPECT_TRUE(arm_on("npc_r_hand"));
  EXPECT_TRUE(arm_on("npc_l_upperarm"));
  EXPECT_EQ(s.rig->active_weapon, 2);
}

}  // namespace
}  // namespace npc_test
