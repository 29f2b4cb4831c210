#include <gtest/gtest.h>

#include <string>

#include "characters/navpath_manager.h"
#include "game_flow/game_settings.h"
#include "game_flow/nav_button.h"
#include "game_flow/objective_complete_trigger.h"
#include "game_flow/player_movement.h"
#include "game_flow/settings.h"
#include "host/app/scene_manager.h"
#include "host/data/asset_store.h"
#include "host/render/render_world.h"
#include "host/scene/world.h"
#include "host/ui/controls.h"
#include "host/ui/graphic.h"
#include "host/vr/head.h"
#include "tests/game_flow/shipped_level.h"
#include "tests/log_count.h"
#include "weapons/hitscan_gun.h"
#include "weapons/player_weapon_store_module.h"
#include "weapons/weapon_manager.h"
#include "world/door.h"
#include "world/hangar_door.h"
#include "world/hangarwall_powerswitch.h"
#include "world/mirror_camera.h"
#include "world/physical_button.h"
#include "world/pulleyminimagnet.h"
#include "world/ssp_craft.h"
#include "world/ufo_pilotseat.h"
#include "world/ufo_ramp.h"
#include "world/ufo_reactor_tuningtube.h"
#include "world/ufo_reactorbase.h"
#include "world/ufo_sportsmodel_fly.h"
#include "world/ufo_top.h"
#include "world/ufo_top_hatchanim.h"

namespace {
using namespace game;
using host::Vec3;

// The shipped hangar, stepped at 60 frames a second and driven as its
// controls and the story would drive it.
struct ShippedHangar : ::testing::Test {
  host::World world;
  host::AssetStore store{std::string(PROJECT_SOURCE_DIR) + "/content"};

  void SetUp() override {
    host::vr::enable(world);
    auto& scenes = world.service<host::SceneManager>();
    scenes.set_store(store);
    auto loaded = scenes.load_file_now(std::string(PROJECT_SOURCE_DIR) + "/content/scenes/hangar.json");
    ASSERT_TRUE(loaded) << loaded.error();
    seconds(0.1f);
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) world.frame(1.0f / 60);
  }
  template <class Fn>
  bool within(float s, Fn done) {
    for (int i = 0; i < static_cast<int>(s * 60) && !done(); ++i) world.frame(1.0f / 60);
    return done();
  }
  template <class T>
  T* named(const std::string& name) {
    for (T* c : world.find_components<T>(true))
      if (c->object().name == name) return c;
    ADD_FAILURE() << "no " << name;
    return nullptr;
  }
  // Whether `camera` rendered in the last frame.
  bool rendered(const host::Camera* camera) {
    for (const auto& p : world.service<host::RenderWorld>().passes())
      if (p.camera.get() == camera) return true;
    return false;
  }
};

