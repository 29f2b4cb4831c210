/*
 * Seats a test rig in the craft's pilot seat, lets it leave again, and checks what that does to
 * the player, weapons, displays, hatch and craft root. The scene is wired by hand, so the
 * components under test and the assertions share the same objects. Direct calls such as PlayerSit
 * act at once and are often checked before a frame runs, while the warp, the glitch and the exit
 * request are flags that take effect as frames pass. The timed tests therefore count frames from
 * the moment the flag is set, at 0.02 s a frame.
 */
#include <gtest/gtest.h>

#include "game_flow/nav_button.h"
#include "game_flow/objective_complete_trigger.h"
#include "game_flow/overlaypanel.h"
#include "game_flow/scene_load_trigger.h"
#include "game_flow/scene_trigger.h"
#include "host/render/render_world.h"
#include "tests/log_count.h"
#include "tests/weapons/rig_scene.h"
#include "weapons/hitscan_gun.h"
#include "weapons/player_weapon_store_module.h"
#include "world/mirror_script.h"
#include "world/ufo_pilotseat.h"
#include "world/ufo_ramp.h"
#include "world/ufo_root_parent.h"
#include "world/ufo_top.h"
#include "world/ufo_top_hatchanim.h"
#include "world/warp_script.h"

namespace {
using namespace game;
using host::Vec3;

// The rig of a shipped level with the craft around it: root, top, hatch,
// seat with its mount and exit mark, cockpit display, warp window and camera,
// three glitch panels and a scene-exit trigger.
struct SeatScene : test::RigScene {
  ufo_root_parent* root;
  ufo_top* top;
  ufo_top_hatchanim* hatch;
  ufo_pilotseat* seat;
  host::Transform *mount, *exit_mark;
  host::ui::Canvas* display;
  SceneLoadTrigger* exit_trigger;
  host::ui::Slider* health_bar;
  host::ui::Slider* armour_bar;
  // Three separate materials, so a comparison by pointer tells which sky is showing.
  std::vector<std::shared_ptr<host::Material>> skies{std::make_shared<host::Material>(),
                                                     std::make_shared<host::Material>(),
                                                     std::make_shared<host::Material>()};

  // The position is set after parenting and through set_position, so it is a world position even
  // for a child: the seat mount stands at x 10, not at 10 plus the craft's own 10.
  host::SceneObject& at(const std::string& name, Vec3 p, host::Transform* parent = nullptr) {
    host::SceneObject& o = parent ? world.create_object(name, *parent) : world.create_object(name);
    o.transform().set_position(p);
    return o;
  }

