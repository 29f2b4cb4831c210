/*
 * Builds small scenes by hand around the hangar door, the wall power switch and the fuel wedge
 * slot, then checks their flags, sounds, animator bools and the objects they act on. The animator
 * graphs hold a single resting state, so no clip ends a motion here: a test starts one with a call
 * such as MoveDoor or move, then calls the finishing method itself, such as FinishOpeningDoor or
 * setStateOnIdle. Start-up settings like startlocked have to be in place before the first step, or
 * on_start has to run again. The wedge tests instead place the player inside a trigger box and run
 * frames until the slot has reacted.
 */
#include <gtest/gtest.h>

#include "game_flow/objective_complete_trigger.h"
#include "game_flow/xrayanalysistrigger.h"
#include "tests/weapons/rig_scene.h"
#include "tests/world/craft_scene.h"
#include "world/fuel_wedge_in_reactor.h"
#include "world/hangar_door.h"
#include "world/hangarwall_powerswitch.h"
#include "world/image_sequence_texture_array.h"
#include "world/insert_fuel_wedge_trigger.h"
#include "world/physical_button.h"
#include "world/ufo_reactor_tuningtube.h"
#include "world/ufo_reactorbase.h"

namespace {
using namespace game;
using host::Vec3;

// Makes a graph whose bools can be set and read back by name. A component that sets a new bool
// needs that name added to its fixture's list.
std::shared_ptr<host::AnimatorGraph> bools(std::initializer_list<const char*> names) {
  auto g = std::make_shared<host::AnimatorGraph>();
  for (const char* n : names) g->parameters.push_back({n, host::ParamType::Bool});
  g->parameters.push_back({"animspeed", host::ParamType::Float});
  // With one state in the layer, setting a bool cannot lead into another clip. The flags therefore
  // stay as the component left them until the test calls the next method.
  host::AnimatorState rest;
  rest.name = "rest";
  g->layers.push_back({"Base", 0, false, {rest}, {}});
  return g;
}

// A closed, idle, unlocked door inside its active room, with one outer track to move. The closing
// step() means the scene has already run once when a test body begins.
struct HangarDoorTest : craft_scene::CraftFixture {
  HangarDoor* hangar;
  door* track;
  void SetUp() override {
    host::SceneObject& o = object("HangarDoor");
    o.tag = "HangarDoor";
    auto* a = o.add<host::Animator>();
    a->graph = bools({"idle", "open", "closed", "opening", "closing"});
    hangar = o.add<HangarDoor>();
    hangar->anim.reset(a);
    // The starting pose decides the direction of the first MoveDoor: from closed it opens.
    hangar->closed = hangar->idle = true;
    hangar->GAMEOBJECTACTIVEANDON = true;
    hangar->doormovesound.reset(sound(o, "move", 10));
    hangar->doorstopsound.reset(sound(o, "stop"));
    hangar->doorlockedsound.reset(sound(o, "locked"));
    track = make_door("Outer track", {0, 8, 0}, {10, 8, 0}, 5);
    // The null first entry checks that the opened door passes over an empty slot and still reaches
    // the track behind it.
    hangar->gantrycranetrackouter = {nullptr, track};
    step();
  }
};

TEST_F(HangarDoorTest, ALockedDoorOnlyRattles) {
  hangar->startlocked = true;
  // SetUp has already stepped the scene, so on_start is run by hand to take up the startlocked
  // value set just above.
  hangar->on_start();
  hangar->MoveDoor();
  EXPECT_TRUE(hangar->doorlockedsound->is_playing());
  EXPECT_FALSE(hangar->ismoving);
  EXPECT_TRUE(hangar->isclosed);
  hangar->UnLockDoor();
  hangar->MoveDoor();
  EXPECT_TRUE(hangar->opening);
  // Silenced first, so that the check at the end can only pass on a newly started rattle.
  hangar->doorlockedsound->stop();
  hangar->LockDoor();
  hangar->MoveDoor();  // moving and locked: the rattle still plays
  EXPECT_TRUE(hangar->doorlockedsound->is_playing());
}

TEST_F(HangarDoorTest, MoveDoorTogglesAStandingDoorAndTheOpenedDoorMovesTheTracks) {
  hangar->MoveDoor();
  EXPECT_TRUE(hangar->opening && hangar->ismoving);
  EXPECT_FALSE(hangar->closing);
  EXPECT_TRUE(hangar->anim->get_bool("opening"));
  EXPECT_TRUE(hangar->doormovesound->is_playing());
  hangar->MoveDoor();  // moving: ignored
  EXPECT_TRUE(hangar->opening);
  EXPECT_FALSE(track->ismoving);

  // Stands in for the end of the opening clip. This call, not MoveDoor, starts the tracks, which
  // is why the track was still at rest just before it.
  hangar->FinishOpeningDoor();
  EXPECT_TRUE(hangar->isopen && hangar->open && hangar->idle);
  EXPECT_FALSE(hangar->ismoving);
  EXPECT_FALSE(hangar->doormovesound->is_playing());
  EXPECT_TRUE(hangar->doorstopsound->is_playing());
  EXPECT_TRUE(track->ismoving);  // the outer tracks move with the door
  // The track has to be at rest before the door closes, otherwise the last two checks could not
  // tell a leftover move from a new one.
  step_until([&] { return !track->ismoving; });
  EXPECT_EQ(track->transform().position(), Vec3(10, 8, 0));

  hangar->MoveDoor();
  EXPECT_TRUE(hangar->closing);
  EXPECT_FALSE(hangar->opening);
  hangar->FinishClosingDoor();
  EXPECT_TRUE(hangar->isclosed && hangar->closed);
  EXPECT_TRUE(hangar->anim->get_bool("closed"));
  EXPECT_TRUE(track->isOpen());  // closing does not move the tracks
  EXPECT_FALSE(track->ismoving);
}

TEST_F(HangarDoorTest, OutsideItsRoomTheDoorNeitherSoundsNorMoves) {
  hangar->GAMEOBJECTACTIVEANDON = false;
  hangar->MoveDoor();
  EXPECT_FALSE(hangar->ismoving);
  EXPECT_FALSE(hangar->doormovesound->is_playing());
}

// ---- the power switch ----

struct PowerSwitchTest : craft_scene::CraftFixture {
  HangarWall_PowerSwitch* lever;
  ufo_sportsmodel_fly* body;
  ObjectiveCompleteTrigger *first, *second;
  ImageSequenceTextureArray* sequence;
  // Two separate instances, since the tests tell the lamp's state by which material pointer it
  // holds.
  std::shared_ptr<host::Material> lit = std::make_shared<host::Material>(), dark = std::make_shared<host::Material>();
  host::MeshRenderer* lamp;

