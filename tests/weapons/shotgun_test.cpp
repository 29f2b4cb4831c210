// The shotgun in the range scene: pellets, the one NPC hit per blast, the
// shell-by-shell reload and its interruption, the scatter square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

#include "tests/weapons/range_scene.h"
#include "weapons/npc_tags.h"

namespace {
using test::RangeScene;

struct ShotgunRange : ::testing::Test {
  RangeScene s;
  game::v_shotgun* gun = s.shotgun;
  void SetUp() override {
    s.frames(1);
    s.manager->SwitchToWeapon(5);
    s.frames(1);
  }
  void fire() { s.manager->call("FireWeapon"); }
};

// The general ray of a pellet ends on the guard's root collider and
// overwrites the pellet's NPC-ray hit; the stain requests tell which pellets
// struck a body part (the blood ray then finds the wall behind).
TEST_F(ShotgunRange, ABlastStrikesTheGuardWithSeveralPelletsAndHurtsItOnce) {
  s.world.destroy_immediate(*s.world.find("Guard"));  // the bare target
  game::enemy_npc* npc = s.guard("guard_a", {0, 0, 6});
  ASSERT_TRUE(npc);
  gun->buckshot_radius = 1;  // 0.4 wide at the guard: every pellet on it
  s.frames(1);
  const int before = npc->npc_currentHealth;

  fire();
  int on_npc = 0;
  for (int i = 0; i < gun->pellet_count(); ++i)
    if (gun->BSNeedsBloodStainByIndex(i)) {
      ++on_npc;
      EXPECT_NEAR(gun->getBuckShotBloodRayCastHitInfo()[i].point.z, 11.75f, 1e-3);
    }
  EXPECT_GE(on_npc, 2);
  EXPECT_EQ(gun->getColliderToDamage(), "guard_a");
  const std::string tag = gun->getColliderTagToDamage();
  EXPECT_TRUE(game::is_npc_body_part_tag(tag));
  EXPECT_FALSE(gun->NeedsBloodParticle());  // a blast asks for no spurt

  s.frames(1);
  const int once = before - gun->getDamageDealt() * npc->getDamageMultiplierFromColliderTag(tag);
  EXPECT_EQ(npc->npc_currentHealth, once);
  EXPECT_EQ(gun->getColliderToDamage(), "");
  s.frames(5);
  EXPECT_EQ(npc->npc_currentHealth, once);
}

// Off the guard every pellet strikes the drywall behind it.
TEST_F(ShotgunRange, EachPelletOnTheWallAsksForItsOwnHole) {
  s.look(0, 20);
  s.frames(1);
  fire();
  ASSERT_EQ(gun->pellet_count(), 6);
  for (int i = 0; i < gun->pellet_count(); ++i) {
    SCOPED_TRACE(i);
    const host::RaycastHit& h = gun->getBuckShotRayCastHitInfo()[i];
    ASSERT_TRUE(h.collider);
    EXPECT_EQ(h.collider->object().name, "Back Wall");
    EXPECT_TRUE(gun->BSNeedsBulletHole()[i]);
    EXPECT_EQ(gun->BSgetBulletHoleType()[i], 2);
    EXPECT_FALSE(gun->BSisOnMovable()[i]);
    EXPECT_FALSE(gun->BSNeedsBloodStainByIndex(i));
  }
  // Indices outside the pellets read nothing and write nothing, and a
  // shorter list handed in by a caller grows back for the next blast.
  EXPECT_FALSE(gun->BSNeedsBloodStainByIndex(6));
  gun->BSSetNeedsBulletHoleByIndex(true, -1);
  gun->BSSetNeedsBulletHole({true});
  s.frames(50);
  fire();
  EXPECT_EQ(gun->BSNeedsBulletHole().size(), 6u);
}

TEST_F(ShotgunRange, NoSecondBlastUntilThePumpIsOver) {
  fire();
  s.frames(5);
  EXPECT_EQ(gun->GetClipAmmoAmount(), 29);
  EXPECT_EQ(gun->anim->get_int("firestate"), 2);
  fire();
  s.frames(5);
  EXPECT_EQ(gun->GetClipAmmoAmount(), 29);
  s.frames(40);
  EXPECT_EQ(gun->anim->get_int("firestate"), 0);
  EXPECT_FALSE(gun->fireweapon);
  fire();
  s.frames(5);
  EXPECT_EQ(gun->GetClipAmmoAmount(), 28);
}

// The reload clip loads one shell per cycle until the magazine holds its
// capacity or as many shells as remain spare; finding no spare gives the
// shotgun up.
TEST_F(ShotgunRange, TheReloadLoadsOneShellPerCycleAndStops) {
  struct Case {
    int capacity, mag, spare;
    int mag_after, spare_after;
    bool given_up;
  };
  const Case cases[] = {
      {30, 27, 40, 30, 37, false},  // full
      {30, 3, 10, 7, 6, false},     // stops once it holds as many as remain spare
      {6, 0, 4, 2, 2, false},
      {6, 0, 1, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity * 100 + c.spare);
    s.manager->SwitchToWeapon(5);
    s.rig->hasSHOTGUN = true;
    gun->default_clip_size = c.capacity;
    gun->setClipAmount(0);
    fire();  // the attempt on the empty magazine starts the reload
    gun->setClipAmount(c.mag);
    gun->setCarryAmount(c.spare);
    std::vector<int> seen{c.mag};
    for (int i = 0; i < 250 && (gun->reloading || gun->object().active_self()); ++i) {
      s.frames(1);
      if (gun->GetClipAmmoAmount() != seen.back()) seen.push_back(gun->GetClipAmmoAmount());
      if (!gun->reloading) break;
    }
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i - 1] + 1);  // one shell at a time
    EXPECT_EQ(gun->GetClipAmmoAmount(), c.mag_after);
    EXPECT_EQ(gun->GetAmmoTotalAmount(), c.spare_after);
    EXPECT_FALSE(gun->reloading);
    EXPECT_EQ(s.rig->hasSHOTGUN, !c.given_up);
    EXPECT_EQ(s.rig->active_weapon, c.given_up ? 1 : 5);
    s.frames(20);
  }
}