  SeatScene() {
    host::SceneObject& craft = at("Craft", {10, 0, 0});
    root = craft.add<ufo_root_parent>();
    root->newskyboxmat = skies;
    host::SceneObject& top_o = at("Top", {10, 3, 0}, &craft.transform());
    top = top_o.add<ufo_top>();
    host::SceneObject& hatch_o = at("Hatch", {10, 3, 0}, &craft.transform());
    hatch = hatch_o.add<ufo_top_hatchanim>();
    hatch->Renderer.reset(hatch_o.add<host::SkinnedMeshRenderer>());
    // Top and hatch refer to each other, so both have to exist before either link is made.
    top->ufotophatchanimscript.reset(hatch);
    hatch->ufotopscript.reset(top);
    // The hatch starts hidden with the top showing; closing it on sitting swaps the two.
    hatch_o.set_active(false);

    host::SceneObject& seat_o = at("PilotSeat", {10, 1, 1}, &craft.transform());
    seat_o.add<host::BoxCollider>()->is_trigger = true;
    seat = seat_o.add<ufo_pilotseat>();
    mount = &at("SeatMount", {10, 1.5f, 1}, &craft.transform()).transform();
    // The exit mark is not a child of the craft. Turning the root by 45 degrees therefore leaves
    // it at x 14, where the leaving test expects the player.
    exit_mark = &at("ExitMark", {14, test::kStandHeight, 0}).transform();
    seat->playermovementscript.reset(rig);
    seat->playerhealthscript.reset(hud);
    seat->navpanelcanvas.reset(navcanvas);
    seat->uforootparentscript.reset(root);
    seat->ufotopscript.reset(top);
    seat->ufotophatchanimscript.reset(hatch);
    seat->exitcrafttransformtarget.reset(exit_mark);
    display = at("AlienHud", {}, &craft.transform()).add<host::ui::Canvas>();
    seat->alienhudcanvas.reset(display);
    seat->mirrorviewportscript.reset(at("ViewportMirror", {}).add<MirrorScript>());
    host::SceneObject& warp = at("WarpWindow", {});
    seat->warpscriptobject.reset(warp.add<WarpScript>());
    warp.set_active(false);
    seat->warpcam.reset(at("WarpCamera", {}).add<host::Camera>());
    seat->warpsoundeffect.reset(at("WarpSound", {}).add<host::SpatialAudioSource>());
    seat->warpsoundeffect->clip = host::AudioClip::make("warp", 3);
    seat->reactorhum.reset(at("Hum", {}).add<host::SpatialAudioSource>());
    seat->reactorhum->clip = host::AudioClip::make("hum", 10);
    for (int i = 0; i < 3; ++i) {
      host::SceneObject& p = at("Row " + std::to_string(i), {});
      auto* panel = p.add<overlaypanel>();
      panel->dynamictext.reset(at("Row text", {}, &p.transform()).add<host::ui::Text>());
      panel->overlayimage.reset(at("Row image", {}, &p.transform()).add<host::ui::Image>());
      panel->canchangeimage = true;
      panel->hidedynamictextonchange = false;  // row 1 alone hides its text (below)
      // Each row gets its own sprite while its image starts with none, so a test can tell a
      // switched row from an untouched one and from its neighbours.
      panel->AlternateSpriteImage = host::Sprite::create(std::make_shared<host::Texture>(2, 2), {0, 0, 2, 2});
      seat->overlaypanelstoglitch.emplace_back(panel);
    }
    seat->overlaypanelstoglitch[1]->hidedynamictextonchange = true;
    // Seconds for each row, matched to overlaypanelstoglitch by index. A row with no entry here is
    // passed over at once, so keep the two lists the same length.
    seat->hudrowglitchduration = {1, 1, 1};
    exit_trigger = at("ExitToNext", {}).add<SceneLoadTrigger>();
    exit_trigger->playerhealthscript.reset(hud);
    seat->sceneloadtriggerscript.reset(exit_trigger);

    health_bar = at("HealthBar", {}).add<host::ui::Slider>();
    armour_bar = at("ArmourBar", {}).add<host::ui::Slider>();
    hud->healthSlider.reset(health_bar);
    hud->armorSlider.reset(armour_bar);
    hud->healthImage.reset(at("HealthIcon", {}).add<host::ui::Image>());
    hud->armorImage.reset(at("ArmourIcon", {}).add<host::ui::Image>());
    rig->hasM4 = true;
    rig->defaultweapon = 2;
    // The frame runs last so that the components find their references set when they first update.
    // The tests count on slot 2 being active from here on.
    frames(1);
  }

