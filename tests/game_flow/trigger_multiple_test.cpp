/*
 * Drives trigger_multiple and trigger_proximity volumes through fixed steps and watches the doors,
 * elevators and other triggers they act on. A test makes its doors and elevators, then the volume
 * with its movers, fills the volume's parallel lists, and takes a first step to start everything.
 * Only then does it move a body in or out, and the contact shows after the step that follows the
 * move. Several tests depend on the exact step in which a flag changes, so an added or dropped
 * step can change their meaning.
 */
#include <gtest/gtest.h>

#include "game_flow/trigger.h"
#include "game_flow/trigger_multiple.h"
#include "game_flow/trigger_proximity.h"
#include "tests/world/scene_fixture.h"
#include "world/door.h"
#include "world/elevator.h"

namespace {
using namespace game;
using host::Vec3;
using scene_fixture::kAway;

struct TriggerMultipleTest : scene_fixture::SceneFixture {
  // Null until make_volume runs; a test that calls it again finds the new objects here and has to
  // destroy the old ones itself.
  trigger_multiple* tm = nullptr;
  host::SceneObject* player = nullptr;
  host::SceneObject* npc = nullptr;

  // Objects made before the volume step before it: the doors and elevators
  // of a test are made first, then the volume.
  void make_volume() {
    // The lists are left empty for the test to fill before its first step, which is when they are
    // checked and reported.
    tm = volume("Multi").add<trigger_multiple>();
    tm->playercantrigger = tm->npccantrigger = true;
    player = &mover("Player", "Player");
    npc = &mover("Guard", "npc_enemy");
  }
};

TEST_F(TriggerMultipleTest, AStayDelayActsAtItsTimeAndRestartsOnReentry) {
  world.set_fixed_step(0.25f);  // exact sums
  door* d = make_door("Door", {0, 0, 10}, {0, 3, 10}, 0.01f);
  make_volume();
  tm->doorobjectscript = {d};
  tm->opendoorbool = {true};
  tm->closedoorbool = {false};
  tm->delayeventdoor = {2};
  tm->doorontriggerstay = true;
  tm->iselevatorclosedstatetrigger = true;
  step();

  // The entry step leaves the clock at 0 and counting begins with the step after it: six steps of
  // 0.25 give 1.5, and eight reach the delay of 2.
  move(*player, {});
  step();  // enter
  step(6);  // 1.5 s of stay
  EXPECT_FLOAT_EQ(tm->currenttime, 1.5f);
  EXPECT_FALSE(d->ismoving);
  step(2);  // 2 s
  EXPECT_TRUE(d->ismoving);

  // ismoving is how the test sees that the volume acted, so it is cleared by hand before the
  // second visit.
  d->ismoving = false;  // stop it where it is
  move(*player, kAway);
  step();
  move(*player, {});
  step();
  // The earlier 2 s do not count towards the new visit: after six more steps the clock is at 1.5
  // again and the door is still at rest.
  EXPECT_FLOAT_EQ(tm->currenttime, 0);
  step(6);
  EXPECT_FALSE(d->ismoving);
  step(2);
  EXPECT_TRUE(d->ismoving);
}

TEST_F(TriggerMultipleTest, EveryStayingColliderAdvancesTheClock) {
  world.set_fixed_step(0.25f);
  make_volume();
  host::SceneObject& crate = mover("Crate", "Untagged");  // not one that acts, but it is counted
  step();
  move(*player, {});
  move(crate, {0.5f, 0, 0});
  step();  // both enter
  EXPECT_FLOAT_EQ(tm->currenttime, 0);
  // With one body inside, these three steps would give 0.75. Two bodies therefore use up a delay
  // in half the time, even if one of them may not act.
  step(3);
  EXPECT_FLOAT_EQ(tm->currenttime, 1.5f);  // 2 x 3 x 0.25
}

TEST_F(TriggerMultipleTest, ThePlayersStayDisarmsOnlyOnceEveryDoorIsClosedAnNpcsStayAtOnce) {
  door* d = make_door("Door", {0, 0, 10}, {0, 3, 10}, 30);
  host::SceneObject& other_volume = volume("Next volume", {0, 0, 30});
  auto* next = other_volume.add<trigger>();
  make_volume();
  tm->doorobjectscript = {d};
  tm->opendoorbool = tm->closedoorbool = {false};
  tm->delayeventdoor = {0};
  tm->triggerobjectscript = {next};
  tm->triggerdisablebool = {true};
  tm->triggerenablebool = {false};
  tm->trigobjontriggerstay = true;
  step();
  // Runs the door to the end of its travel: open here, and closed when the same call is made again
  // below.
  settle_open(d);
  // alldoorsclosed is a stored flag, so the volume gets a step to take in the open door before it
  // is read.
  step();
  ASSERT_FALSE(tm->alldoorsclosed);

  move(*player, {});
  step(5);
  EXPECT_FALSE(next->isdisabled);

  // The door is still open. The NPC's stay disables the next volume all the same, which five steps
  // of the player's stay did not do.
  move(*npc, {0.5f, 0, 0});
  step(2);
  EXPECT_TRUE(next->isdisabled);

  // With the NPC sent away the player is alone inside, so the disable at the end can only come
  // from its stay, once the door has closed.
  next->Enable();
  move(*npc, kAway);
  step(2);
  EXPECT_FALSE(next->isdisabled);  // the player still stays
  settle_open(d);                  // closes
  step(2);
  EXPECT_TRUE(tm->alldoorsclosed);
  EXPECT_TRUE(next->isdisabled);
}

TEST_F(TriggerMultipleTest, EmptyListsReportEveryDoorClosedAndNoElevatorOpen) {
  make_volume();
  step();
  // With nothing listed, "all closed" holds because no door contradicts it, while "open" needs at
  // least one car that is open.
  EXPECT_TRUE(tm->alldoorsclosed);
  EXPECT_FALSE(tm->elevatoropen);
}

TEST_F(TriggerMultipleTest, TheElevatorWaitHoldsTheDoorsBackUntilTheElevatorReportsClosed) {
  elevator* car = make_elevator("Car", {0, 0, 20}, {0, 1, 20}, 2.5f);
  door* d1 = make_door("Door 1", {0, 0, 10}, {0, 3, 10}, 1);
  door* d2 = make_door("Door 2", {0, 0, 12}, {0, 3, 12}, 1);
  make_volume();
  tm->iselevatorclosedstatetrigger = true;
  tm->elevatorobjectscript = {car};
  tm->elevatoropenbool = {false};
  tm->elevatorclosebool = {true};
  tm->elevatorontriggerenter = true;
  tm->doorobjectscript = {d1, d2};
  tm->opendoorbool = {true, false};
  tm->closedoorbool = {false, false};
  tm->delayeventdoor = {0, 0};
  tm->doorontriggerenter = true;
  step();
  settle_open(car);
  ASSERT_TRUE(car->isOpen());

  move(*player, {});
  step();
  EXPECT_TRUE(car->ismoving);  // sent away
  EXPECT_TRUE(tm->waituntilelevclosed);
  EXPECT_TRUE(tm->callelevator);
  EXPECT_FALSE(d1->ismoving);  // held back
  // Door 2 is not marked because its opendoorbool is false, yet it opens along with door 1 below:
  // the end of the wait goes by the list of doors, not by these marks.
  EXPECT_EQ(tm->doortriggerobjqued, (std::vector<bool>{true, false}));

  // Stops in the step in which the car first reports closed, so the checks below see that step and
  // nothing later. A count above 1 shows that the doors were really held for a while.
  int steps = step_until([&] { return car->isClosed(); });
  EXPECT_GT(steps, 1);
  // In the step in which the car reported closed, every listed door opened.
  EXPECT_TRUE(d1->ismoving);
  EXPECT_TRUE(d2->ismoving);
  EXPECT_FALSE(tm->waituntilelevclosed);
  EXPECT_FALSE(tm->callelevator);
  EXPECT_TRUE(tm->elevatorisclosed);
}

// In the open-state mode a closed car is called: the player's entry opens it
// and waits; an NPC's entry uses the close operation, which also sends a
// closed car to its open stop.
TEST_F(TriggerMultipleTest, OpenStateModeCallsAClosedCar) {
  for (bool by_npc : {false, true}) {
    SCOPED_TRACE(by_npc ? "NPC" : "player");
    elevator* car = make_elevator(by_npc ? "Car N" : "Car P", {0, 0, 20}, {0, 1, 20}, 1);
    make_volume();
    tm->iselevatoropenstatetrigger = true;
    tm->elevatorobjectscript = {car};
    tm->elevatoropenbool = {true};
    tm->elevatorclosebool = {false};
    tm->elevatorontriggerenter = true;
    step();
    move(by_npc ? *npc : *player, {});
    step();
    EXPECT_TRUE(car->ismoving);
    // Moving alone would not tell the direction; this is the open stop given to make_elevator
    // above.
    EXPECT_EQ(car->elevatorendPos, Vec3(0, 1, 20));
    EXPECT_TRUE(tm->waituntilelevclosed);
    EXPECT_EQ(car->elevatorstart->is_playing(), !by_npc);  // the close call on a closed car is silent
    // Both rounds share one world. Without this, the first round's volume and bodies would still
    // stand where the second round puts its own.
    world.destroy(tm->object());
    world.destroy(*player);
    world.destroy(*npc);
    step();
  }
}

TEST_F(TriggerMultipleTest, ShortParallelListsAndUnsetEntriesAreReportedAndNeverRead) {
  door* d1 = make_door("Door 1", {0, 0, 10}, {0, 3, 10}, 1);
  door* d2 = make_door("Door 2", {0, 0, 12}, {0, 3, 12}, 1);
  elevator* car = make_elevator("Car", {0, 0, 20}, {0, 1, 20}, 1);
  host::SceneObject& v2 = volume("Next volume", {0, 0, 30});
  make_volume();
  // Both modes and, below, all three contact events are switched on for doors, elevators and
  // triggers, so the short lists are met on enter, stay and exit alike.
  tm->iselevatorclosedstatetrigger = tm->iselevatoropenstatetrigger = true;
  // This list sets the length the others are measured against: three entries, the middle one
  // unset, against one in opendoorbool and none in closedoorbool.
  tm->doorobjectscript = {d1, host::Ref<door>(), d2};
  tm->opendoorbool = {true};
  tm->doorontriggerenter = tm->doorontriggerstay = tm->doorontriggerexit = true;
  tm->elevatorobjectscript = {car};
  tm->elevatorontriggerenter = tm->elevatorontriggerstay = tm->elevatorontriggerexit = true;
  tm->triggerobjectscript = {v2.add<trigger>(), host::Ref<trigger>()};
  tm->triggerdisablebool = {true};
  tm->trigobjontriggerenter = tm->trigobjontriggerstay = tm->trigobjontriggerexit = true;
  step();
  const size_t reported = errors();
  EXPECT_GE(reported, 7u);
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "opendoorbool has 1 entries for the 3 of doorobjectscript"));
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "closedoorbool has 0 entries"));
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "entry 1 of doorobjectscript is unset"));
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "elevatoropenbool has 0 entries"));
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "triggerenablebool has 0 entries"));

  move(*player, {});
  move(*npc, {0.5f, 0, 0});
  step(3);
  move(*player, kAway);
  move(*npc, kAway);
  step(2);
  // closedoorbool has no entry even for door 1, and the door still opens: a missing entry in one
  // list does not cancel what another list asks for.
  EXPECT_TRUE(d1->ismoving || d1->isOpen());  // its entry exists
  EXPECT_FALSE(d2->ismoving);                 // no entry: never acted on
  EXPECT_FALSE(car->ismoving);
  EXPECT_EQ(errors(), reported);  // reported once, at the start
}

