/*
 * Drives trigger volumes in a small world and checks how they switch game objects on and off. A
 * switchboard that the player enters writes its settings into the rooms it lists, and a room hands
 * its own setting to the objects that stay inside it. Effects arrive over successive steps, so the
 * tests move an object, step the world, and only then look at the flags.
 */
#include <gtest/gtest.h>

#include "game_flow/game_object_base_class.h"
#include "game_flow/room_trigger.h"
#include "tests/world/scene_fixture.h"

namespace {
using namespace game;
using scene_fixture::kAway;

// The room sits at the origin and the switchboard 20 units along z, so nobody stands in both. The
// fixture is built anew for each test, so a changed switch does not carry over.
struct RoomTest : scene_fixture::SceneFixture {
  RoomTrigger* room = nullptr;
  GameObjectsRoomTrigger* board = nullptr;
  host::SceneObject* player = nullptr;

  void SetUp() override {
    room = volume("Room", {0, 0, 0}, {10, 4, 10}).add<RoomTrigger>();
    room->ontriggerstay = true;
    room->EnableGameObjectsWithin = true;
    board = volume("Switchboard", {0, 0, 20}).add<GameObjectsRoomTrigger>();
    board->ontriggerenter = true;
    board->LevelRoomTriggers = {room};
    // Matched to LevelRoomTriggers by index: the player entering sets the room's
    // EnableGameObjectsWithin to false.
    board->enableroomobjectstrigger = {false};
    player = &mover("Player", "Player");
  }
  GameObjectBaseClass* dweller(const std::string& name, const std::string& tag, host::Vec3 at) {
    return mover(name, tag, at).add<GameObjectBaseClass>();
  }
};

TEST_F(RoomTest, AnObjectInARoomFollowsTheRoomsSettingAtTheNextStep) {
  GameObjectBaseClass* guard = dweller("Guard", "npc_enemy", {1, 0, 1});
  EXPECT_FALSE(guard->getActiveAndOnState());  // off until a room wakes it
  // Two steps are needed because the room acts on staying, not on entering.
  step();  // enters
  step();  // stays
  EXPECT_TRUE(guard->getActiveAndOnState());

  move(*player, {0, 0, 20});  // the switchboard puts the room to sleep
  step();
  EXPECT_FALSE(room->EnableGameObjectsWithin);
  // The first step changed the room's flag; the guard is checked after one more, so the order of
  // callbacks within a step does not matter.
  step();
  EXPECT_FALSE(guard->getActiveAndOnState());

  // Leaving keeps the last value.
  room->EnableGameObjectsWithin = true;
  step();
  ASSERT_TRUE(guard->getActiveAndOnState());
  move(guard->object(), kAway);
  room->EnableGameObjectsWithin = false;
  step(2);
  EXPECT_TRUE(guard->getActiveAndOnState());
}

TEST_F(RoomTest, StateUnchangeableKeepsItsFlagInEveryRoom) {
  GameObjectBaseClass* off = dweller("Off", "Untagged", {1, 0, 1});
  GameObjectBaseClass* on = dweller("On", "Untagged", {-1, 0, 1});
  // One starts off in an enabling room and the other on in a room that later disables, which
  // covers both directions.
  off->StateUnchangeable = on->StateUnchangeable = true;
  on->setActiveAndOnState(true);
  step(3);
  EXPECT_FALSE(off->getActiveAndOnState());
  room->EnableGameObjectsWithin = false;
  step(2);
  EXPECT_TRUE(on->getActiveAndOnState());
}

TEST_F(RoomTest, ARoomWithoutItsStaySwitchChangesNothing) {
  room->ontriggerstay = false;
  // Enter and exit are switched on so that both get a chance to act while the guard comes and
  // goes.
  room->ontriggerenter = room->ontriggerexit = true;
  GameObjectBaseClass* guard = dweller("Guard", "npc_enemy", {1, 0, 1});
  step(3);
  move(guard->object(), kAway);
  step();
  EXPECT_FALSE(guard->getActiveAndOnState());
}

TEST_F(RoomTest, OnlyTheCollidersOwnObjectIsLookedAt) {
  host::SceneObject& root = mover("Body", "npc_enemy", {1, 0, 1});
  auto* base = root.add<GameObjectBaseClass>();
  host::SceneObject& arm = world.create_object("Arm", root.transform());
  arm.tag = "npc_leftarm";
  arm.add<host::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
  root.get<host::BoxCollider>()->set_enabled(false);  // only the arm's collider is in the room
  step(3);
  EXPECT_FALSE(base->getActiveAndOnState());
}

TEST_F(RoomTest, ASwitchboardAnswersOnlyThePlayer) {
  host::SceneObject& guard = mover("Guard", "npc_enemy");
  step();
  move(guard, {0, 0, 20});
  step(2);
  EXPECT_TRUE(room->EnableGameObjectsWithin);
  move(*player, {0, 0, 20});
  step();
  EXPECT_FALSE(room->EnableGameObjectsWithin);
}

TEST_F(RoomTest, ARoomWithoutASettingEntryIsReportedAndKeepsItsSetting) {
  auto* room2 = volume("Room 2", {0, 0, 40}).add<RoomTrigger>();
  room2->EnableGameObjectsWithin = true;
  // Three rooms against one setting: the first has its entry, the second has none, and the third
  // is an unset reference.
  board->LevelRoomTriggers = {room, room2, host::Ref<RoomTrigger>()};
  step();
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "enableroomobjectstrigger has 1 entries for the 3"));
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "entry 2 of LevelRoomTriggers is unset"));
  move(*player, {0, 0, 20});
  step();
  EXPECT_FALSE(room->EnableGameObjectsWithin);
  EXPECT_TRUE(room2->EnableGameObjectsWithin);
}

}  // namespace