  void sit() { seat->PlayerSit(mount); }
  float fov() const { return seat->warpcam->field_of_view; }
  // The armour bar is left out because it follows a different rule: leaving brings it back only
  // when armour is worn.
  bool bars_shown() const { return health_bar->object().active_self() && hud->healthImage->enabled(); }
};

// The scene is a plain member and the framework builds a new fixture for each test, so no seating,
// sky index or weapon state carries over.
struct PilotSeatTest : ::testing::Test {
  SeatScene s;
};

TEST_F(PilotSeatTest, SittingSeatsTheRigAndLeavingPutsItBack) {
  // This makes sitting switch the display on, which also turns the root and moves the sky on. The
  // warp test sits without setting it and still finds no sky.
  s.seat->reactivatehudonuforeenter = true;
  const int slot = s.rig->active_weapon;
  ASSERT_EQ(slot, 2);
  s.sit();
  // Seated at 320, then turned with the craft as the display comes on.
  EXPECT_NEAR(s.player->transform().euler_angles().y, 5, 1e-3f);
  // The root goes from 0 to 45 and the seated player, a child of the mount, turns with it: 320 +
  // 45 = 365, which reads back as 5. No frame has run yet, so PlayerSit did all of this itself.
  EXPECT_NEAR(s.root->transform().euler_angles().y, 45, 1e-3f);
  s.frames(1);
  EXPECT_TRUE(s.seat->sitting);
  EXPECT_EQ(s.player->transform().parent(), s.mount);
  EXPECT_EQ(s.player->transform().position(), s.mount->position());
  EXPECT_TRUE(s.body->is_kinematic);
  EXPECT_TRUE(s.rig->inflightmode);
  EXPECT_EQ(s.rig->uforootparentscript.get(), s.root);
  EXPECT_EQ(s.navcanvas->transform().parent(), s.mount);
  EXPECT_FALSE(s.bars_shown());
  EXPECT_FALSE(s.armour_bar->object().active_self());
  EXPECT_TRUE(s.display->enabled());
  EXPECT_TRUE(s.seat->reactorinitialized);
  EXPECT_FALSE(s.seat->get<host::BoxCollider>()->enabled());
  EXPECT_EQ(s.rig->warpeffect.get(), &s.seat->warpscriptobject->object());
  // No store module: the rig is disarmed.
  EXPECT_EQ(s.rig->active_weapon, -1);
  EXPECT_FALSE(s.rig->hasM4);
  EXPECT_FALSE(s.switchbutton->active_self());

  s.seat->PlayerExitCraft(s.exit_mark);
  EXPECT_NEAR(s.player->transform().euler_angles().y, 90, 1e-3f);
  s.frames(1);
  EXPECT_FALSE(s.seat->sitting);
  EXPECT_EQ(s.player->transform().parent(), nullptr);
  EXPECT_NEAR(s.player->transform().position().x, 14, 1e-3f);
  EXPECT_FALSE(s.body->is_kinematic);
  EXPECT_FALSE(s.rig->inflightmode);
  EXPECT_TRUE(s.bars_shown());
  EXPECT_FALSE(s.armour_bar->object().active_self());  // no armour worn
  EXPECT_FALSE(s.display->enabled());
  EXPECT_FALSE(s.seat->reactorinitialized);
  EXPECT_EQ(host::Camera::main(s.world)->far_clip, ufo_pilotseat::kFarClip);
  EXPECT_TRUE(s.root->enableHUDButtons);
}

TEST_F(PilotSeatTest, ASecondSitAndAnExitWhileStandingDoNothing) {
  // Nobody is seated yet, so this must return without touching the rig; slot 2 staying active
  // shows that no weapon was taken or restored.
  s.seat->PlayerExitCraft(s.exit_mark);
  EXPECT_EQ(s.player->transform().parent(), nullptr);
  EXPECT_EQ(s.rig->active_weapon, 2);
  s.sit();
  const Vec3 seated = s.player->transform().position();
  // Placed well away from the first mount, so a second seating that took effect would show in both
  // the position and the parent.
  host::Transform& other = s.at("Other mount", {0, 9, 9}).transform();
  s.seat->PlayerSit(&other);
  EXPECT_EQ(s.player->transform().position(), seated);
  EXPECT_EQ(s.player->transform().parent(), s.mount);
}

// With a store module, the inventory is stowed and given back with its
// counts; with the module's flag clear the first seating stows nothing and
// the stash (here empty) comes back at leaving, and the next seating stows.
TEST_F(PilotSeatTest, TheWeaponStoreStowsOnSittingAndGivesBackOnLeaving) {
  auto* store = s.at("WeaponStore", {}).add<PlayerWeaponStoreModule>();
  store->playermovementscript.reset(s.rig);
  s.seat->playerweaponstoremodulescript.reset(store);
  // With this clear, the first seating would set the flag and stow nothing.
  s.seat->shouldrestoreplayerweapsonsit = true;
  s.rig->hasPistol = true;
  // The two counts differ so that a mix-up between clip and carried rounds would show.
  s.rifle->setClipAmount(17);
  s.rifle->setCarryAmount(44);
  s.sit();
  s.frames(1);
  EXPECT_EQ(s.rig->active_weapon, -1);
  EXPECT_TRUE(s.rig->hasM4);  // ownership stays
  EXPECT_FALSE(s.switchbutton->active_self());
  EXPECT_TRUE(s.shown(s.hands));
  EXPECT_TRUE(store->hasM4 && store->hasPistol);
  EXPECT_EQ(store->M4_ammo_clipsize, 17);
  EXPECT_EQ(store->activeweaptorestore, 2);
  // Empties the clip after the stowing. The 17 found after leaving can then only have come from
  // the store, not from a rifle that was never changed.
  s.rifle->setClipAmount(0);

  s.seat->PlayerExitCraft(s.exit_mark);
  s.frames(1);
  EXPECT_EQ(s.rig->active_weapon, 2);
  EXPECT_FALSE(s.rig->isUnarmed);
  EXPECT_TRUE(s.rig->hasPistol);
  EXPECT_EQ(s.rifle->GetClipAmmoAmount(), 17);
  EXPECT_EQ(s.rifle->GetAmmoTotalAmount(), 44);
  EXPECT_TRUE(s.shown(s.rifle));
  EXPECT_TRUE(s.switchbutton->active_self());
}

TEST_F(PilotSeatTest, AClearStoreFlagStowsNothingOnTheFirstSeating) {
  auto* store = s.at("WeaponStore", {}).add<PlayerWeaponStoreModule>();
  store->playermovementscript.reset(s.rig);
  s.seat->playerweaponstoremodulescript.reset(store);
  // The stash gets a pistol and slot 1 while the rig holds the M4 in slot 2, so the state after
  // leaving shows which of the two sets was used.
  store->hasPistol = true;  // what the stash already holds
  store->activeweaptorestore = 1;
  s.sit();
  s.frames(1);
  EXPECT_EQ(s.rig->active_weapon, 2);
  EXPECT_TRUE(s.rig->hasM4);
  // The seating that skipped the stowing has set the flag itself, which is why the second one
  // below does stow.
  EXPECT_TRUE(s.seat->shouldrestoreplayerweapsonsit);
  s.seat->PlayerExitCraft(s.exit_mark);
  s.frames(1);
  EXPECT_EQ(s.rig->active_weapon, 1);
  EXPECT_TRUE(s.rig->hasPistol);
  EXPECT_FALSE(s.rig->hasM4);
  // The rig now carries what came out of the stash, so stowing it writes the same pistol and slot
  // 1 back and leaves the rig unarmed.
  s.sit();
  EXPECT_TRUE(store->hasPistol);
  EXPECT_EQ(store->activeweaptorestore, 1);
  EXPECT_EQ(s.rig->active_weapon, -1);
}

TEST_F(PilotSeatTest, LeavingShowsTheArmourBarOnlyWhenArmourIsWorn) {
  // Without these two values the bar stays hidden after leaving, as the first test checks.
  s.hud->hasarmor = true;
  s.hud->currentArmor = 5;
  s.sit();
  EXPECT_FALSE(s.armour_bar->object().active_self());
  s.seat->PlayerExitCraft(s.exit_mark);
  EXPECT_TRUE(s.armour_bar->object().active_self());
  EXPECT_TRUE(s.hud->armorImage->enabled());
}

TEST_F(PilotSeatTest, ClosingTheHatchOnSittingLocksTheFlightModeAndStopsTheRoot) {
  s.seat->playhatchcloseanim = true;
  // Both start opposite to the expected result, so the lock and the stop must come from the
  // sitting.
  s.root->lockflightmode = false;
  s.root->moving = true;
  s.sit();
  EXPECT_EQ(s.root->UFO_FLIGHT_MODE, s.root->UFO_OMICRON_MODE);
  EXPECT_TRUE(s.root->lockflightmode);
  EXPECT_FALSE(s.root->moving);
  EXPECT_TRUE(s.hatch->FlightMode);
  EXPECT_TRUE(s.hatch->object().active_self());
  EXPECT_TRUE(s.hatch->closing);
  EXPECT_FALSE(s.top->object().active_self());
}

// The warp at the seat's arguments from a 60-degree camera. The view
// changes by up to a step's worth (1.9, 7.1 and 4.6 degrees a step in the
// three phases) around each phase boundary, so the marks allow one step.
TEST_F(PilotSeatTest, TheWarpSwingsTheViewThenWaitsAndChangesTheSceneOnce) {
  // Long enough to be still playing after the last mark at 3.9 s, which the 3 s clip of the scene
  // would not be.
  s.seat->warpsoundeffect->clip = host::AudioClip::make("warp", 10);
  s.sit();
  s.root->playwarpeffect = true;
  struct Mark {
    float time;
    float fov;
    float tolerance;
    bool warping;
  };
  // The view widens from 60 to 179 at 95.2 degrees a second (119 / 95.2 = 1.25 s), narrows to 2 at
  // 354 (177 / 354 = 0.5 s) and returns to 60 at 232 (58 / 232 = 0.25 s), 2 s in all. The mark at
  // 1.5 s expects 179 - 354 * 0.24, about 94 degrees.
  const Mark marks[] = {
      {0.5f, 60 + 95.2f * 0.5f, 1.9f, true}, {1.26f, 179, 1.9f, true}, {1.5f, 179 - 354 * 0.24f, 7.1f, true},
      {1.76f, 2, 7.1f, true},                {1.9f, 2 + 232 * 0.14f, 4.6f, true}, {2.04f, 60, 0, false},
      {3.9f, 60, 0, false},
  };
  int steps = 0, loads = 0;
  auto advance_to = [&](float t) {
    // Time is worked out from the step count, not summed, so errors do not build up. The small
    // margin keeps rounding from adding a step when t is a whole number of steps: 0.5 s must take
    // 25, not 26.
    while (steps * 0.02f < t - 1e-4f) {
      s.frames(1);
      ++steps;
      if (s.hud->LoadNextScene) ++loads;  // set by each scene-change request
      // Cleared after each frame so that a repeated request would be counted again and not hide
      // behind a flag that is already set.
      s.hud->LoadNextScene = false;
    }
  };
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.time);
    advance_to(m.time);
    EXPECT_NEAR(s.fov(), m.fov, m.tolerance);
    EXPECT_EQ(s.root->playwarpeffect, m.warping);
    EXPECT_EQ(s.seat->warpscriptobject->object().active_self(), m.warping);
    // The sky changes once, when the return to the normal view begins.
    EXPECT_EQ(s.world.service<host::RenderWorld>().skybox(), m.time > 1.8f ? s.skies[0] : nullptr);
    EXPECT_EQ(loads, 0);
  }
  EXPECT_TRUE(s.seat->warpsoundeffect->is_playing());
  EXPECT_FALSE(s.seat->reactorhum->is_playing());
  // The warp ends at about 2 s and the scene change follows about 2 s later: none by 3.9 s, one by
  // 4.2 s. Running on to 6 s shows that it does not repeat.
  advance_to(4.2f);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(s.seat->delaypostwarp);
  advance_to(6);
  EXPECT_EQ(loads, 1);
  // The whole warp moved the sky on by one, in line with skies[0] showing.
  EXPECT_EQ(s.root->matindx, 1);
}

