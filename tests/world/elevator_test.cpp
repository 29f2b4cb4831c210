/*
 * Runs a car between two stops 2 units apart and checks what a call does to its position, sounds
 * and stop doors. The fixture fills three door arrays, index 0 for the closed stop and index 1 for
 * the open one, and steps once before a test begins. A call starts a journey, steps carry it until
 * ismoving drops, and the arrival effects are read after that. The last test uses its own world to
 * check the errors logged for incomplete doors.
 */
#include <gtest/gtest.h>

#include "tests/world/scene_fixture.h"
#include "world/door.h"
#include "world/elevator.h"

namespace {
using namespace game;
using host::Vec3;

struct ElevatorTest : scene_fixture::SceneFixture {
  elevator* car = nullptr;
  // Stop doors: [array][index].
  door* doors[3][2] = {};

  void SetUp() override {
    car = make_elevator("Car", {0, 0, 0}, {0, 2, 0}, 0.5f);  // 4 s a journey
    std::vector<host::Ref<door>>* arrays[] = {&car->innerdoorleft, &car->innerdoorright, &car->outerdoor};
    for (int a = 0; a < 3; ++a)
      for (int i = 0; i < 2; ++i) {
        // Gives each door its own z: array 1 at stop 1 stands at 10 + 3 + 10 = 23, and no two
        // doors share a value.
        float z = 10.0f + a * 3 + i * 10;
        doors[a][i] = make_door("Stop door " + std::to_string(a) + std::to_string(i), {0, 0, z}, {1, 0, z}, 50);
        arrays[a]->emplace_back(doors[a][i]);
      }
    step();
  }
};

TEST_F(ElevatorTest, OpenElevatorTravelsToTheOpenStopWithItsSoundsAndOpensThatStopsDoors) {
  settle_open(doors[1][1]);  // already open: stays open at arrival
  car->OpenElevator();
  EXPECT_FALSE(car->elevatorcollider->enabled());
  EXPECT_TRUE(car->elevatorstart->is_playing());
  EXPECT_TRUE(car->elevatormove->is_delayed());

  // The checks at 2.4 s and 2.6 s bracket the delay of the travel sound, well within the 4 s
  // journey.
  world.run_seconds(2.4f, world.time().fixed_delta);
  EXPECT_TRUE(car->elevatormove->is_delayed());
  EXPECT_TRUE(car->isClosed());  // travelling, still the state it left
  world.run_seconds(0.2f, world.time().fixed_delta);
  EXPECT_FALSE(car->elevatormove->is_delayed());
  EXPECT_TRUE(car->elevatormove->is_playing());

  step_until([&] { return !car->ismoving; });
  EXPECT_EQ(car->transform().position(), Vec3(0, 2, 0));
  EXPECT_TRUE(car->isOpen());
  EXPECT_TRUE(car->elevatorcollider->enabled());
  EXPECT_FALSE(car->elevatormove->is_playing());
  EXPECT_TRUE(car->elevatorstop->is_playing());
  EXPECT_EQ(car->elevatorendPos, Vec3(0, 0, 0));
  step(2);
  for (int a = 0; a < 3; ++a) {
    EXPECT_TRUE(doors[a][1]->isOpen());  // the open one was not toggled shut
    EXPECT_FALSE(doors[a][1]->ismoving);
    EXPECT_TRUE(doors[a][0]->isClosed());
    EXPECT_FALSE(doors[a][0]->ismoving);
  }
}

TEST_F(ElevatorTest, CallsThatFindTheCarAtTheirStopSendItToTheOtherSilently) {
  car->CloseElevator();  // on a closed car: off to the open stop
  EXPECT_FALSE(car->elevatorstart->is_playing());
  EXPECT_FALSE(car->elevatormove->is_delayed());
  step_until([&] { return !car->ismoving; });
  EXPECT_TRUE(car->isOpen());
  EXPECT_EQ(car->transform().position(), Vec3(0, 2, 0));

  for (int a = 0; a < 3; ++a) doors[a][0]->movedoor();  // open the lower stop's doors
  // Waiting on one door is enough, as the three start together with equal travel and speed.
  step_until([&] { return !doors[2][0]->ismoving; });
  car->elevatorstop->stop();
  car->OpenElevator();  // on an open car: back to the closed stop
  EXPECT_FALSE(car->elevatorcollider->enabled());
  EXPECT_FALSE(car->elevatorstart->is_playing());
  step_until([&] { return !car->ismoving; });
  EXPECT_TRUE(car->isClosed());
  EXPECT_EQ(car->transform().position(), Vec3(0, 0, 0));
  for (int a = 0; a < 3; ++a) EXPECT_FALSE(doors[a][0]->ismoving);  // open ones left alone
}

TEST_F(ElevatorTest, AShortJourneyIsSilentApartFromItsStartAndStop) {
  // The 2 units now take less time than the travel sound's delay, which the first test puts above
  // 2.4 s.
  car->speed = 2;  // 1 s
  car->moveelevator();
  EXPECT_TRUE(car->elevatorstart->is_playing());
  bool travel_sound = false;
  step_until([&] {
    // A source waiting out its delay may already report is_playing, so only an undelayed one
    // counts; |= remembers a sound heard at any check.
    travel_sound |= car->elevatormove->is_playing() && !car->elevatormove->is_delayed();
    return !car->ismoving;
  });
  EXPECT_TRUE(car->isOpen());
  EXPECT_FALSE(travel_sound);
  EXPECT_FALSE(car->elevatormove->is_playing());  // the wait is cancelled at arrival
  EXPECT_TRUE(car->elevatorstop->is_playing());
}

TEST(ElevatorScene, MissingStopDoorsAreReported) {
  host::World world;
  world.service<host::Physics>();
  auto& o = world.create_object("Car");
  // One empty slot: the count in the first message is of slots, and entry 0, the closed stop's,
  // has no door.
  o.add<elevator>()->outerdoor.emplace_back();
  world.frame(0.02f);
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "outerdoor holds 1 of its 2 stop doors"));
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "no closed stop"));
}

}  // namespace