// In the order the hangar's story takes them: the entry's sliding door, the
// gantry button and its crane, the hangar door, the power switch sending
// the body along its path and ending it, then the fuel wedge in the reactor.
TEST_F(ShippedHangar, TheHangarSequenceRunsFromTheEntryDoorToTheReactor) {
  auto* entry = named<door>("HangarEntryDoor");
  auto* magnet = named<pulleyminimagnet>("GantryMagnet");
  auto* body = named<ufo_sportsmodel_fly>("UFO_Body");
  auto* hangar = named<HangarDoor>("HangarDoor");
  auto* power = named<HangarWall_PowerSwitch>("PowerSwitch");
  ASSERT_TRUE(entry && magnet && body && hangar && power);

  entry->movedoor();
  ASSERT_TRUE(within(5, [&] { return !entry->ismoving; }));
  EXPECT_TRUE(entry->isOpen());

  named<host::ui::Button>("GantryControl")->press();
  ASSERT_TRUE(within(3, [&] { return magnet->lowertoattach; }));
  EXPECT_TRUE(body->object().active_self());
  ASSERT_TRUE(within(4, [&] { return hangar->opening; }));
  ASSERT_TRUE(within(3, [&] { return hangar->isopen; }));
  ASSERT_TRUE(within(10, [&] { return magnet->idle; }));
  EXPECT_EQ(body->transform().parent(), nullptr);
  EXPECT_EQ(body->transform().position(), Vec3(12, 0.5f, 0));

  power->move();  // locked at start
  seconds(1.5f);
  EXPECT_FALSE(body->shouldfollowpath);
  power->Unlock();
  power->move();
  ASSERT_TRUE(within(1.5f, [&] { return body->shouldfollowpath; }));
  EXPECT_TRUE(body->hoversound->is_playing());
  ASSERT_TRUE(within(8, [&] { return !body->shouldfollowpath; }));
  EXPECT_LT(host::distance(body->transform().position(), Vec3(12, 0.5f, 8)), 3.5f);
  power->move();
  ASSERT_TRUE(within(1.5f, [&] { return body->getFinishCurrentPathState(); }));
  EXPECT_FALSE(body->hoversound->is_playing());
  EXPECT_EQ(named<ObjectiveCompleteTrigger>("PowerObjective1")->fired_count(), 1);
  EXPECT_EQ(named<ObjectiveCompleteTrigger>("PowerObjective2")->fired_count(), 1);

  auto* rig = world.find_component<PlayerMovement>();
  auto* chamber = named<ufo_reactorbase>("ReactorChamber");
  auto* tube = named<ufo_reactor_tuningtube>("ReactorTuningTube");
  rig->hasWedge = true;
  rig->transform().set_position(named<host::Transform>("FuelWedgeSlot")->position());
  ASSERT_TRUE(within(1, [&] { return chamber->chamberclosing; }));
  EXPECT_FALSE(rig->hasWedge);
  ASSERT_TRUE(within(2, [&] { return chamber->chamberclosed; }));
  ASSERT_TRUE(within(1, [&] { return tube->detracting; }));
  ASSERT_TRUE(within(2, [&] { return tube->detracted && tube->idle; }));
  for (const auto& e : world.log().entries())
    if (e.level == host::LogLevel::Error) ADD_FAILURE() << e.text;
}

// The craft's x-ray analysis: the wedge in the reactor arms the x-ray volume,
// which closes the craft (the body hovers) and unlocks the button; the
// finish volume stays disarmed until the button's delayed objective fires,
// and the player stepping in then lands the body (the craft comes back with
// its hatch open) and arms the seat volume and the objective volume.
TEST_F(ShippedHangar, TheXrayFinishVolumeLandsTheCraftOnceTheButtonArmsIt) {
  auto* rig = world.find_component<PlayerMovement>();
  auto* body = named<ufo_sportsmodel_fly>("UFO_Body");
  auto* hatch = named<ufo_top_hatchanim>("UFO_Hatch");
  auto* top = named<ufo_top>("UFO_Top");
  auto* button = named<PhysicalButton>("GantryButton");
  auto* objective = named<ObjectiveCompleteTrigger>("XrayAnalysisObjective");
  auto* finish = named<host::BoxCollider>("XrayAnalysisFinishVolume");
  auto* seat = named<host::BoxCollider>("PilotSeatVolume");
  ASSERT_TRUE(rig && body && hatch && top && button && objective && finish && seat);
  auto* objective_box = objective->get<host::BoxCollider>();
  ASSERT_TRUE(objective_box);
  auto step_into = [&](const std::string& volume) {
    rig->transform().set_position(named<host::Transform>(volume)->position());
  };
  auto step_out = [&] {
    rig->transform().set_position(Vec3(0, 1.931f, -9));
    seconds(0.2f);
  };
  EXPECT_FALSE(finish->enabled());
  EXPECT_FALSE(objective_box->enabled());
  step_into("XrayAnalysisFinishVolume");  // disarmed: nothing lands
  seconds(0.5f);
  EXPECT_FALSE(body->ufo_land || body->finishlanding);
  step_out();

  rig->hasWedge = true;
  step_into("FuelWedgeSlot");
  ASSERT_TRUE(within(1, [&] { return !rig->hasWedge; }));
  step_out();
  seat->set_enabled(false);  // to see the finish volume arm it again
  step_into("XrayAnalysisVolume");
  ASSERT_TRUE(within(3, [&] { return body->object().active_self() && body->ufo_hover; }));
  EXPECT_FALSE(hatch->object().active_self());
  step_out();

  button->movedoor();
  ASSERT_TRUE(within(12, [&] { return finish->enabled(); }));
  EXPECT_EQ(named<ObjectiveCompleteTrigger>("CraneObjective")->fired_count(), 1);
  step_into("XrayAnalysisFinishVolume");
  ASSERT_TRUE(within(0.5f, [&] { return body->finishlanding; }));
  EXPECT_TRUE(body->ufo_land);
  EXPECT_TRUE(seat->enabled());
  EXPECT_TRUE(objective_box->enabled());
  EXPECT_FALSE(finish->enabled());  // acts once
  ASSERT_TRUE(within(3, [&] { return !body->object().active_self(); }));
  EXPECT_FALSE(body->finishlanding);
  EXPECT_TRUE(hatch->object().active_self() && hatch->opening);
  EXPECT_TRUE(within(3, [&] { return top->object().active_self(); }));
  step_out();

  step_into("XrayAnalysisObjective");
  ASSERT_TRUE(within(0.5f, [&] { return !objective_box->enabled(); }));
  EXPECT_EQ(test::errors(world.log()), 0u);
}