// Three rows of 1 s: each row's text turns black (row 1 hides it) and its
// image switches from half its time; rows advance at about 1 s and 2 s and
// the request clears at about 3 s (each row takes one step more than its
// duration: the step that moves on does not count time).
TEST_F(PilotSeatTest, TheGlitchRunsItsRowsInTurn) {
  s.sit();
  s.root->playhudglitcheffect = true;
  auto text = [&](int i) { return s.seat->overlaypanelstoglitch[i]->dynamictext.get(); };
  auto image = [&](int i) { return s.seat->overlaypanelstoglitch[i]->overlayimage->sprite; };
  auto alternate = [&](int i) { return s.seat->overlaypanelstoglitch[i]->AlternateSpriteImage; };
  int steps = 0;
  auto at = [&](float t) {
    // Times count from the glitch request, and the steps already run are taken off: 0.46 is step
    // 23, so 0.56 (step 28) runs 5 more. Adding 0.5 rounds to the nearest step where a plain cast
    // could drop one. Calls must go forward in time, or n turns negative.
    const int n = static_cast<int>(t / 0.02f + 0.5f) - steps;
    s.frames(n);
    steps += n;
  };
  // Step 23 lies just before half of the 1 s row and step 28 just after it, so the pair of checks
  // brackets the switch.
  at(0.46f);
  EXPECT_EQ(s.seat->index, 0);
  EXPECT_EQ(image(0), nullptr);
  EXPECT_NE(text(0)->color, host::Color(0, 0, 0, 1));
  at(0.56f);
  EXPECT_EQ(text(0)->color, host::Color(0, 0, 0, 1));
  EXPECT_EQ(image(0), alternate(0));
  EXPECT_EQ(image(1), nullptr);
  at(1.1f);
  EXPECT_EQ(s.seat->index, 1);
  // Row 1 starts after 51 steps, at about 1.02 s, so its half is near 1.52 s.
  at(1.6f);
  EXPECT_FALSE(text(1)->object().active_self());
  EXPECT_EQ(image(1), alternate(1));
  at(2.15f);
  EXPECT_EQ(s.seat->index, 2);
  // The third row ends near 3 * 1.02 = 3.06 s; 2.9 and 3.2 stand on either side of that.
  at(2.9f);
  EXPECT_TRUE(s.root->playhudglitcheffect);
  EXPECT_FALSE(s.root->glitcheffectplayed);
  at(3.2f);
  EXPECT_FALSE(s.root->playhudglitcheffect);
  EXPECT_TRUE(s.root->glitcheffectplayed);
  EXPECT_EQ(image(2), alternate(2));
}

