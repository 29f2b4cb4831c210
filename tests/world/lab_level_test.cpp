// The shipped lab played with its input script up to the walk to the exit:
// what the player sees after shooting the lamp, the barrel by the guard and
// the gas canister, and turning the sink's knob. Then the lab as the chain
// plays it, with its own script: the blade and the wedge on the walk west,
// the blade's swing at the shelf crate, and the story exit onward.
#include <gtest/gtest.h>

#include <string>

#include "characters/enemy_npc.h"
#include "game_flow/game_settings.h"
#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "game_flow/scene_load_trigger.h"
#include "game_flow/settings.h"
#include "host/app/scene_manager.h"
#include "host/data/asset_store.h"
#include "host/render/effects.h"
#include "host/scene/world.h"
#include "host/vr/head.h"
#include "host/vr/input_script.h"
#include "tests/game_flow/shipped_level.h"
#include "tests/log_count.h"
#include "weapons/hitscan_gun.h"
#include "weapons/weapon_manager.h"
#include "world/lab_sink.h"
#include "world/physics_light_model.h"

namespace {
using namespace game;

TEST(ShippedLab, ShotsBringTheLampDownBlowUpTheBarrelAndTheCanisterAndTheSinkRuns) {
  host::World world;
  host::AssetStore store{std::string(PROJECT_SOURCE_DIR) + "/content"};
  host::vr::enable(world);
  auto& scenes = world.service<host::SceneManager>();
  scenes.set_store(store);
  auto loaded = scenes.load_file_now(std::string(PROJECT_SOURCE_DIR) + "/content/scenes/lab.json");
  ASSERT_TRUE(loaded) << loaded.error();
  auto script = host::load_input_script(std::string(PROJECT_SOURCE_DIR) + "/content/input/lab_run.json");
  ASSERT_TRUE(script) << script.error;
  world.service<host::InputScriptPlayer>().play(*script.script);

  auto* lamp = world.find_component<PhysicsLightModel>();
  auto* guard = world.find_component<enemy_npc>();
  auto* sink = world.find_component<lab_sink>();
  ASSERT_TRUE(lamp && guard && sink);
  const float lamp_height = lamp->transform().position().y;
  for (int i = 0; i < 4 * 60; ++i) world.frame(1.0f / 60);  // to the turn toward the exit

  EXPECT_FALSE(lamp->isAlive());
  EXPECT_FALSE(lamp->lightsource->enabled());
  EXPECT_LT(lamp->transform().position().y, lamp_height - 3);  // down on the floor
  EXPECT_LE(guard->npc_currentHealth, 0);
  for (const char* gone : {"Explosive Barrel", "Gas Canister", "Crate 1", "Crate 2"})
    EXPECT_EQ(world.find(gone), nullptr) << gone;
  int debris = 0;
  world.visit([&](host::SceneObject& o) { debris += o.name == "crate_debris(Clone)"; });
  EXPECT_EQ(debris, 3);  // one from the canister, one from each crate
  EXPECT_TRUE(sink->ison);
  EXPECT_TRUE(sink->waterstream->is_playing());
  EXPECT_EQ(world.find_component<player_health>()->currentHealth, 100);
  EXPECT_EQ(test::errors(world.log()), 0u);
}

// Steps the world at the runner's 60 frames a second up to `seconds` of play.
void play_to(host::World& world, float& played, float seconds) {
  for (; played < seconds; played += 1.0f / 60) world.frame(1.0f / 60);
}

int debris_in(host::World& world) {
  int debris = 0;
  world.visit([&](host::SceneObject& o) { debris += o.name == "crate_debris(Clone)"; });
  return debris;
}

TEST(ShippedLab, TheChainCopyTakesTheBladeSwingsItAtTheShelfCrateAndLeavesWithTheLampList) {
  test::ShippedLevel level;
  ASSERT_TRUE(level.load("chain_lab"));
  host::World& world = level.world;
  auto script = host::load_input_script(std::string(PROJECT_SOURCE_DIR) + "/content/input/chain_lab_run.json");
  ASSERT_TRUE(script) << script.error;
  world.service<host::InputScriptPlayer>().play(*script.script);
  auto* rig = world.find_component<PlayerMovement>();
  auto* exit = world.find("ExitToMirrorHall")->get<SceneLoadTrigger>();
  ASSERT_TRUE(rig && exit);
  EXPECT_FALSE(rig->hasCsk);  // the rig starts without the blade: its pickup draws it

  float played = 0;
  play_to(world, played, 5.0f);  // walking west, past the blade
  EXPECT_TRUE(rig->hasCsk);
  EXPECT_EQ(rig->active_weapon, 0);
  EXPECT_EQ(world.find("CSKPickup"), nullptr);
  ASSERT_NE(world.find("Crate 3"), nullptr);
  EXPECT_EQ(debris_in(world), 3);
  HitScanGun& rifle = *rig->weaponmanager->M4;
  const int rifle_clip = rifle.GetClipAmmoAmount();

  play_to(world, played, 6.8f);  // stopped by the shelf, one swing of the blade
  EXPECT_EQ(world.find("Crate 3"), nullptr);
  EXPECT_EQ(debris_in(world), 4);
  EXPECT_EQ(rifle.GetClipAmmoAmount(), rifle_clip);  // the blade broke it, not a shot

  play_to(world, played, 7.9f);  // on over the wedge, facing the exit panel
  EXPECT_TRUE(rig->hasWedge);
  EXPECT_EQ(rig->active_weapon, 6);
  EXPECT_FALSE(exit->level_requested());

  // The panel's click fires the exit; the lab's objects go with the lab, the
  // record the exit wrote stays.
  play_to(world, played, 8.2f);
  EXPECT_EQ(level.scenes->active_scene_name(), "loading");
  const GameSettings& record = *Settings::s;
  EXPECT_EQ(record.Objectivetemp1, "Clear the lab");
  EXPECT_TRUE(record.Obj1Complete);
  EXPECT_FALSE(record.restoreplayertransform);  // the next level starts the player at its own start
  ASSERT_EQ(record.physlightnames, std::vector<std::string>{"Ceiling Lamp"});
  EXPECT_FALSE(record.physlightsalive[0]);
  ASSERT_EQ(record.enemynpcnames, std::vector<std::string>{"Guard"});
  EXPECT_LE(record.npcshealth[0], 0);

  play_to(world, played, 9.5f);
  EXPECT_EQ(level.scenes->active_scene_name(), "chain_mirror_hall");
  EXPECT_EQ(test::errors(world.log()), 0u);
}

}  // namespace
