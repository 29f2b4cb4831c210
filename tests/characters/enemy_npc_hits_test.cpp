// Hits on NPCs: the weapon view's record, the body-part tables, the float
// damage message, dying and the death event.
#include <gtest/gtest.h>

#include <limits>

#include "characters/enemy_npc.h"
#include "characters/flex_scene_player.h"
#include "tests/characters/npc_scene.h"

namespace npc_test {
namespace {

// A guard ten units in front of the player, facing it, not looking out for
// it, with health enough to survive any single hit.
struct HitScene : NpcScene {
  game::enemy_npc* npc = nullptr;
  explicit HitScene(int health = 1000) {
    npc = guard("guard_a", on_surface({0, 0, 10}), 180, [&](game::enemy_npc& n) {
      n.ScanforPlayer = false;
      n.npc_startingHealth = health;
    });
    steps(1);
  }
  host::Vec3 eye() const { return camera->position(); }
  // The rifle's record, as the view in hand.
  void record_hit(const std::string& name, const std::string& tag, int damage = 8) {
    rifle->damage = damage;
    rifle->setColliderToDamage(name);
    rifle->setColliderTagToDamage(tag);
  }
};

TEST(EnemyNpcHits, RifleHeadShotTakesTheHeadMultiplierOnceAndClearsTheName) {
  HitScene s;
  ASSERT_EQ(s.rig->active_weapon, 2);
  ASSERT_EQ(s.rifle->damage, 8);
  s.shoot_rifle(s.eye(), NpcScene::bone(*s.npc, "Head"));
  ASSERT_EQ(s.rifle->getColliderToDamage(), "guard_a");
  ASSERT_EQ(s.rifle->getColliderTagToDamage(), "npc_head");

  s.steps(1);
  EXPECT_EQ(s.npc->npc_currentHealth, 1000 - 8 * 24);
  EXPECT_EQ(s.rifle->getColliderToDamage(), "");
  EXPECT_TRUE(s.npc->npcIsBleeding());
  EXPECT_TRUE(s.npc->isShot);
  EXPECT_TRUE(s.npc->anim->get_bool("shotinbutt_anim_hop_turn_270_cw"));

  s.steps(5);
  EXPECT_EQ(s.npc->npc_currentHealth, 1000 - 8 * 24);
}

TEST(EnemyNpcHits, DamageAndInjuryByBodyPart) {
  struct Case {
    const char* tag;
    int damage;
    int expected_loss;
    const char* injury;  // "" for none
  };
  const Case cases[] = {
      {"npc_head", 8, 192, "shotinbutt_anim_hop_turn_270_cw"},
      {"npc_neck", 8, 96, "shotinbutt_anim_hop_turn_270_cw"},
      {"npc_head", 30, 2 * 3 * 30, "shotinbutt_anim_hop_turn_270_cw"},
      {"npc_head", 101, 0, "shotinbutt_anim_hop_turn_270_cw"},
      {"npc_neck", 0, 0, "shotinbutt_anim_hop_turn_270_cw"},
      {"npc_upperbody", 8, 16, "shotinbutt_anim_hop_turn_270_cw"},
      {"npc_l_upperarm", 8, 16, "left_upperarm_injured"},
      {"npc_r_forearm", 8, 16, "right_forearm_injured"},
      {"npc_l_hand", 8, 8, "left_hand_injured2"},
      {"npc_r_hand", 8, 8, "right_hand_injured2"},
      {"npc_l_thigh", 8, 8, "shot_in_left_thigh_unarmed"},
      {"npc_r_thigh", 8, 8, "shot_in_right_hip_unarmed"},
      {"npc_l_foot", 8, 8, "left_foot_injured"},
      {"npc_r_toe", 8, 8, "shotinbutt_anim_hop_turn_270_cw"},
      {"npc_enemy", 8, 8, "shotinbutt_anim_hop_turn_270_cw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " damage " + std::to_string(c.damage));
    HitScene s;
    s.record_hit("guard_a", c.tag, c.damage);
    s.steps(1);
    EXPECT_EQ(s.npc->npc_currentHealth, 1000 - c.expected_loss);
    EXPECT_EQ(s.npc->animbool, c.injury);
    EXPECT_TRUE(s.npc->anim->get_bool(c.injury));
    EXPECT_EQ(s.rifle->getColliderToDamage(), "");
  }
}

TEST(EnemyNpcHits, HitsThatAreNotThisNpcsLeaveItAlone) {
  HitScene s;
  game::enemy_npc* other = s.guard("guard_b", {6, 0, 10}, 180, [](game::enemy_npc& n) { n.ScanforPlayer = false; });
  s.steps(1);
  const int b_health = other->npc_currentHealth;

  // Named for the other guard: only that one takes it.
  s.record_hit("guard_b", "npc_l_hand");
  s.steps(1);
  EXPECT_EQ(s.npc->npc_currentHealth, 1000);
  EXPECT_FALSE(s.npc->damaged);
  EXPECT_FALSE(s.npc->npcIsBleeding());
  EXPECT_LT(other->npc_currentHealth, b_health);

  // Its own name with a tag that is no NPC collider's.
  s.record_hit("guard_a", "metalwall");
  s.steps(3);
  EXPECT_EQ(s.npc->npc_currentHealth, 1000);
  EXPECT_FALSE(s.npc->damaged);
  EXPECT_EQ(s.rifle->getColliderToDamage(), "guard_a");  // nobody consumed it
}

TEST(EnemyNpcHits, OnlyTheActiveSlotsRecordIsPolled) {
  HitScene s;
  s.record_hit("guard_a", "npc_l_hand");
  s.rig->active_weapon = 5;  // the shotgun in hand: its record names nobody
  s.steps(3);
  EXPECT_EQ(s.npc->npc_currentHealth, 1000);
  EXPECT_EQ(s.rifle->getColliderToDamage(), "guard_a");

  s.rig->active_weapon = 9;  // no weapon slot at all
  s.steps(2);
  EXPECT_EQ(s.npc->npc_currentHealth, 1000);
  EXPECT_EQ(s.npc->getDamageDealt(9), 0);
  EXPECT_EQ(s.npc->getColliderToDamage(-1), "");

  s.rig->active_weapon = 2;  // back to the rifle: the waiting hit lands
  s.steps(1);
  EXPECT_EQ(s.npc->npc_currentHealth, 1000 - 8);
  EXPECT_EQ(s.rifle->getColliderToDamage(), "");
}

TEST(EnemyNpcHits, FloatDamageMessageOnly) {
  HitScene s(100);
  host::SceneObject& root = s.npc->object();
  s.npc->diedfromexplosiveforce = true;
  EXPECT_EQ(s.world.send(root, "TakeDamage", 2.9f), 1);
  EXPECT_EQ(s.npc->npc_currentHealth, 98);
  EXPECT_FALSE(s.npc->diedfromexplosiveforce);  // it survived
  EXPECT_EQ(s.world.send(root, "TakeDamage", -3.0f), 1);
  EXPECT_EQ(s.npc->npc_currentHealth, 101);
  // The weapons' integer message does not reach it.
  s.world.send(root, "TakeDamage", 50);
  EXPECT_EQ(s.npc->npc_currentHealth, 101);
  // Amounts beyond the int range saturate instead of wrapping.
  s.npc->TakeDamage(std::numeric_limits<float>::infinity());
  EXPECT_EQ(s.npc->npc_currentHealth, 101 - std::numeric_limits<int>::max());
  s.npc->TakeDamage(std::numeric_limits<float>::infinity());
  EXPECT_EQ(s.npc->npc_currentHealth, std::numeric_limits<int>::min());
  s.npc->TakeDamage(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.npc->npc_currentHealth, std::numeric_limits<int>::min());
}

// Below 1 health the dying onset repeats; the death clip's event hands the
// body to physics and drops the gun where it was.
TEST(EnemyNpcHits, DeathThroughTheClipEvent) {
  HitScene s(100);
  host::Vec3 gun_at = s.npc->weapon->transform().position();
  s.shoot_rifle(s.eye(), NpcScene::bone(*s.npc, "Head"));
  s.steps(1);
  EXPECT_LT(s.npc->npc_currentHealth, 1);
  EXPECT_TRUE(s.npc->isDying);
  EXPECT_FALSE(s.npc->isDead);
  EXPECT_TRUE(s.npc->npcRigidBody->is_kinematic);

  ASSERT_TRUE(s.run_until(3, [&] { return s.npc->isDead; }));
  EXPECT_FALSE(s.npc->isDying);
  EXPECT_TRUE(s.npc->anim->get_bool("isDead"));
  EXPECT_FALSE(s.npc->npcRigidBody->is_kinematic);
  EXPECT_TRUE(s.npc->npcRigidBody->use_gravity);
  EXPECT_FALSE(s.npc->navagent->enabled());
  EXPECT_EQ(s.npc->weapon.get(), nullptr);

  s.steps(1);  // the carried gun is gone at the end of the frame
  EXPECT_EQ(s.world.find("Rifle"), nullptr);
  host::SceneObject* pickup = s.world.find("w_m4(Clone)");
  ASSERT_NE(pickup, nullptr);
  EXPECT_LT(host::distance(pickup->transform().position(), gun_at), 1.0f);
  EXPECT_NE(pickup->get<host::Rigidbody>(), nullptr);
  EXPECT_FALSE(s.health->Fail);
}

TEST(EnemyNpcHits, MissionCriticalDeathFailsTheMission) {
  HitScene s(100);
  s.npc->missioncritical = true;
  s.npc->missioncriticalmessage = "The courier had to live.";
  s.record_hit("guard_a", "npc_head");
  ASSERT_TRUE(s.run_until(3, [&] { return s.npc->isDead; }));
  EXPECT_TRUE(s.health->Fail);
  EXPECT_EQ(s.restart_text->text, "The courier had to live.");
}

TEST(EnemyNpcHits, FlexReactionInsteadOfAnInjury) {
  HitScene s;
  auto& holder = s.world.create_object("ReactionScene");
  auto* scene = holder.add<game::flex_scene_player>();
  s.npc->useflexanimationreactions = true;
  s.npc->flexsceneplayerGO.reset(&holder);
  s.record_hit("guard_a", "npc_l_hand");
  s.steps(1);
  EXPECT_EQ(s.npc->npc_currentHealth, 1000 - 8);
  EXPECT_TRUE(s.npc->reactedtodamage);
  EXPECT_TRUE(scene->eventtriggered);
  EXPECT_EQ(s.npc->flexscenescript.get(), scene);
  EXPECT_FALSE(s.npc->isShot);
  EXPECT_FALSE(s.npc->anim->get_bool("left_hand_injured2"));
}

// A blast that kills an NPC standing where it started leaves the body where
// the death clip put it, with nothing left to collide; one that had moved
// keeps its colliders.
TEST(EnemyNpcHits, ExplosionDeathCleanUp) {
  for (bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "moved" : "at its start");
    HitScene s(100);
    if (moved) s.npc->transform().translate({1, 0, 0});
    s.npc->diedfromexplosiveforce = true;
    s.npc->TakeDamage(150);
    EXPECT_TRUE(s.npc->diedfromexplosiveforce);
    ASSERT_TRUE(s.run_until(3, [&] { return s.npc->isDead; }));
    s.steps(1);
    EXPECT_EQ(s.npc->npcBoxCollider->enabled(), moved);
    EXPECT_EQ(s.npc->npcRigidBody->use_gravity, moved);
    int on = 0;
    for (auto& c : s.npc->bonecolliders) on += c->enabled() ? 1 : 0;
    EXPECT_EQ(on, moved ? 20 : 0);
    EXPECT_EQ(s.npc->diedfromexplosiveforce, moved);
  }
}

// A dying NPC keeps applying the active slot's hit and clears its name every
// step, whichever NPC it names, until its death event.
TEST(EnemyNpcHits, DyingNpcConsumesEveryRecordedName) {
  HitScene s(100);
  game::enemy_npc* other = s.guard("guard_b", {6, 0, 10}, 180, [](game::enemy_npc& n) { n.ScanforPlayer = false; });
  s.steps(1);
  s.record_hit("guard_a", "npc_head");
  s.steps(1);
  ASSERT_TRUE(s.npc->isDying);
  const int after_first = s.npc->npc_currentHealth;
  s.record_hit("guard_b", "npc_l_hand");
  s.steps(1);
  EXPECT_EQ(s.rifle->getColliderToDamage(), "");
  EXPECT_EQ(other->npc_currentHealth, 100);               // guard_a's step ran first and took the name
  EXPECT_EQ(s.npc->npc_currentHealth, after_first - 8 * 24);  // the rifle's damage, the last multiplier
}

}  // namespace
}  // namespace npc_test
