// The scientist (friendly_npc) and the scripted NPC (NpcScript): hits by
// their own tables, the friendly death, escorting the player, and which
// class the host's calls by name reach.
#include <gtest/gtest.h>

#include "characters/friendly_npc.h"
#include "characters/npc_script.h"
#include "characters/npchitscript.h"
#include "tests/characters/npc_scene.h"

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

}  // namespace
}  // namespace npc_test