  void SetUp() override {
    host::SceneObject& o = object("PowerSwitch");
    auto* a = o.add<host::Animator>();
    a->graph = bools({"offidle", "onidle", "switchon", "switchoff"});
    lever = o.add<HangarWall_PowerSwitch>();
    lever->anim.reset(a);
    lever->switchonsound.reset(sound(o, "on"));
    lever->switchoffsound.reset(sound(o, "off"));
    host::SceneObject& l = object("Lamp");
    lamp = l.add<host::MeshRenderer>();
    lamp->set_shared_material(dark);
    lever->switchlight.reset(&l);
    lever->mattochangeto = lit;
    host::SceneObject& b = object("Body");
    b.add<host::MeshCollider>();
    body = b.add<ufo_sportsmodel_fly>();
    body->hoversound.reset(sound(b, "hover", 10));
    lever->ufosportsmodelflyscript.reset(body);
    first = object("Objective 1").add<ObjectiveCompleteTrigger>();
    second = object("Objective 2").add<ObjectiveCompleteTrigger>();
    lever->objectivecompletetriggerscript.reset(first);
    lever->objectivecompletetriggerscript2.reset(second);
    sequence = object("Sequence").add<ImageSequenceTextureArray>();
    sequence->islocked = true;
    lever->imageseqtexturearrayscript.reset(sequence);
  }
};

TEST_F(PowerSwitchTest, ALockedSwitchStaysOffAndAnUnlockedOneSendsTheBodyOnce) {
  lever->startlocked = true;
  step();
  // The lamp's own material is remembered by the first step. Switching off later puts it back, so
  // dark has to be on the lamp before that step.
  EXPECT_EQ(lever->origmaterial, dark);
  lever->move();
  EXPECT_TRUE(lever->isOff());
  EXPECT_FALSE(lever->anim->get_bool("switchon"));
  lever->Unlock();
  lever->move();
  EXPECT_TRUE(lever->anim->get_bool("switchon"));
  EXPECT_FALSE(lever->isOff() || lever->isOn());  // one call, one throw
  EXPECT_EQ(lamp->shared_material(), lit);
  EXPECT_TRUE(lever->switchonsound->is_playing());
  lever->move();  // still moving: nothing
  EXPECT_TRUE(lever->anim->get_bool("switchon"));

  // Ends the throw. The body sets off here rather than in move(), and its collider stays off until
  // the switch has gone back to off idle.
  lever->setStateOnIdle();
  EXPECT_TRUE(lever->isOn());
  EXPECT_TRUE(body->shouldfollowpath);
  EXPECT_TRUE(body->hoversound->is_playing());
  EXPECT_FALSE(body->get<host::MeshCollider>()->enabled());

  lever->move();
  EXPECT_TRUE(lever->anim->get_bool("switchoff"));
  EXPECT_EQ(lamp->shared_material(), dark);
  lever->setStateOffIdle();
  EXPECT_TRUE(body->getFinishCurrentPathState());
  EXPECT_FALSE(body->hoversound->is_playing());
  EXPECT_TRUE(body->get<host::MeshCollider>()->enabled());
}

// Each objective completes on switching on when its flag is set and on
// switching off otherwise; the second's switch-off releases the sequence.
TEST_F(PowerSwitchTest, TheObjectivesFollowTheirFlags) {
  struct Case {
    bool on1, on2;
    int first_on, second_on, first_off, second_off;
    bool released;
  };
  // Third row: on1 is set, so the first objective fires on the way on (1, then 0). on2 is clear,
  // so the second fires on the way off (0, then 1), and that releases the sequence.
  const Case cases[] = {{false, false, 0, 0, 1, 1, true}, {true, true, 1, 1, 0, 0, false}, {true, false, 1, 0, 0, 1, true}};
  step();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.on1) + std::to_string(c.on2));
    lever->triggerobjcompleteonSwitchOn = c.on1;
    lever->triggerobjcompleteonSwitchOn2 = c.on2;
    // The counts run on across the cases, so each case measures from its own start. The second
    // case begins at 1 and 1, and reaches 2 and 2 after switching on.
    const int f0 = first->fired_count(), s0 = second->fired_count();
    // Locked again because an earlier case may have released it.
    sequence->islocked = true;
    lever->move();
    lever->setStateOnIdle();
    EXPECT_EQ(first->fired_count() - f0, c.first_on);
    EXPECT_EQ(second->fired_count() - s0, c.second_on);
    lever->move();
    lever->setStateOffIdle();
    EXPECT_EQ(first->fired_count() - f0, c.first_on + c.first_off);
    EXPECT_EQ(second->fired_count() - s0, c.second_on + c.second_off);
    EXPECT_EQ(sequence->islocked, !c.released);
  }
}

