/*
 * Flies a craft built in code by setting its speed and moving flag, advancing the world in steps
 * of 0.02 s and reading back pose, readout, sky and trigger counts. The root component carries the
 * climb, the flight mode, the attached children, the tilts and the pan. In the ground tests a
 * sensor under the root replaces the root's velocity on contact and puts the saved one back when
 * contact ends. Three tests build a fresh craft per case in one shared world, so each case ends by
 * switching its craft off. The last test runs a terrain component in a world of its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game_flow/serializable.h"
#include "host/physics/physics.h"
#include "tests/world/craft_scene.h"
#include "world/terrain_model.h"

namespace {
using namespace game;
using host::Vec3;

struct CraftFlightTest : craft_scene::CraftFixture {};

// Follows the altitude panel link without a check, so it needs a root from make_root, which sets
// that link.
std::string readout(const ufo_root_parent* r) { return r->overlaypanelscripttochange->dynamictext->text; }

// From each start and speed, on the transform and on a rigid body, the climb
// ends on the mark: exactly (within the vector tolerance of 1e-5) on the
// transform path, at the mark's height within 1e-5 on the rigid-body path,
// which climbs straight up. The arrival fires its objective and story event
// once and the readout shows the mark's altitude.
TEST_F(CraftFlightTest, TheClimbStopsAtTheAltitudeMarkOnBothPaths) {
  struct Case {
    float start_y;
    float velocity;
    bool body;
  };
  // At 0.02 s a step, a speed of 25 covers 100 in 200 steps of 0.5. The other cases do not divide
  // evenly: 7.3 gives 0.146 a step over a distance of 60, 60 gives 1.2 a step with 0.1 to go, and
  // 1000 gives 20 a step with 112.5 to go. Their last step has to be cut short to end on the mark.
  const Case cases[] = {{0, 25, false}, {0, 25, true},  {40, 7.3f, false}, {40, 7.3f, true},
                        {99.9f, 60, false}, {99.9f, 60, true}, {-12.5f, 1000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.start_y) + " speed " + std::to_string(c.velocity) +
                 (c.body ? " body" : " transform"));
    ufo_root_parent* r = make_root({0, c.start_y, 0}, {0, 100, 0}, {0, 50, 0}, c.body);
    r->velocity = c.velocity;
    r->moving = true;
    // The cap only ends a climb that never arrives; the slowest case, 60 at 7.3, needs about 411
    // steps.
    const int steps = step_until([&] { return !r->moving; }, 20000);
    ASSERT_FALSE(r->moving) << "never arrived after " << steps << " steps";
    EXPECT_NEAR(r->transform().position().y, 100, 1e-5f);
    if (!c.body) {
      EXPECT_EQ(r->transform().position(), Vec3(0, 100, 0));
    }
    EXPECT_EQ(r->objectivecompletetriggerscript->fired_count(), 1);
    EXPECT_EQ(r->scenetriggerscript->fired_count(), 1);
    EXPECT_EQ(r->scenetriggerscript->last_cause(), &r->object());
    EXPECT_EQ(readout(r), "20000 m");
    // The two panels expect different sprites, so setting the arrival image on the wrong panel
    // fails one of these checks.
    EXPECT_EQ(r->overlaypanelscripttochange2->overlayimage->sprite, arrival_image);
    EXPECT_EQ(r->overlaypanelrow2->overlayimage->sprite, idle_image);
    // Further steps after arrival would reveal a craft that creeps off the mark or fires its event
    // again.
    step(20);
    EXPECT_NEAR(r->transform().position().y, 100, 1e-5f);
    EXPECT_EQ(r->scenetriggerscript->fired_count(), 1);
    // The next case builds another craft in the same world, so this one must stop taking part.
    r->object().set_active(false);
  }
}

TEST_F(CraftFlightTest, TheReadoutFollowsTheClimbAtTwoHundredTimesTheHeight) {
  ufo_root_parent* r = make_root({0, 0, 0}, {0, 100, 0}, {0, 50, 0});
  r->moving = true;
  step(10);  // ten steps of 0.5
  EXPECT_NEAR(r->currentposition.y, 5, 1e-4f);
  // The expected text comes from the height actually reached, about 5 and so about 1000 m, because
  // ten float additions need not give exactly 5.
  EXPECT_EQ(readout(r), float_text(r->currentposition.y * 200) + " m");
}

// First mark at 60, target at 1000: the sky changes when the climb comes
// within 50 of the first mark and again within 500 of the target, once each.
TEST_F(CraftFlightTest, TheSkyChangesOnceAtEachMark) {
  // The thresholds work out as 60 - 50 = 10 and 1000 - 500 = 500, which at 2 a step are reached
  // after 5 and 250 steps.
  ufo_root_parent* r = make_root({0, 0, 0}, {0, 1000, 0}, {0, 60, 0});
  r->velocity = 100;  // 2 a step
  const auto mats = r->newskyboxmat;
  r->moving = true;
  step();
  // The margin of 1e-3 absorbs rounding in the summed height; without it a climb standing a hair
  // under 10 would run one step too far. It is well below the 2 of a step, so it cannot stop a
  // step early.
  auto at = [&](float y) { step_until([&] { return r->currentposition.y >= y - 1e-3f; }, 2000); };
  // 8 and 498 are the last heights before each threshold, so each pair of checks pins the change
  // to a single step.
  at(8);
  EXPECT_EQ(sky(), nullptr);
  at(10);
  EXPECT_EQ(sky(), mats[0]);
  at(498);
  EXPECT_EQ(sky(), mats[0]);
  at(500);
  EXPECT_EQ(sky(), mats[1]);
  step_until([&] { return !r->moving; }, 2000);
  EXPECT_EQ(sky(), mats[1]);
  // Two changes used materials 0 and 1, so the index now points at the third, which this climb
  // does not show.
  EXPECT_EQ(r->matindx, 2);
  EXPECT_FALSE(r->changeskyboxalt);
  EXPECT_FALSE(r->changeskyboxalt2);
}

TEST_F(CraftFlightTest, CycleSkyboxGoesThroughTheMaterialsInOrderAndWraps) {
  ufo_root_parent* r = make_root({0, 0, 0}, {0, 100, 0}, {0, 50, 0});
  step();
  // This is a copy of the list, so the materials can still be compared after the root's own list
  // is cleared below.
  const auto mats = r->newskyboxmat;
  for (int expected : {0, 1, 2, 0, 1}) {
    r->CycleSkybox();
    EXPECT_EQ(sky(), mats[expected]);
  }
  // A scene-set index outside the list starts again at the first material.
  r->matindx = 7;
  // Index 7 is outside the three materials: the call logs one error and shows material 0 instead
  // of reading past the end.
  r->CycleSkybox();
  EXPECT_EQ(sky(), mats[0]);
  EXPECT_EQ(errors(), 1u);
  r->newskyboxmat.clear();
  // With an empty list there is nothing to show, so the sky keeps material 0 and the error count
  // goes from 1 to 2.
  r->CycleSkybox();
  EXPECT_EQ(sky(), mats[0]);
  EXPECT_EQ(errors(), 2u);
}

TEST_F(CraftFlightTest, WithoutMarksTheRootOnlyClimbsOrDescendsAlongWorldUp) {
  for (bool body : {false, true}) {
    SCOPED_TRACE(body ? "body" : "transform");
    ufo_root_parent* r = make_root({3, 0, 0}, {}, {}, body);
    // Only the altitude mark is unlinked. The sky mark stays at the origin, well within 50 of the
    // craft, yet the sky is expected to stay unset.
    r->targetaltitude.reset();
    r->velocity = -5;
    r->moving = true;
    // Ten steps of 0.02 s at -5 give -1. The start at x = 3 shows that the craft keeps its place
    // sideways and is not drawn to the origin.
    step(10);
    EXPECT_FALSE(r->hastargetpos);
    EXPECT_NEAR(r->transform().position().y, -1, 1e-4f);
    EXPECT_NEAR(r->transform().position().x, 3, 1e-5f);
    EXPECT_EQ(sky(), nullptr);
    // There is no mark to arrive at, so nothing ends the movement.
    EXPECT_TRUE(r->moving);
    r->object().set_active(false);
  }
}

// The Omicron button: toggle (ignored while locked), lock, move.
TEST_F(CraftFlightTest, TheFirstLockOfASeatingWinsAndShowsTheHiddenButtons) {
  ufo_root_parent* r = make_root({0, 0, 0}, {0, 100, 0}, {0, 50, 0});
  host::SceneObject& canvas = object("Nav canvas");
  for (const char* n : {"Up", "Down"})
    r->navigationbuttons.emplace_back(object(n, {}, &canvas.transform()).add<host::ui::Button>());
  // The buttons have to be in the list before this first step, which is when the root hides them.
  step();
  EXPECT_FALSE(r->navigationbuttons[0]->object().active_self());  // hidden at start

  r->ToggleFlightMode();
  r->LockFlightMode(true);
  r->ToggleMovement(true);
  EXPECT_EQ(r->UFO_FLIGHT_MODE, r->UFO_IDLE_MODE);
  EXPECT_TRUE(r->lockflightmode);
  EXPECT_TRUE(r->omicroninitiated);
  EXPECT_TRUE(r->moving);
  EXPECT_FALSE(r->navigationbuttons[0]->object().active_self());

  // The craft has been initiated, so this unlock is ignored; the lock gives way only after
  // ResetOmicronInitiated below.
  r->LockFlightMode(false);
  EXPECT_TRUE(r->lockflightmode);

  r->ResetOmicronInitiated();
  // Set before the unlock, because it is the unlock that shows the buttons.
  r->enableHUDButtons = true;
  r->LockFlightMode(false);
  EXPECT_FALSE(r->lockflightmode);
  for (const auto& b : r->navigationbuttons) EXPECT_TRUE(b->object().active_self());
  // The first toggle leaves idle for omicron; later ones alternate between omicron and delta and
  // do not return to idle.
  const int modes[] = {r->UFO_OMICRON_MODE, r->UFO_DELTA_MODE, r->UFO_OMICRON_MODE};
  for (int m : modes) {
    r->ToggleFlightMode();
    EXPECT_EQ(r->UFO_FLIGHT_MODE, m);
  }
  r->disableNavButtons();
  for (const auto& b : r->navigationbuttons) EXPECT_FALSE(b->object().active_self());
}

TEST_F(CraftFlightTest, ChildrenMoveWithTheCraftAndKeepTheirPoseWhenLetGo) {
  ufo_root_parent* r = make_root({0, 0, 0}, {0, 100, 0}, {0, 50, 0});
  host::SceneObject& seat = object("Seat", {1, 2, 3});
  host::SceneObject& light = object("Lamp", {-1, 0, 0});
  // The null entry in the middle must be passed over without losing the lamp after it.
  r->ufoChildObjects = {&seat, nullptr, &light};
  r->panspeed = 45;
  // The children are attached to the root in the first step, not when the list is filled.
  step();
  EXPECT_EQ(seat.transform().parent(), &r->transform());
  r->moving = true;
  step(50);  // up 25, turned 45
  // Stopping here freezes the pose, so the values read below belong to the same moment.
  r->moving = false;
  const Vec3 seat_pose = seat.transform().position();
  // The seat started at height 2 and rose 25 steps' worth of one second in total, 50 times 0.5, so
  // it ends at 27.
  EXPECT_NEAR(seat_pose.y, 27, 1e-3f);
  EXPECT_NEAR(seat.transform().euler_angles().y, 45, 1e-2f);
  // Turning about the craft's axis changes the seat's direction but not its distance, which stays
  // at the square root of 1 + 4 + 9, about 3.74.
  EXPECT_NEAR(host::distance(seat_pose, Vec3(0, 25, 0)), host::distance(Vec3(1, 2, 3), Vec3()), 1e-3f);

  r->DetachUfoChildObjects();
  EXPECT_EQ(seat.transform().parent(), nullptr);
  EXPECT_EQ(seat.transform().position(), seat_pose);
  r->moving = true;
  step(10);
  // The craft has climbed on for ten steps, so an unchanged seat pose proves that the link is
  // really gone.
  EXPECT_EQ(seat.transform().position(), seat_pose);
}

TEST_F(CraftFlightTest, StartRotationTurnsTheRootAndTiltsUndoThemselves) {
  ufo_root_parent* r = make_root({0, 0, 0}, {0, 100, 0}, {0, 50, 0});
  r->startrotation = {0, 30, 0};
  step();
  EXPECT_NEAR(r->transform().euler_angles().y, 30, 1e-3f);
  // Taken after the first step so that it includes the 30 degree start rotation, which undoing a
  // tilt must keep.
  const host::Quat before = r->transform().rotation();
  r->TiltAngleRight();
  // Euler angles are read in the range 0 to 360, so a tilt of -45 reads as 315.
  EXPECT_NEAR(r->transform().euler_angles().z, 315, 1e-3f);
  r->UnTiltAngleRight();
  EXPECT_EQ(r->transform().rotation(), before);
  r->TiltAngleLeft();
  r->UnTiltAngleLeft();
  EXPECT_EQ(r->transform().rotation(), before);
}

TEST_F(CraftFlightTest, PanTurnsTheLightWithTheRoot) {
  ufo_root_parent* r = make_root({0, 0, 0}, {0, 100, 0}, {0, 50, 0});
  host::SceneObject& sun = object("Sun");
  r->DirectionalLightScript.reset(sun.add<host::Light>());
  r->panspeed = 10;
  // With no climb speed the turn is the only motion: 10 degrees a second for 50 steps of 0.02 s
  // gives 10 degrees.
  r->velocity = 0;
  r->moving = true;
  step(50);
  EXPECT_NEAR(r->transform().euler_angles().y, 10, 1e-3f);
  EXPECT_NEAR(sun.transform().euler_angles().y, 10, 1e-3f);
}

// ---- the ground sensor ----

struct GroundSensorTest : craft_scene::CraftFixture {
  ufo_root_parent* root = nullptr;
  uforootmeshcollidertrigger* sensor = nullptr;
  host::ui::Button* shutdown = nullptr;

  // Ground on layer 16 tagged "Terrain": a slab whose top is at y = 0
  // between x = -10 and 10; the gap is beyond.
  void ground() {
    host::SceneObject& g = object("Ground", {0, -0.5f, 0});
    g.tag = "Terrain";
    g.layer = uforootmeshcollidertrigger::kGroundLayer;
    g.add<host::BoxCollider>()->size = {20, 1, 20};
  }

  // The craft at `pos`: a kinematic body with the sensor volume (1 high) at
  // its base, the rays pointing down.
  void craft(Vec3 pos) {
    // The target lies at 500, far above the heights used here, so arrival does not interfere with
    // the ground tests.
    root = make_root(pos, {pos.x, 500, pos.z}, {pos.x, 250, pos.z}, true);
    host::SceneObject& s = object("Ground sensor", {}, &root->transform());
    // The box is centred on the craft's origin and reaches 0.5 below it, so it touches ground at 0
    // once the craft is lower than 0.5.
    auto* box = s.add<host::BoxCollider>();
    box->size = {1, 1, 1};
    box->is_trigger = true;
    sensor = s.add<uforootmeshcollidertrigger>();
    sensor->uforootparentscript.reset(root);
    // The ray points are children of the root and travel with it, so the short ray always covers
    // the 3 units below the craft unless a test moves its end.
    sensor->raycaststart.reset(&object("Ray start", {}, &root->transform()).transform());
    sensor->raycasttarget.reset(&object("Ray end", {0, -3, 0}, &root->transform()).transform());
    sensor->raycastlanddisttarget.reset(&object("Ray mark", {0, -1, 0}, &root->transform()).transform());
    shutdown = object("Shutdown").add<host::ui::Button>();
    shutdown->interactable = false;
    sensor->reactorshutdownbutton.reset(shutdown);
    root->meshcollidertrigger.reset(sensor);
  }
};

TEST_F(GroundSensorTest, TheShutdownButtonIsUsableOnlyUnderFifteenAboveGround) {
  ground();
  struct Case {
    Vec3 pos;
    bool usable_before;
    bool usable_after;
    float distance;
  };
  // The limit itself is excluded: 14.9 enables the button and 15 disables it. In the three cases
  // with ground below, the button starts in the opposite state, so the result cannot come from a
  // sensor that did nothing.
  const Case cases[] = {
      {{0, 14.9f, 0}, false, true, 14.9f},
      {{0, 15, 0}, true, false, 15},
      {{0, 3, 0}, false, true, 3},
      {{30, 5, 0}, true, true, 0},    // over the gap: no hit, the state stays
      {{30, 5, 0}, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pos.x) + ", " + std::to_string(c.pos.y));
    craft(c.pos);
    shutdown->interactable = c.usable_before;
    step(2);
    EXPECT_EQ(shutdown->interactable, c.usable_after);
    EXPECT_NEAR(sensor->distancetoground, c.distance, 1e-4f);
    root->object().set_active(false);
    // The button is a separate object and not a child of the craft, so it needs switching off as
    // well.
    shutdown->object().set_active(false);
  }
  EXPECT_EQ(errors(), 0u);
}

TEST_F(GroundSensorTest, GroundContactReversesTheClimbAndLeavingRestoresIt) {
  ground();
  craft({0, 0.4f, 0});  // the volume reaches into the ground
  // The ray now ends at 0.4 - 0.3 = 0.1, just above the ground, so the offset stays 0 and the
  // fallback speed of 10 applies.
  sensor->raycasttarget->set_local_position({0, -0.3f, 0});  // the short ray ends above ground: no offset
  root->velocity = 0;  // not climbing: the offset, else 10
  root->moving = true;
  step();
  EXPECT_TRUE(sensor->getCollidedState());
  EXPECT_EQ(sensor->distanceoffset, 0);
  EXPECT_EQ(sensor->tempvelocity, 0);
  EXPECT_EQ(root->velocity, 10);
  // Saved after the contact step, since the drift is held back only from then on.
  const float z = root->transform().position().z;
  step();
  EXPECT_NEAR(root->transform().position().z, z, 1e-6f);  // no drift while touching
  // At 10 the craft rises 0.2 a step and needs a little over 0.1 to lift the volume clear.
  step_until([&] { return !sensor->getCollidedState(); }, 200);
  EXPECT_EQ(root->velocity, 0);  // the saved speed
  const float left_at = root->transform().position().z;
  step(5);
  // The drift is 0.125 a second along z, so five steps of 0.02 s add 0.0125.
  EXPECT_NEAR(root->transform().position().z, left_at + 5 * 0.02f * 0.125f, 1e-5f);  // drifting again
}

TEST_F(GroundSensorTest, ARisingCraftTouchingGroundDescends) {
  ground();
  craft({0, 0.4f, 0});
  // A positive speed, however small, counts as climbing, so contact flips its sign and neither the
  // offset nor the fallback of 10 is used.
  root->velocity = 1e-4f;
  step();
  EXPECT_TRUE(sensor->getCollidedState());
  EXPECT_EQ(sensor->tempvelocity, 1e-4f);
  EXPECT_EQ(root->velocity, -1e-4f);
}

TEST_F(GroundSensorTest, ANotClimbingCraftTakesTheShortRaysOffsetOnContact) {
  ground();
  craft({0, 5, 0});  // the short ray (3 long) misses, no contact
  root->velocity = -2;
  step();
  EXPECT_EQ(sensor->distanceoffset, 0);
  sensor->startpos.reset(&object("Reference", {0, 3, 1}).transform());
  // Places the craft so that the volume overlaps the ground and the short ray hits it after 0.4.
  root->transform().set_position({0, 0.4f, 0});
  step();
  // The hit distance and offset below mean something only once contact has been made, so the test
  // stops here without it.
  ASSERT_TRUE(sensor->getCollidedState());
  EXPECT_NEAR(sensor->hitInfo.distance, 0.4f, 0.01f);
  // With a hit at 0.4 this is |3 - 1.4| = 1.6. The measured distance is used because the hit is
  // only expected to within 0.01.
  const float offset = std::fabs(3 - (1 + sensor->hitInfo.distance));
  EXPECT_NEAR(sensor->distanceoffset, offset, 1e-5f);
  EXPECT_NEAR(root->velocity, offset, 1e-5f);
  EXPECT_EQ(sensor->tempvelocity, -2);
}

TEST(TerrainModelTest, HidesItsRenderersAtStartAndShowsThemOnRequest) {
  host::World world;
  host::SceneObject& land = world.create_object("Landscape");
  auto* own = land.add<host::MeshRenderer>();
  host::SceneObject& tree = world.create_object("Tree", land.transform());
  auto* skinned = tree.add<host::SkinnedMeshRenderer>();
  // The tree is switched off before the terrain component starts, which shows that renderers on
  // inactive children are collected too.
  tree.set_active(false);
  auto* t = land.add<terrain_model>();
  // One frame runs the component's start, where it gathers the renderers and hides them.
  world.frame(world.time().fixed_delta);
  EXPECT_EQ(t->mrend.size(), 1u);
  EXPECT_EQ(t->smrend.size(), 1u);
  EXPECT_FALSE(own->enabled());
  EXPECT_FALSE(skinned->enabled());
  t->EnableMeshRenderers();
  EXPECT_TRUE(own->enabled());
  EXPECT_TRUE(skinned->enabled());
}

}  // namespace
