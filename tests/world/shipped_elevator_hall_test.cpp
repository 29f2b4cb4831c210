// The shipped elevator hall played with its input script to its exit: once
// the guard has ridden up and stepped out, the car return volume on its way
// sends the open car back down to the lower stop.
#include <gtest/gtest.h>

#include <string>

#include "game_flow/trigger_proximity.h"
#include "host/vr/input_script.h"
#include "tests/game_flow/shipped_level.h"
#include "tests/log_count.h"
#include "world/elevator.h"

namespace {

TEST(ShippedElevatorHall, TheGuardSteppingOutAtTheTopSendsTheCarBackDown) {
  test::ShippedLevel level;
  host::World& world = level.world;
  auto loaded = level.scenes->load_file_now(std::string(PROJECT_SOURCE_DIR) + "/content/scenes/elevator_hall.json");
  ASSERT_TRUE(loaded) << loaded.error();
  auto script = host::load_input_script(std::string(PROJECT_SOURCE_DIR) + "/content/input/elevator_hall_run.json");
  ASSERT_TRUE(script) << script.error;
  world.service<host::InputScriptPlayer>().play(*script.script);

  auto* call = world.find_component<game::trigger_proximity>();
  auto* car = world.find_component<game::elevator>();
  ASSERT_TRUE(call && car);
  bool open_at_the_top_when_sent = false, sent = false;
  float last_height = 0, top_height = 0;
  for (int i = 0; i < 32 * 60 && level.scenes->active_scene_name() == "elevator_hall"; ++i) {
    const bool was_open = car->isOpen();
    world.frame(1.0f / 60);
    if (level.scenes->active_scene_name() != "elevator_hall") break;
    if (call->callelevator && !sent) {
      sent = true;
      open_at_the_top_when_sent = was_open;
      top_height = car->transform().position().y;
    }
    last_height = car->transform().position().y;
  }
  EXPECT_EQ(level.scenes->active_scene_name(), "arrival");
  ASSERT_TRUE(sent);
  EXPECT_TRUE(open_at_the_top_when_sent);
  EXPECT_NEAR(top_height, 6, 0.05f);
  EXPECT_LT(last_height, top_height - 0.2f);  // on its way down when the exit loads the arrival
  EXPECT_EQ(test::errors(world.log()), 0u);
}

}  // namespace