TEST_F(PowerSwitchTest, TheButtonLocksObeyTheSwitchsOwnLock) {
  auto* button = object("Button").add<PhysicalButton>();
  lever->startlocked = true;
  step();
  // While the switch itself is locked the request is dropped, so the button stays unlocked.
  lever->lockPhysicalButton(button);
  EXPECT_FALSE(button->isLocked());
  lever->Unlock();
  lever->lockPhysicalButton(button);
  EXPECT_TRUE(button->isLocked());
  lever->unlockPhysicalButton(button);
  EXPECT_FALSE(button->isLocked());
}

// ---- the fuel wedge ----

struct WedgeScene : test::RigScene {
  InsertFuelWedgeTrigger* slot;
  ufo_reactorbase* chamber;
  ufo_reactor_tuningtube* tube;
  FuelWedgeInReactor* wedge_model;
  host::SceneObject* xray;
  host::SceneObject* volume;

  WedgeScene() {
    volume = &world.create_object("FuelWedgeSlot");
    volume->transform().set_position({0, test::kStandHeight, 6});
    auto* box = volume->add<host::BoxCollider>();
    box->is_trigger = true;
    // Centred on z = 6 and 2 deep, the box spans z from 5 to 7. walk_in puts the player at its
    // centre, and walk_out at z = 0 is well clear of it.
    box->size = {2, 4, 2};
    slot = volume->add<InsertFuelWedgeTrigger>();
    slot->playermovementscript.reset(rig);
    host::SceneObject& c = world.create_object("ReactorChamber");
    auto* ca = c.add<host::Animator>();
    ca->graph = bools({"idle", "chamberclosed", "chamberopened", "chamberopening", "chamberclosing"});
    chamber = c.add<ufo_reactorbase>();
    chamber->anim.reset(ca);
    chamber->GAMEOBJECTACTIVEANDON = true;
    host::SceneObject& t = world.create_object("TuningTube");
    auto* ta = t.add<host::Animator>();
    ta->graph = bools({"idle", "detracted", "retracted", "retracting", "detracting"});
    tube = t.add<ufo_reactor_tuningtube>();
    tube->anim.reset(ta);
    chamber->uforeactortuningtubescript.reset(tube);
    wedge_model = world.create_object("WedgeInReactor").add<FuelWedgeInReactor>();
    xray = &world.create_object("Xray");
    // Far from both player positions, so walking in and out never touches the x-ray volume.
    xray->transform().set_position({0, 0, -50});
    xray->add<host::BoxCollider>()->is_trigger = true;
    slot->xrayanalysistriggerscript.reset(xray->add<xrayanalysistrigger>());
    slot->uforeactorbasescript.reset(chamber);
    slot->fuelwedgeinreactorscript.reset(wedge_model);
    frames(1);
  }
  void walk_in() { player->transform().set_position({0, test::kStandHeight, 6}); }
  void walk_out() { player->transform().set_position({0, test::kStandHeight, 0}); }
};