// ---- trigger_proximity ----

struct TriggerProximityTest : TriggerMultipleTest {
  // Used in place of tm, which stays null in these tests, as does npc, because make_volume is not
  // called.
  trigger_proximity* tp = nullptr;
  void make_proximity() {
    tp = volume("Call").add<trigger_proximity>();
    tp->playercantrigger = true;
    tp->iselevatorclosedstatetrigger = true;
    tp->elevatorontriggerenter = tp->doorontriggerenter = true;
    player = &mover("Player", "Player");
  }
};

TEST_F(TriggerProximityTest, AnOpenElevatorIsSentAwayAndTheDoorOpensInTheStepItReportsClosed) {
  elevator* car = make_elevator("Car", {0, 0, 20}, {0, 1, 20}, 2.5f);
  door* d = make_door("Door", {0, 0, 10}, {0, 3, 10}, 1);
  make_proximity();
  // No open or close flags are filled in here: being listed is enough for a door to be opened and
  // for an open car to be sent away.
  tp->elevatorobjectscript = {car};
  tp->doorobjectscript = {d};
  step();
  settle_open(car);

  move(*player, {});
  step();
  EXPECT_TRUE(car->ismoving);
  EXPECT_FALSE(d->ismoving);
  EXPECT_EQ(tp->doortriggerobjqued, (std::vector<bool>{true}));
  step_until([&] { return car->isClosed(); });
  EXPECT_TRUE(d->ismoving);
  // callelevator is the flag that ends with the wait. The door marks do not, so they cannot be
  // read as "still waiting".
  EXPECT_FALSE(tp->callelevator);
  EXPECT_EQ(tp->doortriggerobjqued, (std::vector<bool>{true}));  // marks stay
}

TEST_F(TriggerProximityTest, WithNoOpenElevatorTheDoorOpensAtOnceAndOnlyTheClosedStateModeActs) {
  elevator* car = make_elevator("Car", {0, 0, 20}, {0, 1, 20}, 1);
  door* d = make_door("Door", {0, 0, 10}, {0, 3, 10}, 1);
  make_proximity();
  tp->elevatorobjectscript = {car};
  tp->doorobjectscript = {d};
  tp->iselevatorclosedstatetrigger = false;
  tp->iselevatoropenstatetrigger = true;
  step();
  move(*player, {});
  step(2);
  EXPECT_FALSE(d->ismoving);

  tp->iselevatorclosedstatetrigger = true;
  // Changing the mode under a player who is already inside sets nothing off, since only the enter
  // event is switched on; the player has to leave and come in again.
  move(*player, kAway);
  step();
  move(*player, {});
  step();
  EXPECT_TRUE(d->ismoving);
  EXPECT_FALSE(car->ismoving);  // closed: left alone
}

}  // namespace
