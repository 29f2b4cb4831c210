/*
 * Drives a physical button, a gantry crane and path-following craft through a simulated world,
 * step by step, and checks the states they reach. The crane tests share one scene whose parts call
 * each other: the button or craft has the magnet lowered, the raised magnet opens the hangar door,
 * the opened door starts the outer track, and that track's arrival starts the inner one, which
 * lowers the magnet again. Where animation clips would make a call, the test makes it, in clip
 * order. The path tests carry a collider into node volumes, whose contacts advance or end the
 * path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/navpath_manager.h"
#include "characters/navpath_node.h"
#include "game_flow/xrayanalysisfinishtrigger.h"
#include "tests/world/craft_scene.h"
#include "world/hangar_door.h"
#include "world/physical_button.h"
#include "world/pulleyminimagnet.h"
#include "world/pulleywheel.h"
#include "world/ssp_craft.h"

namespace {
using namespace game;
using host::Vec3;

struct CraneTest : craft_scene::CraftFixture {
  // The two marks are objects of their own and not children of the button, so they stay put while
  // the button slides between them. The pressed mark lies 0.1 along -z, which at speed 1 and 0.02
  // s a step is five steps of travel.
  PhysicalButton* button(const std::string& name, bool locked = false) {
    host::SceneObject& o = object(name, {0, 1, 0});
    o.tag = "PhysicalButton";
    o.add<host::MeshCollider>();
    auto* b = o.add<PhysicalButton>();
    b->startlocked = locked;
    b->speed = 1;
    b->Target.reset(&object(name + " released", {0, 1, 0}).transform());
    b->Target2.reset(&object(name + " pressed", {0, 1, -0.1f}).transform());
    b->doormove.reset(sound(o, "move"));
    b->doorstop.reset(sound(o, "stop"));
    b->doorlocked.reset(sound(o, "locked"));
    return b;
  }
};

// A locked button refuses every move with its locked sound and arms
// nothing; an unlocked one slides to its pressed mark and fires its
// objective after the delay, arming the x-ray finish volume.
TEST_F(CraneTest, AButtonSlidesAndFiresItsObjectiveOnlyWhenUnlocked) {
  struct Case {
    bool locked;
    float delay;
    int fire_step;  // physics steps after the press; 0: never
  };
  // The count starts at the press's frame time (0.02) and fires in the step
  // after it has passed the delay.
  const Case cases[] = {{true, 0, 0}, {false, 0, 1}, {false, 0.1f, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locked ? "locked" : "unlocked") + " delay " + std::to_string(c.delay));
    PhysicalButton* b = button("Button", c.locked);
    auto* objective = object("Objective").add<ObjectiveCompleteTrigger>();
    b->gameobjecttotrigger.reset(objective);
    b->gototriggerdelay = c.delay;
    host::SceneObject& xray = volume("Xray finish");
    // Starts switched off, so that finding it on at the end can only come from the button.
    xray.get<host::BoxCollider>()->set_enabled(false);
    b->xrayfinishtrigger.reset(xray.add<xrayanalysisfinishtrigger>());
    step();
    b->movedoor();
    // The sounds are checked before any step runs: the press itself must choose between the locked
    // and the moving sound.
    EXPECT_EQ(b->doorlocked->is_playing(), c.locked);
    EXPECT_EQ(b->doormove->is_playing(), !c.locked);
    int fired_at = 0;
    // Twenty steps run well past the latest expected firing, step 6, so a repeated firing would
    // show in the count below. They also cover the five steps of the slide.
    for (int i = 1; i <= 20; ++i) {
      step();
      if (!fired_at && objective->fired_count() > 0) fired_at = i;
    }
    EXPECT_EQ(fired_at, c.fire_step);
    EXPECT_EQ(objective->fired_count(), c.fire_step ? 1 : 0);
    EXPECT_EQ(xray.get<host::BoxCollider>()->enabled(), c.fire_step != 0);
    EXPECT_EQ(b->isOpen(), !c.locked);
    EXPECT_NEAR(b->transform().position().z, c.locked ? 0 : -0.1f, 1e-5f);
    // Locked, the gantry operations do nothing either.
    b->setLowerGantry(true);
    EXPECT_EQ(b->lowergantry, !c.locked);
    // The world is shared by all cases, so this button is switched off before the next case builds
    // another one of the same name.
    b->object().set_active(false);
  }
  EXPECT_TRUE(world.log().contains(host::LogLevel::Info, "triggering ObjectiveTrigger: Objective"));
}

// Counting from the first press, the 0.2 s delay would run out around step 11, five steps after
// the second press. Nine quiet steps after that press therefore show that the count began again,
// and the firing falls within the next three.
TEST_F(CraneTest, ASecondPressRestartsTheDelayAndTheObjectiveFiresOnce) {
  PhysicalButton* b = button("Button");
  auto* objective = object("Objective").add<ObjectiveCompleteTrigger>();
  b->gameobjecttotrigger.reset(objective);
  b->gototriggerdelay = 0.2f;
  step();
  b->movedoor();
  step(6);
  b->movedoor();  // back out, and the count starts again
  step(9);
  EXPECT_EQ(objective->fired_count(), 0);
  step(3);
  EXPECT_EQ(objective->fired_count(), 1);
  // A long wait after the firing shows that the finished count does not run again.
  step(30);
  EXPECT_EQ(objective->fired_count(), 1);
  EXPECT_TRUE(b->isClosed());
}

// ---- the crane ----

struct CraneSequenceTest : craft_scene::CraftFixture {
  Parked c;
  PhysicalButton* gantry;
  pulleyminimagnet* magnet;
  pulleywheel* wheel;
  HangarDoor* hangar;
  door *outer, *inner;
  host::Transform* attach;
  // The magnet states in the order they were entered, filled by note().
  std::vector<std::string> states;

  // Builds the whole chain and then runs one step, so that every component has started before a
  // test makes its first request. References run both ways between button and magnet, and the
  // craft body also names the button, because a request can come from either side.
  void SetUp() override {
    c = make_parked();
    host::SceneObject& b = object("GantryButton", {5, 1, 0});
    b.add<host::MeshCollider>();
    gantry = b.add<PhysicalButton>();
    // The outer track carries the magnet across the hangar, 10 units in x.
    outer = make_door("Outer track", {0, 6, 0}, {10, 6, 0}, 5);
    // The magnet hangs under the outer track and the attach point under the magnet, so moving the
    // track moves a load attached there. The inner track has no such child: it only triggers the
    // magnet when it arrives.
    host::SceneObject& m = object("Magnet", {0, -1, 0}, &outer->transform());
    magnet = m.add<pulleyminimagnet>();
    magnet->GAMEOBJECTACTIVEANDON = true;
    // The offsets add up to 6 - 1 - 4.5 = 0.5 in height, the very spot where the body is placed
    // below, so attaching finds the load already at the attach point.
    attach = &object("Attach point", {0, -4.5f, 0}, &m.transform()).transform();
    inner = make_door("Inner track", {0, 8, 0}, {0, 8, 2}, 5);
    outer->gantrycranetrackinner.reset(inner);
    inner->pulleymagnetobjectscript = {magnet};
    wheel = object("Wheel").add<pulleywheel>();
    host::SceneObject& h = object("Hangar door", {0, 0, 20});
    hangar = h.add<HangarDoor>();
    // The door has to stand closed at first, since the sequence waits for it to open before the
    // outer track may move.
    hangar->closed = true;
    hangar->GAMEOBJECTACTIVEANDON = true;
    hangar->gantrycranetrackouter = {outer};
    hangar->doormovesound.reset(sound(h, "move", 10));
    hangar->doorstopsound.reset(sound(h, "stop"));
    hangar->doorlockedsound.reset(sound(h, "locked"));

    magnet->ufotopscript.reset(c.top);
    magnet->ufosportsmodelflyscript.reset(c.body);
    magnet->ufotophatchanimscript.reset(c.hatch);
    magnet->pulleywheelscript.reset(wheel);
    magnet->hangardoorscript.reset(hangar);
    magnet->gantrycranetrackinner = {inner};
    magnet->gantrycranetrackouter = {outer};
    magnet->physicalbuttonscript.reset(gantry);
    magnet->magnetpulleymovesound.reset(sound(m, "pulley", 10));
    magnet->magnetpulleyattachsound.reset(sound(m, "clank"));
    gantry->pulleyminimagnetscript.reset(magnet);
    c.body->gantrylowerbutton.reset(gantry);
    c.body->parentObjectToAttachTo.reset(attach);
    c.body->GAMEOBJECTACTIVEANDON = true;
    c.body->transform().set_position({0, 0.5f, 0});
    step();
  }

  // Steps, noting each magnet state as it is entered.
  void run(int n = 1) {
    // The state is noted after every single step, because a state that is entered and left within
    // a longer run would otherwise be missed.
    for (int i = 0; i < n; ++i) {
      step();
      note();
    }
  }
  // A state is added only when it differs from the last one noted, so a state that lasts many
  // steps appears once. If two flags were on together, each call would add both names in turn, so
  // comparing the list also checks that the states exclude each other.
  void note() {
    const std::pair<const char*, bool> s[] = {
        {"idle", magnet->idle},
        {"lowertoattach", magnet->lowertoattach},
        {"lowerwhileattached", magnet->lowerwhileattached},
        {"lowered_idle", magnet->lowered_idle},
        {"raised_attached_idle", magnet->raised_attached_idle},
        {"raisetodetach", magnet->raisetodetach},
        {"raisewhileattached", magnet->raisewhileattached}};
    for (const auto& [name, on] : s)
      if (on && (states.empty() || states.back() != name)) states.emplace_back(name);
  }
  // Tests the condition before each step, so a condition that already holds runs nothing. It gives
  // up silently after 500 steps (10 s); the caller's expectations have to show whether the goal
  // was reached.
  template <class Fn>
  void run_until(Fn done) {
    for (int i = 0; i < 500 && !done(); ++i) run();
  }
};

// Walks the whole delivery: lower, attach, raise, open the hangar, travel out, lower, set down,
// raise and return to idle. The first note() records the idle state before anything has been
// asked.
TEST_F(CraneSequenceTest, TheButtonsDriveTheCraneFromLoweringToSettingDown) {
  note();
  gantry->setLowerGantry(true);
  gantry->beginUfoGantryProcess();  // the hatch closes, the body settles
  // The body object becomes active only when the closing hatch has handed over to it, so its
  // activity marks the end of that phase.
  run_until([&] { return c.body->object().active_self(); });
  EXPECT_TRUE(c.body->gantry_lowered && c.body->idle);
  EXPECT_FALSE(c.hatch->shouldhoveronfinishclose);
  run(2);
  EXPECT_TRUE(magnet->lowertoattach);
  // This latch is the one used when a button is linked; the test without a button checks the other
  // one.
  EXPECT_TRUE(magnet->gantryprocessfinishing);
  EXPECT_TRUE(wheel->spin);
  EXPECT_TRUE(magnet->magnetpulleymovesound->is_playing());

  // The clips of the scene: take the load, raise it.
  magnet->AttachUfo();
  magnet->playMagnetAttachSound();
  magnet->setStateRaiseWhileAttached();
  run();
  magnet->setStateRaiseAttachedIdle();  // opens the hangar door
  run();
  EXPECT_TRUE(hangar->opening);
  // The outer track must wait for the door to finish opening, not merely to start.
  EXPECT_FALSE(outer->ismoving);
  hangar->FinishOpeningDoor();  // the door's clip ends: the outer track moves
  // One wait covers both tracks, because FinishOpeningDoor sets the outer track moving at once and
  // its arrival starts the inner one in the same step. A step with both at rest in between would
  // end the wait early. The travel is 10 units and then 2 at speed 5, about 120 steps.
  run_until([&] { return !outer->ismoving && !inner->ismoving; });
  EXPECT_TRUE(magnet->lowerwhileattached);  // the inner track lowered it
  magnet->setStateLoweredIdle();
  run();
  // Detaching comes before the raise; otherwise the load would still hang from the magnet when it
  // goes up.
  magnet->DetachUfo();
  magnet->setStateRaiseToDetach();
  run();
  magnet->setStateIdle();
  // The inner track is by now on its way back to its closed mark, 2 units or about 20 steps away.
  run_until([&] { return !inner->ismoving; });

  const std::vector<std::string> expected = {"idle",       "lowertoattach", "raisewhileattached", "raised_attached_idle",
                                             "lowerwhileattached", "lowered_idle", "raisetodetach", "idle"};
  EXPECT_EQ(states, expected);
  // Losing the parent shows that the load was really released, and the position shows how far it
  // was carried: the outer track's 10 units in x, with the height unchanged.
  EXPECT_EQ(c.body->transform().parent(), nullptr);
  EXPECT_EQ(c.body->transform().position(), Vec3(10, 0.5f, 0));  // the set-down mark
  EXPECT_FALSE(magnet->ufoisattatched);
  EXPECT_TRUE(inner->isClosed());
  EXPECT_TRUE(hangar->isopen);
  step(100);
  EXPECT_EQ(states.size(), expected.size());  // it lowers on its own once only
}

// The body asks for the lowering directly. After the magnet is put back to idle the test withdraws
// nothing, so staying idle for ten steps shows that the latch stops a second lowering.
TEST_F(CraneSequenceTest, WithoutAButtonTheOtherLatchGuardsTheOneLowering) {
  magnet->physicalbuttonscript.reset();
  c.body->BeginGantryPulleyMagnetLower(true);
  run();
  EXPECT_TRUE(magnet->gantryprocessbegun);
  EXPECT_FALSE(magnet->gantryprocessfinishing);
  magnet->setStateIdle();
  run(10);
  EXPECT_TRUE(magnet->idle);
}

// In flight mode the load is the craft's root, so the request goes through the root and the root
// is what hangs from the attach point.
TEST_F(CraneSequenceTest, InFlightModeTheCraneCarriesTheRootAndLeavesTheBody) {
  c.hatch->FlightMode = true;
  magnet->ufo_root_parentGameObj.reset(&c.root->object());
  auto* node = object("Node").add<navpath_node>();
  c.body->nodetomodify.reset(node);
  c.root->BeginGantryPulleyMagnetLower(true);
  run();
  EXPECT_TRUE(magnet->lowertoattach);
  magnet->AttachUfo();
  EXPECT_EQ(c.root->transform().parent(), attach);
  EXPECT_EQ(c.body->transform().parent(), nullptr);
  // Retrieving is switched on to show the contrast: outside flight mode detaching now would set
  // finishlanding, as the retrieval test checks, but here the body and its node stay untouched.
  magnet->retrievingufo = true;
  magnet->DetachUfo();
  EXPECT_EQ(c.root->transform().parent(), nullptr);
  EXPECT_FALSE(c.body->finishlanding);
  EXPECT_EQ(node->transform().position(), Vec3());
}

// A second inner track must not upset the one opening: the door is under way but not yet open, and
// the outer track still waits for it to finish.
TEST_F(CraneSequenceTest, TwoInnerTracksAskTheHangarDoorOnceEach) {
  door* second = make_door("Second inner", {0, 9, 0}, {0, 9, 2}, 5);
  magnet->gantrycranetrackinner = {inner, second};
  step();
  magnet->setStateRaiseAttachedIdle();
  EXPECT_TRUE(hangar->opening);
  EXPECT_TRUE(hangar->ismoving);
  EXPECT_FALSE(hangar->open);
  EXPECT_FALSE(outer->ismoving);
}

TEST_F(CraneSequenceTest, ARetrievalSetsTheBodyDownToLandAndOpensTheHatch) {
  magnet->AttachUfo();
  c.body->object().set_active(true);
  c.body->Finish_lowering_ufo();
  // Finishing the process on the button passes the retrieving state on to both tracks and sends
  // off the outer one.
  gantry->finishUfoGantryProcess();
  EXPECT_TRUE(gantry->retrievingufo);
  EXPECT_TRUE(outer->retrievingufo && inner->retrievingufo);
  EXPECT_TRUE(outer->ismoving);  // it stood closed
  magnet->setRetrievingUfoState(true);
  // Detaching while retrieving only marks the body for landing. The next step carries the landing
  // out, swapping the body object for the hatch, which begins to open.
  magnet->DetachUfo();
  EXPECT_TRUE(c.body->finishlanding);
  c.base->setActive(false);
  run();
  EXPECT_FALSE(c.body->object().active_self());
  EXPECT_TRUE(c.hatch->object().active_self());
  EXPECT_TRUE(c.hatch->opening);
  EXPECT_TRUE(shown(c.base->pilotseatrendererscript));
}

// Same landing as in a retrieval, but with a lowering request pending. The landing mark is used
// up, yet the body stays active and the hatch stays off, so the crane still finds the body there.
TEST_F(CraneSequenceTest, ALandingWithTheCraneCalledDoesNotOpenTheHatch) {
  c.body->object().set_active(true);
  c.body->finishlanding = true;
  c.body->BeginGantryPulleyMagnetLower(true);
  c.body->Finish_lowering_ufo();
  run();
  EXPECT_FALSE(c.body->finishlanding);
  EXPECT_TRUE(c.body->object().active_self());
  EXPECT_FALSE(c.hatch->object().active_self());
}

// ---- following paths ----

struct PathTest : craft_scene::CraftFixture {
  navpath_manager* path = nullptr;
  std::vector<navpath_node*> nodes;

  // A path through `points`, each node a 1-unit volume; the last is the end.
  void make_path(const std::vector<Vec3>& points) {
    // The points must not be empty, since the last node made is marked as the end. Nodes come
    // before the manager, and each gets its reference back to it only once the manager exists.
    host::SceneObject& m = object("Path");
    std::vector<host::Ref<host::SceneObject>> list;
    for (size_t i = 0; i < points.size(); ++i) {
      host::SceneObject& n = volume("Node " + std::to_string(i), points[i], {1, 1, 1});
      auto* node = n.add<navpath_node>();
      nodes.push_back(node);
      list.emplace_back(&n);
    }
    nodes.back()->IsEndNode = true;
    path = m.add<navpath_manager>();
    path->nodeList = list;
    path->nodeArray = list;  // created already: as at its creation
    for (auto* n : nodes) n->navpathManagerScript.reset(path);
  }
  // A kinematic body for the node contacts.
  static void carry(host::SceneObject& o) {
    // Kinematic and without gravity, so that only the craft's own movement changes its position
    // while the body still takes part in contacts.
    auto* rb = o.add<host::Rigidbody>();
    rb->is_kinematic = true;
    rb->use_gravity = false;
    o.add<host::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  }
};

TEST_F(PathTest, TheBodyHoversAlongItsPathAndLandsAtItsEnd) {
  Parked c = make_parked();
  make_path({{0, 3, 5}, {0, 3, 10}});
  c.body->object().set_active(true);
  carry(c.body->object());
  c.body->navpathmanscript.reset(path);
  path->ufosportsmodelflyscript.reset(c.body);
  c.body->speed = 5;
  c.body->GAMEOBJECTACTIVEANDON = true;
  step();
  c.body->ufoHover();
  c.body->shouldfollowpath = true;
  step_until([&] { return !c.body->shouldfollowpath; }, 500);
  EXPECT_FALSE(c.body->shouldfollowpath);
  // The index stays on the last node, 1 of 0 and 1, instead of running past the list.
  EXPECT_EQ(path->getNextNodeInPath(), 1);
  // Contact comes before the centres meet: half the node's 1 unit plus half the carrier's 0.5 is
  // 0.75, hence a limit of 1.
  EXPECT_LT(host::distance(c.body->transform().position(), Vec3(0, 3, 10)), 1);  // on touching the end node
  EXPECT_TRUE(c.body->ufo_hover);
  c.body->finishFollowPath();
  step();
  EXPECT_TRUE(nodes.front()->IsStartNode);

  c.body->ufoLand();  // the x-ray finish volume's call
  // The landing ends by switching the body off and the hatch on, so the body's activity serves as
  // the end signal.
  step_until([&] { return !c.body->object().active_self(); }, 200);
  EXPECT_FALSE(c.body->object().active_self());
  EXPECT_TRUE(c.hatch->object().active_self());
  EXPECT_TRUE(c.hatch->opening);
}

TEST_F(PathTest, TheSecondCraftReachesANodeAtItsSpeedAndVanishesAtTheEnd) {
  make_path({{0, 0, 10}, {0, 0, 30}});
  host::SceneObject& o = object("SSP craft");
  o.tag = "ssp_vehicle";
  carry(o);
  auto* craft = o.add<SSP_Craft>();
  craft->startScale = {2, 2, 2};
  // The craft is given only its path, its start index and the follow flag; the start scale is
  // expected to be applied by the craft itself.
  craft->navpathmanscript.reset(path);
  craft->shouldfollowpath = true;
  nodes[0]->IsEndNode = false;
  nodes[0]->shouldLookAtnextNode = false;
  path->nextNode = 0;
  // With node 0 switched off no contact hands the path on: the craft
  // reaches the node and holds there.
  nodes[0]->object().set_active(false);
  step(250);  // 5 s at 2 units a second
  EXPECT_EQ(o.transform().local_scale(), Vec3(2, 2, 2));
  EXPECT_NEAR(o.transform().position().z, 10, 1e-3f);
  step(50);
  EXPECT_NEAR(o.transform().position().z, 10, 1e-3f);  // waits for the path to advance
  // Switched on again, the node touches the waiting craft and the path moves on. The remaining 20
  // units at 2 a second take about 500 steps, well inside the limit.
  nodes[0]->object().set_active(true);
  step_until([&] { return !o.active_self(); }, 1000);
  EXPECT_FALSE(o.active_self());
  EXPECT_FALSE(craft->shouldfollowpath);
  EXPECT_NEAR(o.transform().position().z, 30, 1);  // stopped on touching the end node
}

}  // namespace