TEST_F(PilotSeatTest, GlitchRowsWithoutADurationPassAtOnce) {
  // One duration for three rows: row 0 takes about 10 steps and the other two have none, so 30
  // frames are ample.
  s.seat->hudrowglitchduration = {0.2f};
  s.sit();
  s.root->playhudglitcheffect = true;
  s.frames(30);
  EXPECT_TRUE(s.root->glitcheffectplayed);
  // The index stays on the last row and does not run past the list.
  EXPECT_EQ(s.seat->index, 2);
  // Two rows lack a duration, yet the error is logged once.
  EXPECT_EQ(test::errors(s.world.log(), "no glitch duration"), 1u);
}

TEST_F(PilotSeatTest, AnExitRequestWaitsForTheGlitchAndThenOpensTheHatch) {
  s.sit();
  s.seat->setShouldExitCraft(true);
  // The request alone does not unseat the player while the root's enableHUDButtons has not been
  // set.
  s.frames(5);
  EXPECT_TRUE(s.seat->sitting);
  s.root->playhudglitcheffect = true;
  auto* button = s.at("ExtraButton", {}).add<host::ui::Button>();
  // Switched off in both ways, so that leaving has to restore the object and the interactable flag
  // separately.
  button->interactable = false;
  button->object().set_active(false);
  s.seat->buttonstoenable.emplace_back(button);
  s.root->enableHUDButtons = true;
  s.frames(2);
  EXPECT_TRUE(s.seat->sitting);  // the glitch is running
  // With the request still standing and the buttons enabled, the glitch was the last thing holding
  // the exit back, so one frame is enough.
  s.root->playhudglitcheffect = false;
  s.frames(1);
  EXPECT_FALSE(s.seat->sitting);
  EXPECT_TRUE(s.hatch->opening);
  EXPECT_TRUE(button->object().active_self());
  EXPECT_TRUE(button->interactable);
  // The request is used up by the exit, so it cannot throw the player out of a later seating.
  EXPECT_FALSE(s.seat->shouldexitcraft);
}

