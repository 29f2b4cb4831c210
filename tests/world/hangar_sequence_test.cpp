#include <gtest/gtest.h>

#include <string>

#include "game_flow/objective_complete_trigger.h"
#include "game_flow/player_movement.h"
#include "host/app/scene_manager.h"
#include "host/data/asset_store.h"
#include "host/scene/world.h"
#include "host/ui/controls.h"
#include "host/vr/head.h"
#include "tests/log_count.h"
#include "world/door.h"
#include "world/hangar_door.h"
#include "world/hangarwall_powerswitch.h"
#include "world/pulleyminimagnet.h"
#include "world/ufo_reactor_tuningtube.h"
#include "world/ufo_reactorbase.h"
#include "world/ufo_sportsmodel_fly.h"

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

}  // namespace
