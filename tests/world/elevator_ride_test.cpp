// The elevator's volumes stepped by the world: the car called by the player
// at either stop, the auto-return, and a guard riding from one stop to the
// other.
#include <gtest/gtest.h>

#include "characters/enemy_npc.h"
#include "host/nav/nav_agent.h"
#include "tests/world/scene_fixture.h"
#include "world/door.h"
#include "world/doortrigger.h"
#include "world/elevator.h"
#include "world/elevator_trigger.h"

namespace {
using namespace game;
using host::Vec3;
using scene_fixture::kAway;

constexpr float kHigh = 4;  // the open stop's height

struct ElevatorRideTest : scene_fixture::SceneFixture {
  elevator* car = nullptr;
  elevator_trigger* car_volume = nullptr;  // rides in the car
  door* doors[3][2] = {};                  // [inner left, inner right, outer][stop]
  doortrigger* door_volumes[2] = {};       // of the outer doors

  void SetUp() override {
    car = make_elevator("Car", {0, 0, 0}, {0, kHigh, 0}, 2);
    host::SceneObject& cv = volume("Car volume", {0, 0, 0}, {2, 2, 2});
    cv.transform().set_parent(&car->transform(), true);
    cv.transform().set_local_position({0, 0, 0});
    car_volume = cv.add<elevator_trigger>();
    car_volume->elevatorscript.reset(car);
    car_volume->ontriggerenter = car_volume->ontriggerexit = true;
    car_volume->ontriggerstay = false;
    std::vector<host::Ref<door>>* arrays[] = {&car->innerdoorleft, &car->innerdoorright, &car->outerdoor};
    for (int a = 0; a < 3; ++a)
      for (int i = 0; i < 2; ++i) {
        const float y = i * kHigh, x = 1.5f + a * 0.2f;
        doors[a][i] = make_door("Stop door " + std::to_string(a) + std::to_string(i), {x, y, 0}, {x, y + 2, 0}, 50);
        arrays[a]->emplace_back(doors[a][i]);
      }
    for (int i = 0; i < 2; ++i) {
      host::SceneObject& v = volume("Stop volume " + std::to_string(i), {3, i * kHigh, 0}, {2, 2, 2});
      auto* dt = v.add<doortrigger>();
      dt->doorscript.reset(doors[2][i]);
      dt->ispartofelevator = true;
      dt->Elevator.reset(&car->object());
      dt->Elevatorcartrigger.reset(&cv);
      dt->elevatorscript.reset(car);
      doors[2][i]->doortrigger.reset(&v);
      door_volumes[i] = dt;
    }
    step();
  }