TEST_F(PilotSeatTest, EachDisplayActivationTurnsTheRootAndAdvancesTheSky) {
  s.seat->ActivateHUD();
  s.seat->ActivateHUD();
  // Two activations at 45 degrees each, with nobody seated. The index is used before it is raised:
  // the first shows skies[0] and leaves 1, the second shows skies[1] and leaves 2.
  EXPECT_NEAR(s.root->transform().euler_angles().y, 90, 1e-3f);
  EXPECT_EQ(s.root->matindx, 2);
  EXPECT_EQ(s.world.service<host::RenderWorld>().skybox(), s.skies[1]);
  EXPECT_TRUE(s.hatch->Renderer->shared_material() == s.hatch->ufohudmat);
  EXPECT_TRUE(s.seat->mirrorviewportscript->object().active_self());
  s.seat->DeActivateHUD();
  EXPECT_FALSE(s.seat->mirrorviewportscript->object().active_self());
  EXPECT_EQ(host::Camera::main(s.world)->far_clip, ufo_pilotseat::kFarClip);
}

TEST_F(PilotSeatTest, TheReactorGlowStartsOnceUntilItIsStopped) {
  auto* event = s.at("ReactorEvent", {}).add<SceneTrigger>();
  s.seat->scenetriggerobj.reset(event);
  s.seat->ActivateReactorGlow();
  // The second call finds the glow already running and must not fire the event again; stopping it
  // below clears that state, so the next start counts as the second.
  s.seat->ActivateReactorGlow();
  EXPECT_EQ(event->fired_count(), 1);
  EXPECT_TRUE(s.seat->reactorhum->is_playing());
  s.seat->DeactivateReactorGlow();
  EXPECT_FALSE(s.seat->reactorhum->is_playing());
  s.seat->ActivateReactorGlow();
  EXPECT_EQ(event->fired_count(), 2);
}

}  // namespace