// The second craft flies its own path beyond the hangar door: the middle
// nodes hand it on, turning it toward the next, and the end node stops and
// hides it.
TEST_F(ShippedHangar, TheSecondCraftFliesItsPathAndTheEndNodeHidesIt) {
  auto* craft = named<SSP_Craft>("SSP_Craft");
  auto* path = named<navpath_manager>("SSPCraftPath");
  ASSERT_TRUE(craft && path);
  EXPECT_EQ(craft->transform().local_scale(), Vec3(0.5f, 0.5f, 0.5f));
  ASSERT_TRUE(within(5, [&] { return path->getNextNodeInPath() == 1; }));
  const Vec3 to_next = (path->getNodePosition(1) - craft->transform().position()).normalized();
  EXPECT_GT(dot(craft->transform().forward(), to_next), 0.99f);
  ASSERT_TRUE(within(4, [&] { return path->getNextNodeInPath() == 2; }));
  ASSERT_TRUE(within(6, [&] { return !craft->object().active_self(); }));
  EXPECT_FALSE(craft->shouldfollowpath);
  EXPECT_LT(host::distance(craft->transform().position(), path->getNodePosition(2)), 2.7f);
  EXPECT_EQ(test::errors(world.log()), 0u);
}

// Seated, the player's weapons go into the hangar's weapon store (owned
// still, the hands drawn), the switch-weapon button and the ramp hide, the
// viewport mirror and, for the warp, the warp window render their
// reflections; put out onto the exit mark, the weapons, the button and the
// ramp come back.
TEST_F(ShippedHangar, TheSeatStowsTheWeaponsAndSwitchesTheRampAndTheMirrors) {
  auto* rig = world.find_component<PlayerMovement>();
  auto* seat = named<ufo_pilotseat>("UFO_PilotSeat");
  auto* store = named<PlayerWeaponStoreModule>("PlayerWeaponStore");
  auto* ramp = named<ufo_ramp>("UFO_Ramp");
  auto* mirror = named<MirrorCameraScript>("ViewportMirrorCamera");
  auto* warp = named<WarpCameraScript>("WarpWindowCamera");
  host::SceneObject* button = world.find("SwitchWeaponButton");
  ASSERT_TRUE(rig && seat && store && ramp && mirror && warp && button);
  rig->hasPistol = true;
  EXPECT_TRUE(button->active_self());
  EXPECT_TRUE(ramp->meshrenderer->enabled() && ramp->meshcollider->enabled());
  EXPECT_FALSE(mirror->object().active_in_hierarchy());

  rig->transform().set_position(named<host::Transform>("PilotSeatVolume")->position());
  ASSERT_TRUE(within(1, [&] { return seat->sitting; }));
  EXPECT_EQ(rig->active_weapon, -1);
  EXPECT_TRUE(rig->hasM4 && rig->hasPistol);
  EXPECT_TRUE(store->hasM4 && store->hasPistol);
  EXPECT_EQ(store->activeweaptorestore, 2);
  EXPECT_FALSE(button->active_self());
  EXPECT_FALSE(ramp->meshrenderer->enabled());
  EXPECT_FALSE(ramp->meshcollider->enabled());

  seconds(0.1f);
  ASSERT_TRUE(mirror->reflectionTexture);
  EXPECT_EQ(mirror->mirrorMaterial->main_texture(), mirror->reflectionTexture);
  EXPECT_TRUE(rendered(mirror->cameraObject.get()));
  ASSERT_TRUE(warp->object().active_in_hierarchy());  // the warp request stands in the scene
  EXPECT_TRUE(rendered(warp->cameraObject.get()));

  seat->PlayerExitCraft(named<host::Transform>("CraftExitMark"));
  seconds(0.1f);
  EXPECT_EQ(rig->active_weapon, 2);
  EXPECT_TRUE(button->active_self());
  EXPECT_TRUE(ramp->meshrenderer->enabled() && ramp->meshcollider->enabled());
  EXPECT_FALSE(mirror->object().active_in_hierarchy());
  EXPECT_EQ(test::errors(world.log()), 0u);
}

