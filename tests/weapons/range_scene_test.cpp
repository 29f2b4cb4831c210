#include <gtest/gtest.h>

#include "game_flow/player_movement.h"
#include "game_flow/settings.h"
#include "host/data/scene_file.h"
#include "host/vr/head.h"
#include "game_flow/player_health.h"
#include "weapons/hitscan_gun.h"
#include "weapons/weapon_manager.h"

namespace {

// The range scene of the content folder: the player as scenes carry it, the
// rifle drawn by default, a guard down range.
TEST(RangeScene, LoadsAndAShotGoesAllTheWayThrough) {
  game::Settings::reset_statics();
  host::AssetStore store(std::string(PROJECT_SOURCE_DIR) + "/content");
  host::World world;
  host::vr::enable(world);
  auto scene = host::load_scene_file(world, "scenes/PlayerMovement_range.json", store);
  ASSERT_TRUE(scene) << scene.error();
  // The record is authored data; until it loads from a data file the test
  // hands the settings object one before the scene starts.
  auto* settings = world.find_component<game::Settings>();
  ASSERT_TRUE(settings);
  settings->_settings = std::make_shared<game::GameSettings>();
  world.run_frames(2, 0.02f);

  auto* rig = world.find_component<game::PlayerMovement>();
  auto* rifle = world.find_component<game::v_ar15>();
  auto* manager = world.find_component<game::weapon_manager>();
  ASSERT_TRUE(rig && rifle && manager);
  EXPECT_EQ(rig->active_weapon, 2);
  EXPECT_TRUE(rifle->object().active_self());
  EXPECT_EQ(rig->PlayerHealthScript.get(), world.find_component<game::player_health>());

  manager->call("FireWeapon");
  EXPECT_EQ(rifle->getColliderToDamage(), "Guard");
  EXPECT_EQ(rifle->getColliderTagToDamage(), "npc_head");
  world.run_frames(10, 0.02f);
  EXPECT_EQ(rifle->GetClipAmmoAmount(), 29);
  EXPECT_FALSE(rifle->fireweapon);
  game::Settings::reset_statics();
}

}  // namespace