  // Which stop doors are open or opening.
  std::vector<bool> opened(int stop) const {
    std::vector<bool> out;
    for (int a = 0; a < 3; ++a) out.push_back(doors[a][stop]->isOpen() || doors[a][stop]->ismoving);
    return out;
  }
  void arrive() {
    step_until([&] { return !car->ismoving; });
    step();
  }
};

const std::vector<bool> kAll{true, true, true}, kNone{false, false, false};

TEST_F(ElevatorRideTest, CalledFromEitherStopTheCarArrivesAndOpensOnlyThatStopsDoors) {
  host::SceneObject& player = mover("Player", "Player");
  // At the closed stop the player steps in: the car leaves for the open stop.
  move(player, {0, 0, 0});
  step();
  EXPECT_TRUE(car->ismoving);
  EXPECT_TRUE(car->triggeredbyelevatortrigger);
  while (car->ismoving) {
    step();
    move(player, car->transform().position());
  }
  step();
  EXPECT_TRUE(car->isOpen());
  EXPECT_EQ(opened(1), kAll);
  EXPECT_EQ(opened(0), kNone);
  for (int a = 0; a < 3; ++a) step_until([&] { return !doors[a][1]->ismoving; });
  for (int a = 0; a < 3; ++a) doors[a][1]->movedoor();  // their own volumes close them
  for (int a = 0; a < 3; ++a) step_until([&] { return !doors[a][1]->ismoving; });

  // At the open stop the player steps out: the car goes back to the other.
  move(player, kAway);
  step();
  EXPECT_TRUE(car->ismoving);
  EXPECT_FALSE(car->triggeredbyelevatortrigger);
  arrive();
  EXPECT_TRUE(car->isClosed());
  EXPECT_EQ(opened(0), kAll);
  EXPECT_EQ(opened(1), kNone);
}

TEST_F(ElevatorRideTest, LeftWhileLeavingTheClosedStopTheCarComesBackAfterItsTime) {
  car_volume->timetoclose = 1;
  host::SceneObject& player = mover("Player", "Player");
  move(player, {0, 0, 0});
  step();
  move(player, kAway);  // steps out as the car departs
  step();
  EXPECT_TRUE(car_volume->closeelevatortimer);
  EXPECT_TRUE(world.log().contains(host::LogLevel::Info, "closeelevatortimer True"));
  arrive();  // 2 s up: the timer ran on the way but counts only at the open stop
  ASSERT_TRUE(car->isOpen());
  world.run_seconds(0.8f, world.time().fixed_delta);
  EXPECT_FALSE(car->ismoving);
  world.run_seconds(0.3f, world.time().fixed_delta);
  EXPECT_TRUE(car->ismoving);
  arrive();
  EXPECT_TRUE(car->isClosed());
}

// Who calls the car by stepping into its volume at the closed stop.
struct Caller {
  const char* what;
  const char* tag;
  bool actor, nav_path, path_may_call, calls;
};
void PrintTo(const Caller& c, std::ostream* os) { *os << c.what; }
struct CallerTest : ElevatorRideTest, ::testing::WithParamInterface<Caller> {};

TEST_P(CallerTest, SteppingInAtTheClosedStopCallsTheCarOnlyForThePlayerAndGuards) {
  const Caller& c = GetParam();
  car_volume->npcwithnavpathcantrigger = c.path_may_call;
  host::SceneObject& visitor = mover("Visitor", c.tag);
  if (c.actor) visitor.add<enemy_npc>()->setHasNavPath(c.nav_path);
  step();
  move(visitor, {0, 0, 0});
  step();
  EXPECT_TRUE(car_volume->playerornpcinsidetrigger);
  EXPECT_EQ(car->ismoving, c.calls);
  EXPECT_EQ(car->triggeredbyelevatortrigger, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Callers, CallerTest,
    ::testing::Values(Caller{"player", "Player", false, false, true, true},
                      Caller{"guard", "npc_enemy", true, false, false, true},
                      Caller{"guard_on_a_path", "npc_enemy", true, true, true, true},
                      Caller{"guard_on_a_path_where_paths_may_not", "npc_enemy", true, true, false, false},
                      Caller{"scientist", "npc_scientist", true, false, true, false},
                      Caller{"body_part", "npc_head", false, false, true, false}),
    [](const auto& info) { return std::string(info.param.what); });

// The ride from the closed stop (the up role) and from the open stop (the
// down role).
struct GuardRideTest : ElevatorRideTest, ::testing::WithParamInterface<int> {};

TEST_P(GuardRideTest, AGuardWaitingAtAStopRidesTheCarToTheOtherAndLeavesThere) {
  car_volume->ontriggerenter = false;  // NPCs ride by waiting, not by stepping in
  const int from = GetParam();
  {
    if (from == 1)
      settle_open(car);  // at the open stop, its doors opened
    else
      for (int a = 0; a < 3; ++a) settle_open(doors[a][0]);  // the guard came in through them
    const int to = 1 - from;
    const float floor_y = from * kHigh + 0.75f;  // standing on the car's box
    host::SceneObject& stand = volume("Ride volume", {0, floor_y, 0}, {1, 1, 1});
    auto* ride = stand.add<elevator_trigger>();
    ride->elevatorscript.reset(car);
    (from == 0 ? ride->isuptrigger : ride->isdowntrigger) = true;
    ride->waittime = 1;
    host::SceneObject& g = mover("Guard", "npc_enemy");
    g.get<host::Rigidbody>()->use_gravity = true;
    auto* agent = g.add<host::NavAgent>();
    auto* npc = g.add<enemy_npc>();
    step();
    ASSERT_EQ(opened(from), kAll);

    move(g, {0, floor_y, 0});
    const int waited = step_until([&] { return !npc->npcRigidBody->is_kinematic; });
    EXPECT_NEAR(waited * world.time().fixed_delta, ride->waittime, 0.05f);
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(car_volume->enabled()) << "the car's own volume keeps out of the ride";
    EXPECT_EQ(ride->npcscript.get(), npc);
    for (int a = 0; a < 3; ++a) EXPECT_TRUE(doors[a][from]->ismoving && doors[a][from]->isOpen());
    EXPECT_TRUE(doors[2][from]->moveelevatoronclose);
    // Up, the car leaves once the outer door has closed behind the guard;
    // down, it leaves at once.
    EXPECT_EQ(car->ismoving, from == 1);
    step_until([&] { return car->ismoving; });
    step_until([&] { return !doors[2][from]->ismoving; });
    EXPECT_EQ(opened(from), kNone);
    EXPECT_FALSE(doors[2][from]->moveelevatoronclose);

    arrive();
    EXPECT_EQ(car->isOpen(), to == 1);
    EXPECT_EQ(opened(to), kAll);
    step(50);  // thrown up a little by the stop, it lands on the car again
    EXPECT_NEAR(g.transform().position().y, to * kHigh + 0.75f, 0.05f) << "carried by the car";

    // It walks out through the stop's door volume, which takes the car for
    // the door's elevator request.
    door_volumes[to]->elevatorscript.reset();
    npc->EnableKinematic();
    move(g, {3, to * kHigh, 0});
    step();
    move(g, kAway);
    step();
    EXPECT_EQ(door_volumes[to]->elevatorscript.get(), car);
    EXPECT_TRUE(door_volumes[to]->disableboxcollideronenter);
  }
}

INSTANTIATE_TEST_SUITE_P(BothRoles, GuardRideTest, ::testing::Values(0, 1));

TEST_F(ElevatorRideTest, SomeoneBoardingWhileTheCarTravelsIsHandedBackByTheStopDoorVolume) {
  car_volume->ontriggerenter = false;
  host::SceneObject& player = mover("Player", "Player");
  auto* car_box = car_volume->get<host::BoxCollider>();
  car->moveelevator();
  step();
  move(player, car->transform().position());
  step();
  EXPECT_TRUE(car_volume->wasmoving);
  EXPECT_FALSE(car->triggeredbyelevatortrigger) << "with entering off, boarding calls nothing";
  arrive();
  car_box->set_enabled(false);  // as a story step may leave it
  move(player, {3, kHigh, 0});  // out through the open stop's door volume
  step();
  move(player, kAway);
  step();
  EXPECT_FALSE(car_volume->wasmoving);
  EXPECT_TRUE(car_box->enabled());
}

}  // namespace