// The rig's switch-weapon button draws the next weapon owned and labels
// itself with the one after; the volume around the craft's exit mark brings
// a hidden move button back.
TEST_F(ShippedHangar, TheSwitchButtonAndTheExitMarksMoveButtonVolume) {
  auto* rig = world.find_component<PlayerMovement>();
  auto* nav = world.find_component<NavButton>();
  host::SceneObject* forward = world.find("ForwardButton");
  ASSERT_TRUE(rig && nav && forward);
  rig->hasCsk = false;  // owned: the pistol and the rifle in hand
  rig->hasPistol = true;
  auto* button = named<host::ui::Button>("SwitchWeaponButton");
  auto* label = named<host::ui::Text>("SwitchWeaponText");
  button->press();
  EXPECT_EQ(rig->active_weapon, 1);
  EXPECT_EQ(label->text, rig->getWeapIconFromSlotNumber(2));
  button->press();
  EXPECT_EQ(rig->active_weapon, 2);
  EXPECT_EQ(label->text, rig->getWeapIconFromSlotNumber(1));

  nav->setDisabledOverride();
  seconds(0.1f);
  EXPECT_FALSE(forward->active_self());
  rig->transform().set_position(named<host::Transform>("CraftExitMark")->position());
  EXPECT_TRUE(within(0.5f, [&] { return forward->active_self(); }));
}

// The warp's exit carries the weapon store's stash, under the store's name,
// into the arrival.
TEST(ShippedHangarExit, TheWarpExitCarriesTheWeaponStoresStash) {
  test::ShippedLevel s;
  ASSERT_TRUE(s.load("hangar"));
  s.world.run_frames(3, 1.0f / 60);
  auto* rig = s.find<PlayerMovement>();
  ASSERT_TRUE(rig);
  rig->hasPistol = true;
  const int rifle_clip = rig->weaponmanager->gun(2)->GetClipAmmoAmount();
  host::SceneObject* seat_volume = s.world.find("PilotSeatVolume");
  ASSERT_TRUE(seat_volume);
  rig->transform().set_position(seat_volume->transform().position());
  for (int i = 0; i < 60 * 15 && s.scenes->active_scene_name() != "arrival"; ++i) s.world.run_frames(1, 1.0f / 60);
  ASSERT_EQ(s.scenes->active_scene_name(), "arrival");
  const game::GameSettings& g = *s.find<Settings>()->_settings;
  EXPECT_EQ(g.playerweaponstoremodulename, "PlayerWeaponStore");
  EXPECT_TRUE(g.restoreplayerweaponstoremodule);
  EXPECT_TRUE(g.PWSM_hasM4);
  EXPECT_TRUE(g.PWSM_hasPistol);
  EXPECT_EQ(g.PWSM_M4_ammo_clip, rifle_clip);
  EXPECT_EQ(g.PWSM_activeweap, 2);
}

}  // namespace
