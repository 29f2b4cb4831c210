/*
 * Runs a complete player rig in a scene and checks what it draws, carries and hears, and where it
 * stands. A test builds a RigScene, often changing the rig or the saved record in the
 * constructor's callback, then calls frames() so that the start steps run with those values in
 * place. It then acts through the rig, the weapon manager or a UI button and reads the outcome
 * from views, HUD texts, transforms and audio sources. Set-up has to come before the first frame,
 * because the choice of weapon and the restore from the record happen there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/weapons/rig_scene.h"
#include "game_flow/gaze_click.h"
#include "game_flow/nav_button.h"
#include "host/ui/ui_call.h"
#include "world/ufo_root_parent.h"

namespace {
using test::RigScene;

// Which of the nine views are shown, as a string of slot letters.
std::string shown_views(const RigScene& s) {
  std::string out;
  // The string follows the order of this array, so comparing it with "2" also proves that no
  // second view is drawn: a blade left on beside the rifle would give "02".
  const std::pair<char, const host::Component*> views[] = {
      {'0', s.csk},   {'1', s.pistol}, {'2', s.rifle}, {'3', s.rz4},   {'4', s.mac10},
      {'5', s.shotgun}, {'6', s.wedge}, {'7', s.folder}, {'h', s.hands}};
  for (auto [c, v] : views)
    if (s.shown(v)) out += c;
  return out;
}

// Within what the floor contact may sink the body.
void expect_near(host::Vec3 got, host::Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.y, want.y, 0.01);
  EXPECT_NEAR(got.z, want.z, 1e-4);
}

// ---------------------------------------------------------------- start

TEST(PlayerRigStart, AFreshLevelDrawsTheBladeAndShowsTheSwitchButton) {
  RigScene s;
  s.record->restoreplayerinventory = false;
  s.frames(1);
  EXPECT_EQ(shown_views(s), "0");
  EXPECT_EQ(s.rig->active_weapon, 0);
  EXPECT_TRUE(s.switchbutton->active_self());
  EXPECT_FALSE(s.menu->active_self());
  EXPECT_TRUE(s.menutoggle->active_self());
  EXPECT_EQ(s.rig->PlayerWeaponsInventory, std::vector<int>{0});
  EXPECT_EQ(s.rig->PlayerHealthScript.get(), s.hud);
  EXPECT_FALSE(s.world.service<host::Physics>().layers_collide(11, 12));
}

// All three cases end with the hands drawn and isUnarmed set, but the number differs: the unarmed
// rig gets -1, while 8 and -5 stay as they are in active_weapon and defaultweapon. Code that asks
// whether the hands are bare can't compare with -1 alone.
TEST(PlayerRigStart, DefaultWeaponOutsideTheSlotsOrUnarmedGivesBareHands) {
  struct Case {
    bool unarmed;
    int defaultweapon;
    int active;
  };
  for (Case c : {Case{true, 0, -1}, Case{false, 8, 8}, Case{false, -5, -5}}) {
    SCOPED_TRACE(c.defaultweapon);
    RigScene s([&](RigScene& r) {
      r.rig->isUnarmed = c.unarmed;
      r.rig->defaultweapon = c.defaultweapon;
    });
    s.frames(1);
    EXPECT_EQ(shown_views(s), "h");
    EXPECT_EQ(s.rig->active_weapon, c.active);
    EXPECT_EQ(s.rig->defaultweapon, c.active);
    EXPECT_TRUE(s.rig->isUnarmed);
    EXPECT_FALSE(s.switchbutton->active_self());
  }
}

TEST(PlayerRigStart, ADefaultWeaponNotOwnedBecomesOwned) {
  RigScene s([](RigScene& r) { r.rig->defaultweapon = 2; });
  s.frames(1);
  EXPECT_TRUE(s.rig->hasM4);
  EXPECT_EQ(shown_views(s), "2");
  EXPECT_EQ(s.rig->active_weapon, 2);
  // This letter is not the one getWeapIconFromSlotNumber gives for slot 2, which is "l". The two
  // sets of letters must be kept apart.
  EXPECT_EQ(s.icon_text(), "u");
}

// The carried-over state of a scene exit: pose, weapons with their counts,
// the slot in hand and the folder's open canvas.
void carry_over(game::GameSettings& g) {
  // The counts 3, 4, 7 and 13 all differ, so a restore that swaps magazine and spare, or pistol
  // and rifle, can't pass. The slot in activeweap has to be one of the weapons owned here, since
  // the tests expect it to be drawn.
  g.restoreplayertransform = true;
  g.restoreplayerinventory = true;
  g.playerpos = {10, test::kStandHeight, -4};
  g.playerangles = {0, 90, 0};
  g.hasCsk = true;
  g.hasPistol = true;
  g.pistol_ammo_clip = 3;
  g.pistol_ammo = 4;
  g.hasM4 = true;
  g.M4_ammo_clip = 7;
  g.M4_ammo = 13;
  g.hasBriefingfolder = true;
  g.briefingfoldercanvasvisible = true;
  g.activeweap = 2;
}

struct RestoreTest : ::testing::TestWithParam<bool> {};

// Whether the views wait inactive until the restore draws them (they are
// created then) or are active at load (created before any start step): the
// restored counts stand either way.
TEST_P(RestoreTest, ASceneExitRestoresPoseWeaponsCountsAndClearsOnlyThePoseFlag) {
  bool inactive_views = GetParam();
  RigScene s([&](RigScene& r) {
    carry_over(*r.record);
    if (inactive_views)
      for (host::Transform* v : r.camera->children()) v->object().set_active(false);
  });
  s.frames(5);

  expect_near(s.player->transform().position(), {10, test::kStandHeight, -4});
  EXPECT_NEAR(s.player->transform().euler_angles().y, 90, 1e-3);
  EXPECT_EQ(shown_views(s), "2");
  EXPECT_EQ(s.rig->active_weapon, 2);
  EXPECT_EQ(s.rig->getWeaponsInInventory(), (std::vector<int>{0, 1, 2, 7}));
  EXPECT_EQ(s.rifle->GetClipAmmoAmount(), 7);
  EXPECT_EQ(s.rifle->GetAmmoTotalAmount(), 13);
  // The pistol is owned but not in hand after the restore, and its counts must be right all the
  // same, so restoring just the drawn weapon would not be enough.
  EXPECT_EQ(s.pistol->GetClipAmmoAmount(), 3);
  EXPECT_EQ(s.pistol->GetAmmoTotalAmount(), 4);
  EXPECT_EQ(s.clip_text(), "7");
  EXPECT_EQ(s.total_text(), "13");
  EXPECT_TRUE(s.rig->briefingcanvasvisible);
  EXPECT_TRUE(s.briefingcanvasui->active_self());
  // With both flags set, one restore takes down the pose flag and leaves the inventory flag up.
  // The inventory flag is cleared when the pose flag was already down, as the inventory-only test
  // below shows.
  EXPECT_FALSE(s.record->restoreplayertransform);
  EXPECT_TRUE(s.record->restoreplayerinventory);

  // The move-button canvas keeps the reach it had in the editor (2), in
  // front of the camera, which the head pose turns with the rig.
  host::Vec3 c = s.navcanvas->transform().position();
  host::Vec3 p = s.player->transform().position();
  // The length alone would accept any direction around the player. Together with the x check it
  // leaves almost nothing for z: an offset of (0, 2) in x and z turned by yaw 90 becomes (2, 0).
  EXPECT_NEAR(std::hypot(c.x - p.x, c.z - p.z), 2, 1e-3);
  EXPECT_NEAR(c.x - p.x, 2, 1e-3);  // yaw 90 faces +x
}

// The lambda supplies the last part of the test name, so false runs as ActiveAtLoad and true as
// InactiveUntilDrawn. Names within a suite must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Views, RestoreTest, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "InactiveUntilDrawn" : "ActiveAtLoad"; });

TEST(PlayerRigStart, AnInventoryOnlyRestoreLeavesThePoseAndClearsTheInventoryFlag) {
  // After a new game: no pose to restore, the inventory flag still set.
  RigScene s([](RigScene& r) {
    carry_over(*r.record);
    r.record->restoreplayertransform = false;
  });
  s.frames(2);
  // The record still holds x 10 and z -4, so a rig standing at the origin proves that the stored
  // pose was passed over while the inventory was read.
  expect_near(s.player->transform().position(), {0, test::kStandHeight, 0});
  EXPECT_EQ(shown_views(s), "2");
  EXPECT_EQ(s.rifle->GetClipAmmoAmount(), 7);
  EXPECT_TRUE(s.briefingcanvasui->active_self());
  EXPECT_FALSE(s.record->restoreplayerinventory);
  EXPECT_FALSE(s.record->restoreplayertransform);
}

TEST(PlayerRigStart, WithoutFlagsNothingIsReadButThePrecision) {
  RigScene s([](RigScene& r) {
    r.record->Precision = 0.25f;
    r.record->hasM4 = true;
    r.record->activeweap = 2;
  });
  auto& gazeobj = s.world.create_object("Gaze");
  auto* gaze = gazeobj.add<game::Velmor::GazeClick>();
  // The reference has to be in place before the first frame, because the rig hands Precision from
  // the record to the gaze object during that frame.
  s.rig->gazeclick.reset(gaze);
  s.frames(1);
  EXPECT_FLOAT_EQ(gaze->Precision, 0.25f);
  // The record owns the rifle and names slot 2, yet the rig keeps its own start state: no rifle,
  // and slot 0 in hand.
  EXPECT_FALSE(s.rig->hasM4);
  EXPECT_EQ(s.rig->active_weapon, 0);
}

// ---------------------------------------------------------------- walking

TEST(PlayerRigWalk, WalksAlongTheCameraForwardUntilToggledOff) {
  RigScene s;
  // Yaw 90 turns forward from +z to +x, so the walk has to show up in x and leave z near zero.
  s.look(0, 90);
  s.frames(5);  // settle on the floor
  host::Vec3 start = s.player->transform().position();
  s.rig->call("ToggleForwardMovement");
  s.frames(50);  // one second at speed 4
  host::Vec3 walked = s.player->transform().position() - start;
  EXPECT_NEAR(walked.x, 4, 0.05f);
  EXPECT_NEAR(walked.z, 0, 0.05f);
  EXPECT_NEAR(walked.y, 0, 0.05f);
  // The move-button canvas stays in front of the view.
  host::Vec3 c = s.navcanvas->transform().position();
  EXPECT_NEAR(c.x - s.player->transform().position().x, s.rig->distance, 1e-3);
  // The briefing canvas follows only when asked to.
  EXPECT_EQ(s.briefingcanvas->transform().position(), (host::Vec3{0, test::kStandHeight, 3}));

  s.rig->call("ToggleForwardMovement");
  EXPECT_FALSE(s.rig->isMoving());
  // Taken right after the second toggle. The 25 frames that follow are half a second, in which a
  // rig still walking at speed 4 would cover 2 units, far more than the 0.01 allowed.
  host::Vec3 stopped = s.player->transform().position();
  s.frames(25);
  EXPECT_NEAR(distance(s.player->transform().position(), stopped), 0, 0.01f);
}

TEST(PlayerRigWalk, LookingDownSlowsTheHorizontalPaceAndBackwardReverses) {
  RigScene s;
  s.look(60, 0);  // pitched down 60 degrees: half the horizontal reach
  s.frames(5);
  host::Vec3 start = s.player->transform().position();
  s.rig->ToggleBackwardMovement();
  s.frames(50);
  host::Vec3 walked = s.player->transform().position() - start;
  // One second at speed 4 times cos 60, which is 0.5, gives 2 units; walking backward from a view
  // along +z makes that -2.
  EXPECT_NEAR(walked.z, -2, 0.05f);
  EXPECT_NEAR(walked.x, 0, 0.05f);
}

TEST(PlayerRigWalk, AfterStopMovingTheNextToggleWalksNowhere) {
  RigScene s;
  s.frames(5);
  s.rig->ToggleForwardMovement();
  s.rig->StopMoving();
  // The toggle raises the moving state again, but StopMoving has left the rig without a pace.
  // isMoving() being true therefore doesn't mean that the rig changes place; SetRunSpeed has to
  // give it a speed first.
  s.rig->ToggleForwardMovement();
  EXPECT_TRUE(s.rig->isMoving());
  host::Vec3 start = s.player->transform().position();
  s.frames(25);
  EXPECT_NEAR(distance(s.player->transform().position(), start), 0, 0.01f);
  s.rig->SetRunSpeed(4);
  s.frames(25);
  // Half a second at speed 4 is about 2 units, so 1.5 proves real movement without depending on
  // the exact distance.
  EXPECT_GT(distance(s.player->transform().position(), start), 1.5f);
}

TEST(PlayerRigWalk, RunningSpeedSwapsTheFootsteps) {
  RigScene s;
  s.frames(1);
  s.rig->SetRunSpeed(12);
  s.rig->ToggleForwardMovement();
  s.frames(1);
  EXPECT_TRUE(s.running->is_playing());
  EXPECT_FALSE(s.footsteps->is_playing());
  // Writing the field directly, with no call to a method, is enough: the next frame compares the
  // current speed and swaps the loops. At 12 the running sound plays, at 4 the footsteps, and a
  // frame is needed after each change before checking.
  s.rig->speed = 4;
  s.frames(1);
  EXPECT_FALSE(s.running->is_playing());
  EXPECT_TRUE(s.footsteps->is_playing());
  s.rig->ToggleForwardMovement();
  s.frames(1);
  EXPECT_FALSE(s.footsteps->is_playing());
}

TEST(PlayerRigWalk, ViewFollowingObjectsStayInFrontOfTheViewWhileStanding) {
  RigScene s;
  auto& warp = s.world.create_object("WarpWindow");
  warp.transform().set_position({0, test::kStandHeight, 5});
  s.rig->warpeffect.reset(&warp);
  s.rig->setRotateBriefingCanvase(true);
  s.frames(2);
  // The rig never walks in this test, so the objects must follow the head pose itself and not
  // depend on the walking state.
  s.look(0, 90);
  s.frames(1);
  host::Vec3 p = s.player->transform().position();
  host::Vec3 c = s.navcanvas->transform().position();
  EXPECT_NEAR(c.x - p.x, 2, 1e-3);
  EXPECT_NEAR(s.navcanvas->transform().euler_angles().y, 90, 1e-2);
  host::Vec3 b = s.briefingcanvas->transform().position();
  EXPECT_NEAR(b.x - p.x, 3, 1e-3);  // the briefing transform turned to the view first
  EXPECT_NEAR(b.z - p.z, 0, 1e-3);
  EXPECT_EQ(s.handsanchor->transform().position(), (p + host::Vec3{0, -0.162f, 0}));
  // The warp window follows only in flight mode, at the reach it has.
  EXPECT_EQ(warp.transform().position(), (host::Vec3{0, test::kStandHeight, 5}));
  s.rig->setFlightMode(true);
  s.frames(1);
  p = s.player->transform().position();
  host::Vec3 w = warp.transform().position();
  EXPECT_NEAR(w.z - p.z, 0, 1e-3);
  // The window began 5 units ahead along z. With the view at yaw 90 the same reach lies along x,
  // so x should come out close to 5 and z close to 0.
  EXPECT_GT(w.x - p.x, 4.9f);
  EXPECT_NEAR(warp.transform().euler_angles().y, 90, 1e-2);
}

// The move button: its click bound to the rig's toggle, its overrides stop
// the walk.
TEST(PlayerRigWalk, TheMoveButtonTogglesWalkingAndItsOverrideStopsARun) {
  RigScene s;
  auto& b = s.world.create_object("ForwardButton");
  auto* button = b.add<host::ui::Button>();
  host::ui::UiCall click;
  click.target.reset(s.rig);
  // The method is bound by its name as a string, as in rig->call(). Renaming the rig's method
  // without changing such strings would break the binding, and the compiler would not notice.
  click.op = "ToggleForwardMovement";
  button->on_click.push_back(click);
  auto& i = s.world.create_object("ForwardButtonImage");
  auto* image = i.add<host::ui::Image>();
  auto* nav = s.world.create_object("NavButton").add<game::NavButton>();
  nav->forwardbutton.reset(button);
  nav->forwardbuttonimage.reset(image);
  s.frames(1);
  // Nothing above assigns playermovement, so the button must have found the rig by itself during
  // the first frame.
  EXPECT_EQ(nav->playermovement.get(), s.rig);

  button->press();
  EXPECT_TRUE(s.rig->isMoving());
  s.rig->SetRunSpeed(s.rig->runspeed);
  s.frames(1);
  EXPECT_TRUE(s.running->is_playing());
  nav->setDisabledOverride();
  // No frame runs between the override and these checks, so walk, speed, sound and visibility must
  // all change within the call itself. The pace drops to 2, not to zero.
  EXPECT_FALSE(s.rig->isMoving());
  EXPECT_FLOAT_EQ(s.rig->speed, 2);
  EXPECT_FALSE(s.running->is_playing());
  EXPECT_FALSE(b.active_self());
  EXPECT_FALSE(i.active_self());
  nav->setEnabled(true);  // held hidden by the override
  EXPECT_FALSE(b.active_self());
  nav->setEnabledOverride();
  // A plain setEnabled(true) can't lift the override, as the check above shows; setEnabledOverride
  // is what brings the button back.
  EXPECT_TRUE(b.active_self());
  EXPECT_FALSE(s.rig->shouldHideNavButton());

  button->press();
  button->press();
  EXPECT_FALSE(s.rig->isMoving());
}

// ---------------------------------------------------------------- inventory

TEST(PlayerRigInventory, DisarmTakesEveryWeaponAndKeepsTheFlagsAside) {
  RigScene s([](RigScene& r) {
    r.rig->hasM4 = true;
    r.rig->hasWedge = true;
  });
  s.frames(1);
  s.rig->DisarmPlayer();
  for (int slot = 0; slot < 8; ++slot) EXPECT_FALSE(*s.rig->owned(slot)) << slot;
  // Slot 0 comes from the blade a fresh rig owns, slots 2 and 6 from the M4 and wedge flags set
  // above. The snapshot must be taken before the flags are cleared, or it would hold nothing but
  // false.
  std::array<bool, 8> before{true, false, true, false, false, false, true, false};
  EXPECT_EQ(s.rig->ownsweapon, before);
  EXPECT_TRUE(s.rig->isUnarmed);
  EXPECT_EQ(s.rig->active_weapon, -1);
  EXPECT_EQ(shown_views(s), "h");
  EXPECT_FALSE(s.switchbutton->active_self());
}

TEST(PlayerRigInventory, NextWeaponCyclesTheOwnedSlots) {
  RigScene s([](RigScene& r) {
    r.rig->hasM4 = true;
    r.rig->hasSHOTGUN = true;
  });
  s.frames(1);
  struct Case {
    int active, next;
  };
  // The owned slots are 0, 2 and 5. From 5 the search wraps to 0, and from 2 it skips the gap at 3
  // and 4. Slot 4 is not owned itself, and from there the answer is 0, not the next higher 5.
  for (Case c : {Case{5, 0}, Case{2, 5}, Case{0, 2}, Case{4, 0}}) {
    s.rig->active_weapon = c.active;
    EXPECT_EQ(s.rig->getNextWeaponInQue(), c.next) << c.active;
  }
  s.manager->SwitchToWeapon(2);
  s.rig->switchWeap();
  EXPECT_EQ(s.rig->active_weapon, 5);
  EXPECT_EQ(shown_views(s), "5");
  // With bare hands switchWeap changes nothing, although three weapons are owned. Cycling doesn't
  // draw a weapon for a player who has put them all away.
  s.manager->SwitchToWeapon(-1);
  s.rig->switchWeap();
  EXPECT_EQ(s.rig->active_weapon, -1);
  EXPECT_EQ(shown_views(s), "h");

  s.rig->DisarmPlayer();
  EXPECT_EQ(s.rig->getNextWeaponInQue(), -1);  // nothing owned
}

TEST(PlayerRigInventory, PickupsDrawNewWeaponsAndPassAmmunition) {
  RigScene s;
  s.frames(1);
  // Partly filled guns, so that what a pickup gives shows in the counts.
  s.pistol->setCarryAmount(20);
  s.rifle->setClipAmount(12);
  s.rig->PickupWeapon(1, 10);  // first pistol: drawn, no ammunition
  EXPECT_EQ(s.rig->active_weapon, 1);
  EXPECT_EQ(s.pistol->GetAmmoTotalAmount(), 20);
  s.manager->SwitchToWeapon(0);
  s.pistol->setClipAmount(5);
  s.rig->PickupWeapon(1, 10);  // second pistol: ammunition, not drawn
  EXPECT_EQ(s.rig->active_weapon, 0);
  // The pistol's spare maximum is 0: the ammunition goes into the magazine.
  EXPECT_EQ(s.pistol->GetClipAmmoAmount(), 15);
  EXPECT_EQ(s.pistol->GetAmmoTotalAmount(), 20);
  // Unlike the first pistol, the first rifle passes its ammunition on, so one shared rule for
  // first pickups would fail one of the two checks.
  s.rig->PickupWeapon(2, 10);  // first rifle: drawn, and the ammunition goes in
  EXPECT_EQ(s.rig->active_weapon, 2);
  // GetAmmoTotalAmount counts the spare rounds without the magazine: it stays at 60 while the
  // magazine goes from 12 to 22.
  EXPECT_EQ(s.rifle->GetAmmoTotalAmount(), 60);
  EXPECT_EQ(s.rifle->GetClipAmmoAmount(), 22);  // spare was full: the magazine takes it
  EXPECT_EQ(s.rig->PlayerWeaponsInventory, (std::vector<int>{0, 1, 2}));
  s.rig->isUnarmed = true;
  s.rig->PickupWeapon(9, 5);  // outside the slots: only clears isUnarmed
  EXPECT_FALSE(s.rig->isUnarmed);
  EXPECT_EQ(s.rig->active_weapon, 2);
}

TEST(PlayerRigInventory, GlyphsBySlot) {
  // The position in this array is the slot number, so the order matters.
  const char* glyphs[] = {"c", "d", "l", "f", "a", "b", "o", "K"};
  for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(game::PlayerMovement::getWeapIconFromSlotNumber(slot), glyphs[slot]);
  EXPECT_EQ(game::PlayerMovement::getWeapIconFromSlotNumber(-1), "");
  EXPECT_EQ(game::PlayerMovement::getWeapIconFromSlotNumber(8), "");
}

// ---------------------------------------------------------------- body

TEST(PlayerRigBody, TeleportFacesYaw90AndFlightModeFindsTheCraftRoot) {
  RigScene s;
  auto& craft = s.world.create_object("Craft");
  auto* root = craft.add<game::ufo_root_parent>();
  s.frames(1);
  auto& target = s.world.create_object("Target");
  target.transform().set_position({5, 1, 5});
  target.transform().set_euler_angles({0, 200, 0});
  // The target's yaw of 200 is not taken over: Teleport copies the position and sets its own yaw
  // of 90. The checks follow without a frame, so the move has to happen inside the call.
  s.rig->call("Teleport", static_cast<host::ObjectBase*>(&target.transform()));
  EXPECT_EQ(s.player->transform().position(), (host::Vec3{5, 1, 5}));
  EXPECT_NEAR(s.player->transform().euler_angles().y, 90, 1e-3);

  s.rig->DisablePlayerGravity();
  EXPECT_TRUE(s.body->is_kinematic);
  EXPECT_EQ(s.body->constraints, host::FreezeAll);
  s.rig->setFlightMode(true);
  EXPECT_TRUE(s.rig->inflightmode);
  // The craft root was never handed to the rig; switching flight mode on looks it up in the scene.
  EXPECT_EQ(s.rig->uforootparentscript.get(), root);
  s.rig->EnablePlayerGravity();
  EXPECT_FALSE(s.body->is_kinematic);
  // Restoring gravity frees the position but keeps the rotation frozen. It works while flight mode
  // is still on.
  EXPECT_EQ(s.body->constraints, host::FreezeRotation);
}

}  // namespace