TEST_F(ShotgunRange, ABlastThroughTheManagerInterruptsTheReload) {
  gun->setClipAmount(0);
  gun->setCarryAmount(10);
  fire();
  while (gun->GetClipAmmoAmount() < 2) s.frames(1);
  fire();
  EXPECT_FALSE(gun->reloading);
  EXPECT_EQ(gun->anim->get_int("reloadstate"), 0);
  s.frames(100);
  EXPECT_EQ(gun->GetClipAmmoAmount(), 1);  // the blast took a shell; no more were loaded
  EXPECT_EQ(gun->GetAmmoTotalAmount(), 8);
  EXPECT_FALSE(gun->reloading);
}

// Pellet targets land in the square of side 2 r around the aim point, on the
// world's x and y axes and at the aim point's z, whichever way the view faces.
TEST_F(ShotgunRange, PelletTargetsStayInsideTheScatterSquare) {
  for (float yaw : {0.0f, 90.0f}) {
    SCOPED_TRACE(yaw);
    s.world.random().seed(7);
    s.look(0, yaw);
    s.frames(1);
    float widest_x = 0, widest_y = 0;
    for (int blast = 0; blast < 10; ++blast) {
      fire();
      const host::Vec3 c = gun->targetpoint->position();
      const float r = gun->buckshot_radius;
      for (const auto& t : gun->buckshottargetpoint) {
        const host::Vec3 p = t->position();
        EXPECT_LE(std::abs(p.x - c.x), r);
        EXPECT_LE(std::abs(p.y - c.y), r);
        EXPECT_FLOAT_EQ(p.z, c.z);
        widest_x = std::max(widest_x, std::abs(p.x - c.x));
        widest_y = std::max(widest_y, std::abs(p.y - c.y));
      }
      s.frames(50);
    }
    EXPECT_GT(widest_x, 2.5f);
    EXPECT_GT(widest_y, 2.5f);
  }
}

}  // namespace
