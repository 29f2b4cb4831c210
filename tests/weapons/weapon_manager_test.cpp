/*
 * Checks the weapon manager against the full rig: which view a slot shows, what the display and
 * switch button do, and where fire and ammunition go. Most tests run one frame first so the
 * components have started, then switch slots and read the result at once, without another frame.
 */
#include <gtest/gtest.h>

#include "tests/weapons/rig_scene.h"

namespace {
using test::RigScene;

// The default case states the expected fallback: -1, 8 and -5 all belong to the hands.
const host::Component* view_of(const RigScene& s, int slot) {
  switch (slot) {
    case 0: return s.csk;
    case 1: return s.pistol;
    case 2: return s.rifle;
    case 3: return s.rz4;
    case 4: return s.mac10;
    case 5: return s.shotgun;
    case 6: return s.wedge;
    case 7: return s.folder;
    default: return s.hands;
  }
}

TEST(WeaponManager, EverySlotShowsExactlyItsViewAndStoresTheValueUnchanged) {
  RigScene s;
  s.frames(1);
  const host::Component* all[] = {s.csk, s.pistol, s.rifle, s.rz4, s.mac10, s.shotgun, s.wedge, s.folder, s.hands};
  // The closing 2 follows an unknown slot, so it also shows that a real view returns after the
  // fallback.
  for (int slot : {0, 1, 2, 3, 4, 5, 6, 7, -1, 8, -5, 2}) {
    SCOPED_TRACE(slot);
    s.manager->call("SwitchToWeapon", slot);
    EXPECT_EQ(s.rig->active_weapon, slot);
    int shown = 0;
    for (const host::Component* v : all) shown += s.shown(v);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(s.shown(view_of(s, slot)));
  }
}

TEST(WeaponManager, TheSwitchButtonComesBackWithSlotsZeroToFiveOnly) {
  RigScene s;
  s.frames(1);
  for (int slot : {6, -1, 7}) {
    // Disarming before each switch stops one round's result from carrying over; a button left up
    // by slot 0 would otherwise satisfy slot 1.
    s.rig->DisarmPlayer();
    s.manager->SwitchToWeapon(slot);
    EXPECT_FALSE(s.switchbutton->active_self()) << slot;
  }
  for (int slot : {0, 1, 2, 3, 4, 5}) {
    s.rig->DisarmPlayer();
    s.manager->SwitchToWeapon(slot);
    EXPECT_TRUE(s.switchbutton->active_self()) << slot;
  }
}

TEST(WeaponManager, TheAmmunitionDisplayFollowsTheViewInHand) {
  RigScene s;
  s.frames(1);
  // The two counts differ so that swapped texts would fail.
  s.rifle->setClipAmount(17);
  s.rifle->setCarryAmount(40);
  s.manager->SwitchToWeapon(2);
  EXPECT_EQ(s.clip_text(), "17");
  EXPECT_EQ(s.total_text(), "40");
  EXPECT_EQ(s.icon_text(), "u");
  s.manager->SwitchToWeapon(0);
  EXPECT_FALSE(s.hud->ammoclip->enabled());
  EXPECT_FALSE(s.hud->totalammo->enabled());
  s.manager->SwitchToWeapon(2);
  EXPECT_TRUE(s.hud->ammoclip->enabled());
  EXPECT_TRUE(s.hud->totalammo->enabled());
  s.manager->SwitchToWeapon(-1);
  EXPECT_FALSE(s.hud->ammoicon->enabled());
}

TEST(WeaponManager, TheFolderRefreshesTheObjectivesOnceAndOpensItsCanvasWhileVisible) {
  RigScene s;
  s.frames(1);
  s.briefingcanvasui->set_active(false);
  s.rig->briefingcanvasvisible = true;
  s.manager->SwitchToWeapon(7);
  EXPECT_EQ(s.hud->Objective1->color, s.hud->objectivePendingTxtColour);
  // White serves as a marker: a second refresh would paint the pending colour over it, so finding
  // it intact later means none took place.
  s.hud->Objective1->color = host::Color::white();
  s.manager->SwitchToWeapon(0);
  // Hidden again by hand, so that the last check can only pass if this second switch opens the
  // canvas.
  s.briefingcanvasui->set_active(false);
  s.manager->SwitchToWeapon(7);
  EXPECT_EQ(s.hud->Objective1->color, host::Color::white());  // refreshed the first time only
  EXPECT_FALSE(s.manager->shouldshowobjectivetext);
  EXPECT_TRUE(s.briefingcanvasui->active_self());
}

TEST(WeaponManager, FireWeaponFiresTheSlotInHandOnly) {
  // Ownership is set in the hook, so it is in place before the rig starts.
  RigScene s([](RigScene& r) { r.rig->hasM4 = true; });
  s.frames(1);
  for (int slot : {7, -1, 8, 0}) {
    s.manager->SwitchToWeapon(slot);
    s.manager->FireWeapon();
    EXPECT_FALSE(s.rifle->isfiring) << slot;
  }
  // The positive case gives the loop above its worth: isfiring does rise when the rifle is in
  // hand.
  s.manager->SwitchToWeapon(2);
  s.rig->SetPlayerCanShoot(false);  // not consulted on this path
  s.manager->FireWeapon();
  EXPECT_TRUE(s.rifle->isfiring);
}

TEST(WeaponManager, GiveAmmoServesTheGunsOnly) {
  RigScene s;
  s.frames(1);
  s.manager->SwitchToWeapon(4);
  s.mac10->setCarryAmount(0);
  // None of these numbers is a gun slot, so the spare count must stay at 0; the 10 given to slot 4
  // afterwards then makes exactly 10.
  for (int slot : {0, 6, 7, -1, 9}) s.manager->GiveAmmo(slot, 10);
  EXPECT_EQ(s.mac10->GetAmmoTotalAmount(), 0);
  s.manager->GiveAmmo(4, 10);
  EXPECT_EQ(s.mac10->GetAmmoTotalAmount(), 10);
  EXPECT_EQ(s.total_text(), "10");
}

TEST(SwitchWeaponButton, ShowsTheGlyphOfTheNextWeapon) {
  RigScene s([](RigScene& r) { r.rig->hasSHOTGUN = true; });
  auto& label = s.world.create_object("Label");
  auto* text = label.add<host::ui::Text>();
  auto* button = s.switchbutton->add<game::SwitchWeaponButton>();
  button->switchweapontext.reset(text);
  s.frames(1);
  EXPECT_TRUE(button->Enabled);
  // The test never wires this reference, so the button must have found the rig by itself.
  EXPECT_EQ(button->playermovement.get(), s.rig);
  button->call("changebuttontext");
  EXPECT_EQ(text->text, "b");  // blade in hand, the shotgun next
}

}  // namespace