TEST(FuelWedgeTest, OnlyThePlayerCarryingTheWedgeFuelsTheReactor) {
  WedgeScene s;
  EXPECT_FALSE(s.wedge_model->object().active_self());
  EXPECT_FALSE(s.xray->get<host::BoxCollider>()->enabled());
  s.walk_in();
  s.frames(2);
  EXPECT_FALSE(s.wedge_model->object().active_self());  // no wedge: refused
  EXPECT_TRUE(s.chamber->chamberopened);
  // Leaving first makes the next walk_in a new entry into the box, with hasWedge as the only
  // difference between the two visits.
  s.walk_out();
  s.frames(2);

  s.rig->hasWedge = true;
  const int in_hand = s.rig->active_weapon;
  s.walk_in();
  s.frames(2);
  EXPECT_TRUE(s.wedge_model->object().active_self());
  EXPECT_FALSE(s.rig->hasWedge);
  EXPECT_TRUE(s.chamber->chamberclosing);
  EXPECT_TRUE(s.xray->get<host::BoxCollider>()->enabled());
  EXPECT_EQ(s.rig->active_weapon, in_hand);  // the next weapon is not owned: the hand stays
  EXPECT_TRUE(s.tube->detracted && s.tube->idle);

  // The chamber's clip ends: closed, then the tube detracts once.
  s.chamber->finishClosingReactor();
  s.frames(2);
  EXPECT_TRUE(s.chamber->chamberclosed && s.chamber->idle);
  EXPECT_TRUE(s.tube->detracting);
  // The flag raised by finishClosingReactor has been used up by now, so later frames do not send
  // the tube off again. The five frames at the end would show it if they did.
  EXPECT_FALSE(s.chamber->finishclosing);
  s.tube->finishDetractingTube();
  EXPECT_TRUE(s.tube->detracted && s.tube->idle);
  s.frames(5);
  EXPECT_TRUE(s.tube->detracted);
}

TEST(FuelWedgeTest, AClosedChamberAtStartDetractsTheTubeInItsFirstFrame) {
  WedgeScene s;
  // Called with no wedge inserted and no closing begun: the finished closing alone is enough to
  // start the tube on the next frame.
  s.chamber->finishClosingReactor();
  s.frames(1);
  EXPECT_TRUE(s.tube->detracting);
}

}  // namespace
