/*
 * Checks how doors move between a closed and an open mark, what they set off on arrival, and how
 * they take up a saved state when they start. A move runs over physics steps toward doorendPos,
 * and only arrival changes the open or closed state and turns doorendPos to the other mark.
 * Arrival is also where the story event, the elevator request and the crane track chain are
 * triggered. Doors read their settings and saved entries in their first step, so the tests set
 * everything up before it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game_flow/scene_trigger.h"
#include "game_flow/settings.h"
#include "tests/world/scene_fixture.h"
#include "world/door.h"
#include "world/doortrigger.h"
#include "world/elevator.h"
#include "world/hangar_door.h"
#include "world/pulleyminimagnet.h"
#include "world/ufo_sportsmodel_fly.h"

namespace {
using namespace game;
using host::Vec3;
using scene_fixture::kAway;

struct DoorTest : scene_fixture::SceneFixture {
  // The settings keep static state that outlives a test, so it is reset on both sides: no test
  // inherits a value and none leaves one behind.
  void SetUp() override { Settings::reset_statics(); }
  void TearDown() override { Settings::reset_statics(); }

  Vec3 pos(const door* d) const { return d->transform().position(); }
};

TEST_F(DoorTest, MovesBetweenItsMarksAndReportsTheStateItLeftUntilItArrives) {
  door* d = make_door("Door", {0, 0, 0}, {1, 0, 0});
  // The first step starts the door, which settles it as closed and aims doorendPos at the open
  // mark.
  step();  // start
  EXPECT_TRUE(d->isClosed());
  EXPECT_EQ(d->doorendPos, Vec3(1, 0, 0));
  d->doorcollider->set_enabled(false);  // switched back on at arrival

  d->movedoor();
  EXPECT_TRUE(d->doormove->is_playing());
  // Half of the way: 25 steps of 0.02 s at speed 1 make 0.5 of the 1 unit.
  step(25);
  EXPECT_NEAR(pos(d).x, 0.5f, 1e-4f);
  EXPECT_TRUE(d->ismoving);
  // Until it arrives the door still reports the state it is leaving, so ismoving has to be asked
  // as well to know whether it is at rest.
  EXPECT_TRUE(d->isClosed());
  EXPECT_EQ(d->getDoorState(), door::DOOR_CLOSED);
  EXPECT_EQ(d->currentposition, pos(d));

  int steps = step_until([&] { return !d->ismoving; });
  // The other 25 steps complete the unit; arrival falls in the step that reaches the mark, with no
  // extra step after it.
  EXPECT_EQ(steps, 25);
  EXPECT_EQ(pos(d), Vec3(1, 0, 0));
  EXPECT_TRUE(d->isOpen());
  EXPECT_EQ(d->doorendPos, Vec3(0, 0, 0));  // the next move closes
  EXPECT_FALSE(d->doormove->is_playing());
  EXPECT_TRUE(d->doorstop->is_playing());
  EXPECT_TRUE(d->doorcollider->enabled());

  d->movedoor();
  step(10);
  EXPECT_TRUE(d->isOpen());  // closing, still open until it arrives
  step_until([&] { return !d->ismoving; });
  EXPECT_EQ(pos(d), Vec3(0, 0, 0));
  EXPECT_TRUE(d->isClosed());
  EXPECT_EQ(d->doorendPos, Vec3(1, 0, 0));
}

// A move with no distance to cover must still end as an arrival, with the state changed; otherwise
// the door would stay in motion forever.
TEST_F(DoorTest, ADoorOnItsDestinationArrivesAtTheNextStepWithoutMoving) {
  door* d = make_door("Door", {0, 0, 0}, {1, 0, 0});
  d->transform().set_position({1, 0, 0});  // placed at the open mark, closed by its start
  step();
  d->movedoor();
  step();
  EXPECT_FALSE(d->ismoving);
  EXPECT_TRUE(d->isOpen());
  EXPECT_EQ(pos(d), Vec3(1, 0, 0));
}

// Each operation on a settled door, locked or not: the door always ends at
// the other mark; only a move the operation aims plays the sliding sound.
TEST_F(DoorTest, OperationsOnASettledDoorIgnoreTheLockAndAlwaysReachTheOtherMark) {
  // The operation is held as a pointer to a member function, so one loop can run all three on both
  // starting states.
  struct Case {
    bool start_open;
    void (door::*op)();
    const char* name;
    bool sound;
  };
  // The silent rows are those where the door already is what the operation asks for. OpenDoor on
  // an open door aims nothing new, but doorendPos already names the closed mark, so the door runs
  // there without the sliding sound.
  const Case cases[] = {
      {false, &door::movedoor, "movedoor on closed", true}, {true, &door::movedoor, "movedoor on open", true},
      {false, &door::OpenDoor, "OpenDoor on closed", true}, {true, &door::OpenDoor, "OpenDoor on open", false},
      {true, &door::CloseDoor, "CloseDoor on open", true},  {false, &door::CloseDoor, "CloseDoor on closed", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    door* d = make_door(c.name, {0, 0, 0}, {0, 0, 1}, 5);
    // Locked on purpose: direct operations move the door all the same, and the lock matters only
    // to the door volume, as a later test shows.
    d->startlocked = true;
    step();
    ASSERT_TRUE(d->isLocked());
    // settle_open makes one move and waits for its arrival. It turns the door to its other state,
    // so called on an open door it closes it.
    if (c.start_open) settle_open(d);
    // The move that opened the door may have left the sound on; stopping it makes the check below
    // hear only the operation under test.
    d->doormove->stop();
    (d->*c.op)();
    EXPECT_EQ(d->doormove->is_playing(), c.sound);
    step_until([&] { return !d->ismoving; });
    EXPECT_EQ(d->isOpen(), !c.start_open);
    EXPECT_EQ(pos(d), c.start_open ? Vec3(0, 0, 0) : Vec3(0, 0, 1));
  }
}

// The marks are held in the frame's space. With the frame shifted from x 10 to 20 in mid-move, the
// door must end at (20, 0, 1); a goal fixed in world space would have left it at (10, 0, 1).
TEST_F(DoorTest, AParentedDoorMovesInItsParentsSpaceAndFollowsIt) {
  host::SceneObject& frame = object("Frame", {10, 0, 0});
  door* d = make_door("Door", {0, 0, 0}, {0, 0, 1}, 1, &frame.transform());
  step();
  d->movedoor();
  step(25);
  frame.transform().set_position({20, 0, 0});
  step_until([&] { return !d->ismoving; });
  EXPECT_TRUE(d->isOpen());
  EXPECT_EQ(d->transform().local_position(), Vec3(0, 0, 1));
  EXPECT_EQ(pos(d), Vec3(20, 0, 1));
}

TEST_F(DoorTest, ALockedDoorIgnoresTheOpeningOfItsVolumeAndPlaysTheLockedSound) {
  door* d = make_door("Door", {0, 0, 0}, {0, 3, 0}, 5);
  d->startlocked = true;
  host::SceneObject& v = volume("Door volume", {0, 0, 0}, {4, 2, 4});
  auto* dt = v.add<doortrigger>();
  dt->doorscript.reset(d);
  host::SceneObject& player = mover("Player", "Player");
  step();

  // At z 1.5 the player is inside the volume, which reaches 2 units to each side of its centre in
  // x and z.
  move(player, {0, 0, 1.5f});
  step();
  // The volume counts the player as inside even though the locked door does not move.
  EXPECT_TRUE(dt->playerornpcinsidetrigger);
  EXPECT_FALSE(d->ismoving);
  EXPECT_TRUE(d->isClosed());
  EXPECT_TRUE(d->doorlocked->is_playing());

  // The player has to leave and come back, because it is the entry that opens the door; the step
  // in between lets the exit register before the unlocking.
  move(player, kAway);
  step();
  d->UnLockDoor();
  move(player, {0, 0, 1.5f});
  step();
  EXPECT_TRUE(d->ismoving);
  // Marks the opening as the volume's doing. The mark is gone again once the volume has sent the
  // door back.
  EXPECT_TRUE(d->triggeredbydoortrigger);
  step_until([&] { return !d->ismoving; });
  ASSERT_TRUE(d->isOpen());

  move(player, kAway);  // the opener leaves: the volume closes the door again
  step();
  EXPECT_TRUE(d->ismoving);
  EXPECT_FALSE(d->triggeredbydoortrigger);
  step_until([&] { return !d->ismoving; });
  EXPECT_TRUE(d->isClosed());
}

TEST_F(DoorTest, AnOpenDoorLeftEmptyClosesAfterItsTime) {
  // At speed 100 the 3 units take about two steps, so the travel hardly adds to the closing time
  // that is measured.
  door* d = make_door("Door", {0, 0, 0}, {0, 3, 0}, 100);
  host::SceneObject& v = volume("Door volume", {0, 0, 0}, {4, 2, 4});
  auto* dt = v.add<doortrigger>();
  dt->doorscript.reset(d);
  dt->timetoclose = 1;
  step();
  settle_open(d);  // opened by script: nobody inside
  // Just short of the 1 s closing time nothing may happen; the next 0.2 s bring the total to 1.1
  // s.
  world.run_seconds(0.9f, world.time().fixed_delta);
  EXPECT_TRUE(d->isOpen());
  EXPECT_FALSE(d->ismoving);
  world.run_seconds(0.2f, world.time().fixed_delta);
  // The door is so fast that it may be found either still closing or already closed.
  EXPECT_TRUE(d->ismoving || d->isClosed());
}

// Calls of settle_open alternate here between opening and closing, so each pair after the first
// holds one closing and should add one firing.
TEST_F(DoorTest, ClosingWithTriggersceneoncloseFiresTheStoryEventOncePerClosing) {
  auto* event = object("Story").add<SceneTrigger>();
  door* d = make_door("Door", {0, 0, 0}, {0, 0, 1}, 10);
  d->scenetriggerscript.reset(event);
  d->triggersceneonclose = true;
  step();

  settle_open(d);
  EXPECT_EQ(event->fired_count(), 0);  // opening fires nothing
  settle_open(d);                      // closes
  EXPECT_EQ(event->fired_count(), 1);
  // The event is told which object set it off: the door itself.
  EXPECT_EQ(event->last_cause(), &d->object());
  EXPECT_TRUE(event->getTriggeredState());
  settle_open(d);
  settle_open(d);
  EXPECT_EQ(event->fired_count(), 2);

  d->retrievingufo = true;  // a crane track bringing the craft back fires nothing
  settle_open(d);
  settle_open(d);
  // Retrieving is cleared again, so that in the last pair only the switched-off
  // triggersceneonclose can hold the event back.
  d->retrievingufo = false;
  d->triggersceneonclose = false;
  settle_open(d);
  settle_open(d);
  EXPECT_EQ(event->fired_count(), 2);
}

TEST_F(DoorTest, AClosingDoorAsksItsVolumesElevatorToMoveOnce) {
  elevator* car = make_elevator("Car", {5, 0, 0}, {5, 4, 0}, 1);
  door* d = make_door("Door", {0, 0, 0}, {0, 0, 1}, 10);
  // The volume lies far from the door, at z -50: the elevator is found through the door's
  // reference to the volume, not through contact.
  host::SceneObject& v = volume("Door volume", {0, 0, -50});
  v.add<doortrigger>()->elevatorscript.reset(car);
  d->doortrigger.reset(&v);
  door* lone = make_door("Lone", {0, 0, 3}, {0, 0, 4}, 10);
  step();
  settle_open(d);
  settle_open(lone);

  // Set only now that the door stands open, since the request is carried out by the closing that
  // follows.
  d->moveelevatoronclose = true;
  d->movedoor();
  step_until([&] { return !d->ismoving; });
  EXPECT_TRUE(car->ismoving);
  // The request is used up by the closing, so a later closing would not move the elevator again.
  EXPECT_FALSE(d->moveelevatoronclose);

  lone->moveelevatoronclose = true;  // no volume: reported, request dropped
  lone->movedoor();
  step_until([&] { return !lone->ismoving; });
  EXPECT_FALSE(lone->moveelevatoronclose);
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "names no elevator"));
}

// Follows each link from one track's arrival to the next part. Which link runs depends on whether
// the track opened or closed, whether it is retrieving, and which neighbours it names.
TEST_F(DoorTest, CraneTracksChainTheirArrivals) {
  auto* body = object("Craft body").add<ufo_sportsmodel_fly>();
  auto* magnet = object("Magnet").add<pulleyminimagnet>();
  magnet->ufosportsmodelflyscript.reset(body);
  auto* hangar = object("Hangar door").add<HangarDoor>();
  hangar->open = true;  // standing open
  hangar->GAMEOBJECTACTIVEANDON = true;

  door* inner = make_door("Inner track", {0, 0, 0}, {1, 0, 0}, 10);
  // The first reference is empty on purpose: it has to be skipped and the magnet after it still
  // reached.
  inner->pulleymagnetobjectscript = {host::Ref<pulleyminimagnet>(), host::Ref<pulleyminimagnet>(magnet)};
  door* outer = make_door("Outer track", {0, 0, 5}, {1, 0, 5}, 10);
  outer->gantrycranetrackinner.reset(inner);
  door* next = make_door("Next track", {0, 0, 10}, {1, 0, 10}, 10);
  door* track = make_door("Closing track", {0, 0, 15}, {1, 0, 15}, 10);
  track->gantrycranetrackouter.reset(next);
  step();

  // An outer track that finishes opening opens its inner one, which lowers
  // its magnets while attached.
  outer->movedoor();
  step_until([&] { return !outer->ismoving; });
  EXPECT_TRUE(inner->ismoving);
  step_until([&] { return !inner->ismoving; });
  EXPECT_TRUE(magnet->lowerwhileattached);

  // Retrieving: the magnets lower to attach.
  inner->retrievingufo = true;
  // The inner track stands open from the first chain, so these two moves close it and open it
  // again, this time while retrieving.
  settle_open(inner);
  settle_open(inner);
  EXPECT_TRUE(magnet->lowertoattach);
  // Entering the new magnet state has to clear the one left from the first chain.
  EXPECT_FALSE(magnet->lowerwhileattached);

  // A track that finishes closing moves its outer track.
  settle_open(track);
  // The second move is the closing one, whose arrival starts the next track.
  settle_open(track);
  EXPECT_TRUE(next->ismoving);

  // A retrieving track closing with only an inner track moves the hangar
  // door and lowers the inner track's magnets with the craft body.
  outer->retrievingufo = true;
  outer->hangardoorscript.reset(hangar);
  // Leaves a lowering request pending on the body, so that the check further down can see the
  // closing track withdraw it.
  body->BeginGantryPulleyMagnetLower(true);
  inner->gantrycranetrackinner.reset();
  outer->movedoor();  // closes (it stood open)
  step_until([&] { return !outer->ismoving; });
  EXPECT_TRUE(hangar->closing);
  EXPECT_TRUE(magnet->getRetrievingUfoState());
  EXPECT_FALSE(body->getGantryPulleyMagnetLowerState());
  EXPECT_TRUE(magnet->lowerwhileattached);
}

// ---- Restore from the carried-over door list ----

struct DoorRestoreTest : DoorTest {
  std::shared_ptr<GameSettings> record = std::make_shared<GameSettings>();
  Settings* settings = nullptr;

  // The base set-up runs first because it resets the static settings; the settings object and its
  // record are made after that.
  void SetUp() override {
    DoorTest::SetUp();
    settings = object("GlobalSettings").add<Settings>();
    settings->_settings = record;
  }
  // One saved door is spread over six parallel arrays and found by its index, so an entry must add
  // to every one of them. The flag says whether the entry is still waiting to be applied.
  void entry(const std::string& name, bool flag, Vec3 p, Vec3 angles, int state, bool locked) {
    record->restoredoortransforms.push_back(flag);
    record->doornames.push_back(name);
    record->doorspos.push_back(p);
    record->doorsangles.push_back(angles);
    record->DOORS_STATE.push_back(state);
    record->doorslocked.push_back(locked);
  }
  // Marks at x 0 and x 2 make a default start and a restored one easy to tell apart. The settings
  // reference must be set before the first step, when the door looks for its entry.
  door* restored_door(const std::string& name, bool startlocked = false) {
    door* d = make_door(name, {0, 0, 0}, {2, 0, 0}, 10);
    d->GameSettings.reset(settings);
    d->startlocked = startlocked;
    return d;
  }
};

TEST_F(DoorRestoreTest, TheEntryWithTheDoorsNameAppliesAndClearsItsFlagOthersTakeTheirDefaultStart) {
  entry("Old scene door", true, {9, 9, 9}, {}, door::DOOR_OPEN, true);
  entry("Door A", true, {2, 0, 0}, {0, 90, 0}, door::DOOR_OPEN, true);
  entry("Door B", false, {7, 0, 0}, {}, door::DOOR_OPEN, false);
  door* a = restored_door("Door A");
  door* b = restored_door("Door B", true);
  door* c = restored_door("Door C");
  step();

  EXPECT_EQ(pos(a), Vec3(2, 0, 0));
  EXPECT_NEAR(a->transform().euler_angles().y, 90, 1e-3f);
  EXPECT_TRUE(a->isOpen());
  EXPECT_TRUE(a->isLocked());
  EXPECT_FALSE(a->ismoving);
  // Only the entry that was applied loses its flag. The one that matches no door keeps it, and
  // Door B's was never set, so its saved position at x 7 is ignored.
  EXPECT_EQ(record->restoredoortransforms, (std::vector<bool>{true, false, false}));

  for (door* other : {b, c}) {
    SCOPED_TRACE(other->name());
    EXPECT_EQ(pos(other), Vec3(0, 0, 0));
    EXPECT_TRUE(other->isClosed());
    EXPECT_EQ(other->doorendPos, Vec3(2, 0, 0));
  }
  EXPECT_TRUE(b->isLocked());  // its startlocked
  EXPECT_FALSE(c->isLocked());
}

// A door restored as open is settled at its open mark: its next move closes
// it, and after that it opens again.
TEST_F(DoorRestoreTest, ADoorRestoredOpenClosesAndOpensAgain) {
  entry("Door", true, {2, 0, 0}, {}, door::DOOR_OPEN, false);
  entry("Door 2", true, {2, 0, 0}, {}, door::DOOR_OPEN, false);
  door* d = restored_door("Door");
  door* d2 = restored_door("Door 2");
  step();
  // A restored open door must also aim its next move at the closed mark; with the default aim at
  // the open mark it would already stand on its goal.
  EXPECT_EQ(d->doorendPos, Vec3(0, 0, 0));

  d->CloseDoor();
  step_until([&] { return !d->ismoving; });
  EXPECT_EQ(pos(d), Vec3(0, 0, 0));
  EXPECT_TRUE(d->isClosed());
  d->movedoor();
  step_until([&] { return !d->ismoving; });
  EXPECT_EQ(pos(d), Vec3(2, 0, 0));
  EXPECT_TRUE(d->isOpen());

  // OpenDoor on a settled open door sends it to its closed mark, as for any
  // open door.
  d2->OpenDoor();
  step_until([&] { return !d2->ismoving; });
  EXPECT_EQ(pos(d2), Vec3(0, 0, 0));
  EXPECT_TRUE(d2->isClosed());
}

// The first door walks both entries in order, so x 2, open and unlocked from the second replace x
// 1, closed and locked from the first. Both flags are then used up, and the second door falls back
// to its default start and its own lock setting.
TEST_F(DoorRestoreTest, TheFirstDoorOfANameAppliesEveryEntryOfItTheLastOneWinning) {
  entry("Twin", true, {1, 0, 0}, {}, door::DOOR_CLOSED, true);
  entry("Twin", true, {2, 0, 0}, {}, door::DOOR_OPEN, false);
  door* first = restored_door("Twin");
  door* second = restored_door("Twin", true);
  step();
  EXPECT_EQ(pos(first), Vec3(2, 0, 0));
  EXPECT_TRUE(first->isOpen());
  EXPECT_FALSE(first->isLocked());
  EXPECT_EQ(record->restoredoortransforms, (std::vector<bool>{false, false}));
  EXPECT_EQ(pos(second), Vec3(0, 0, 0));
  EXPECT_TRUE(second->isClosed());
  EXPECT_TRUE(second->isLocked());
}

TEST_F(DoorRestoreTest, NoReferenceOrAnEmptyListMeansTheDefaultStart) {
  door* unlinked = restored_door("Door", true);
  unlinked->GameSettings.reset();
  entry("Door", true, {2, 0, 0}, {}, door::DOOR_OPEN, false);
  step();
  EXPECT_TRUE(unlinked->isClosed());
  EXPECT_TRUE(unlinked->isLocked());
  EXPECT_TRUE(record->restoredoortransforms[0]);  // left for another door

  // Emptying this one array is enough to make the list count as empty, although the other five
  // still hold the entry.
  record->restoredoortransforms.clear();
  door* d = restored_door("Door");
  step();
  EXPECT_TRUE(d->isClosed());
  EXPECT_EQ(pos(d), Vec3(0, 0, 0));
}

TEST_F(DoorRestoreTest, ADamagedListIsReportedAndReadOnlyAsFarAsEveryArrayReaches) {
  entry("Door", true, {2, 0, 0}, {}, door::DOOR_OPEN, true);
  // Only the state is replaced by closed: the saved position still applies. The door therefore
  // stands at x 2 while its next move is aimed at the open mark, which is that same point.
  entry("Door 2", true, {2, 0, 0}, {}, 7, true);  // no such state
  entry("Door 3", true, {2, 0, 0}, {}, door::DOOR_OPEN, true);
  record->doorslocked.pop_back();  // one array short: entry 2 is not read
  door* d = restored_door("Door");
  door* d2 = restored_door("Door 2");
  door* d3 = restored_door("Door 3");
  step();
  EXPECT_TRUE(d->isOpen());
  EXPECT_TRUE(d2->isClosed());  // reported, taken as closed
  EXPECT_EQ(pos(d2), Vec3(2, 0, 0));
  EXPECT_EQ(d2->doorendPos, Vec3(2, 0, 0));
  EXPECT_TRUE(d3->isClosed());
  EXPECT_EQ(pos(d3), Vec3(0, 0, 0));
  // An entry that was not read keeps its flag, and its door starts in the default way.
  EXPECT_TRUE(record->restoredoortransforms[2]);
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "damaged"));
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "state 7"));
}

}  // namespace
