// The gun family in the range scene: counts through the clips' events, the
// reloads and give-ups of each class, the pistol's own rules.
#include <gtest/gtest.h>

#include <vector>

#include "tests/weapons/range_scene.h"

namespace {
using test::RangeScene;

// Two shots through the manager, then an attempt on the empty magazine,
// whose reload clip refills the gun or puts it away.
TEST(GunFamily, CountsAfterEachShotAndAfterTheReload) {
  struct Case {
    int slot;
    int spare;                      // spare before the shots; the magazine holds 2
    std::vector<int> clip_after;    // after each shot
    int clip_reloaded, spare_reloaded;
    int in_hand;                    // slot drawn after the reload
    bool still_owned;
  };
  const Case cases[] = {
      {1, 10, {1, 0}, 10, 0, 0, true},   // the pistol's last spare loaded, then the blade drawn
      {2, 45, {1, 0}, 30, 15, 2, true},
      {3, 0, {1, 0}, 0, 0, 1, false},    // nothing left: the RZ4 is given up, the pistol drawn
      {4, 12, {1, 0}, 12, 0, 4, true},
      {5, 3, {1, 0}, 2, 1, 5, true},     // shell by shell while the magazine holds fewer than the spare
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    RangeScene s;
    s.frames(2);
    s.manager->SwitchToWeapon(c.slot);
    s.frames(1);  // a view first shown starts in the next frame
    game::HitScanGun* gun = s.manager->gun(c.slot);
    gun->setClipAmount(2);
    gun->setCarryAmount(c.spare);
    for (int expected : c.clip_after) {
      s.manager->FireWeapon();
      s.frames(50);
      EXPECT_EQ(gun->GetClipAmmoAmount(), expected);
      EXPECT_EQ(gun->GetAmmoTotalAmount(), c.spare);
    }
    s.manager->FireWeapon();
    s.frames(200);
    EXPECT_EQ(gun->GetClipAmmoAmount(), c.clip_reloaded);
    EXPECT_EQ(gun->GetAmmoTotalAmount(), c.spare_reloaded);
    EXPECT_EQ(s.rig->active_weapon, c.in_hand);
    bool owned[] = {s.rig->hasCsk, s.rig->hasPistol, s.rig->hasM4, s.rig->hasRZ4, s.rig->hasMAC10, s.rig->hasSHOTGUN};
    EXPECT_EQ(owned[c.slot], c.still_owned);
    EXPECT_TRUE(s.rig->hasM4 || c.slot == 2);  // a give-up clears the gun's own flag only
  }
}

TEST(GunFamily, ThePistolCarriesNoSpareSoItsPickupsGoIntoTheMagazine) {
  RangeScene s;
  s.frames(2);
  ASSERT_EQ(s.pistol->GetAmmoTotalAmount(), 0);
  ASSERT_EQ(s.pistol->GetClipAmmoAmount(), 15);
  s.pistol->setClipAmount(3);
  s.rig->PickupWeapon(1, 10);  // owned already: only the ammunition
  EXPECT_EQ(s.pistol->GetClipAmmoAmount(), 13);
  EXPECT_EQ(s.pistol->GetAmmoTotalAmount(), 0);
  EXPECT_FALSE(s.manager->isAmmoFull(1));
  s.rig->PickupWeapon(1, 10);
  EXPECT_EQ(s.pistol->GetClipAmmoAmount(), 15);  // what exceeds the magazine is lost
  EXPECT_TRUE(s.manager->isAmmoFull(1));
}

TEST(GunFamily, ThePistolsDrawnMagazineFiresAfterItsReloadPutItAway) {
  RangeScene s;
  s.frames(2);
  s.manager->SwitchToWeapon(1);
  s.frames(1);
  s.pistol->setClipAmount(0);
  s.pistol->setCarryAmount(0);
  s.manager->FireWeapon();  // default spare 0: the reload loads nothing and draws the blade
  s.frames(100);
  EXPECT_EQ(s.rig->active_weapon, 0);
  EXPECT_TRUE(s.rig->hasPistol);
  EXPECT_TRUE(s.pistol->reloading);  // until the pistol is shown again

  s.pistol->setCarryAmount(10);
  s.manager->SwitchToWeapon(1);
  s.manager->FireWeapon();
  s.frames(100);
  EXPECT_EQ(s.pistol->GetClipAmmoAmount(), 10);
  EXPECT_EQ(s.rig->active_weapon, 0);
  s.manager->SwitchToWeapon(1);
  EXPECT_FALSE(s.pistol->reloading);
  s.manager->FireWeapon();
  s.frames(20);
  EXPECT_EQ(s.pistol->GetClipAmmoAmount(), 9);
}

// The pistol's automatic fire waits for its firing clip to take the round;
// its attempt clears `fireweapon` at once.
TEST(GunFamily, AnAutomaticPistolFiresOncePerFiringClip) {
  RangeScene s;
  s.frames(2);
  s.manager->SwitchToWeapon(1);
  s.frames(1);
  s.pistol->automaticfire = true;
  s.world.input().trigger_held = true;
  s.frames(1);
  EXPECT_TRUE(s.pistol->isfiring);
  EXPECT_FALSE(s.pistol->fireweapon);
  s.frames(49);  // one second; the firing clip runs 0.15 s
  s.world.input().trigger_held = false;
  s.frames(20);
  int shots = 15 - s.pistol->GetClipAmmoAmount();
  EXPECT_GE(shots, 4);
  EXPECT_LE(shots, 7);
}

}  // namespace
