// The shipped lab played with its input script up to the walk to the exit:
// what the player sees after shooting the lamp, the barrel by the guard and
// the gas canister, and turning the sink's knob.
#include <gtest/gtest.h>

#include <string>

#include "characters/enemy_npc.h"
#include "game_flow/player_health.h"
#include "host/app/scene_manager.h"
#include "host/data/asset_store.h"
#include "host/render/effects.h"
#include "host/scene/world.h"
#include "host/vr/head.h"
#include "host/vr/input_script.h"
#include "tests/log_count.h"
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

}  // namespace
