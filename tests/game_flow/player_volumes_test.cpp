/*
 * Moves trigger volumes onto a player rig that holds still and checks what entering, staying and
 * leaving do to it. The Volumes fixture owns the scene and makes the boxes at a distance; a test
 * adds a trigger component, wires its references, runs a first frame for the start steps, then
 * uses step_in and step_out. Results are read from the player's collider, obstacle and pose, from
 * the HUD fade and from objects the volumes point to. Since the rig is kinematic, any change in
 * its place comes from a volume and not from falling or being pushed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "characters/friendly_npc.h"
#include "characters/navpath_manager.h"
#include "game_flow/objective_complete_trigger.h"
#include "game_flow/phase1_report_experiment_trigger.h"
#include "game_flow/pilot_seat_trigger.h"
#include "game_flow/player_collider_trigger.h"
#include "game_flow/player_crouch_trigger.h"
#include "game_flow/player_hint_cylinder.h"
#include "game_flow/player_teleport_trigger.h"
#include "game_flow/xrayanalysisfinishtrigger.h"
#include "game_flow/xrayanalysistrigger.h"
#include "tests/weapons/rig_scene.h"
#include "world/physical_button.h"
#include "world/ufo_pilotseat.h"
#include "world/ufo_sportsmodel_fly.h"

namespace {
using host::Vec3;

// The rig held still (kinematic) so that only the volumes move it, and a
// helper making volumes away from it that are then moved onto it.
struct Volumes {
  test::RigScene s{[](test::RigScene& r) { r.body->is_kinematic = true; }};

  // The default place is far from the rig, so nothing is entered while a test is still adding
  // components and references. The contact begins when the test moves the box.
  host::SceneObject& volume(const char* name, Vec3 at = {40, 1, 40}) {
    auto& o = s.world.create_object(name);
    o.layer = 10;
    o.transform().set_position(at);
    auto* box = o.add<host::BoxCollider>();
    box->is_trigger = true;
    box->size = {3, 2, 3};
    return o;
  }
  host::BoxCollider* player_box() const { return s.player->get<host::BoxCollider>(); }
  host::NavObstacle* obstacle() const { return s.player->get<host::NavObstacle>(); }
  Vec3 size() const { return player_box()->size; }
  // Moves `o` onto the player, steps, then away again and steps.
  void step_in(host::SceneObject& o) {
    o.transform().set_position(s.player->transform().position());
    s.frames(2);
  }
  void step_out(host::SceneObject& o) {
    // Not the place where volumes are created: z is -40 instead of 40, so a used box isn't put
    // back among those still waiting.
    o.transform().set_position({40, 1, -40});
    s.frames(2);
  }
};

// ---------------------------------------------------------------- crouch

enum class Mode { Crouch, Half, Stand };

// One row is a walk through one or more volumes, with the state expected after the last has been
// left. The flags and sizes must survive leaving, since they are checked outside.
struct CrouchCase {
  const char* name;
  std::vector<Mode> volumes;  // entered in turn
  Vec3 size_after;
  float lift;  // how far the stand-up raised the rig
  bool crouching, half;
};

TEST(PlayerVolumes, CrouchVolumesResizeTheColliderAndObstacleAndStandUpLifts) {
  const Vec3 shrink{1.750176f, 1.4313335f, 1.750176f};
  const Vec3 stand = game::PlayerCrouchTrigger::kStandSize;
  const Vec3 custom{1.6f, 2.0f, 1.6f};
  // Crouch and half-crouch share one size and differ in the flag they set. Standing up lifts by
  // 2.5 once, even after a crouch followed by a half-crouch, where a lift for each would give 5. A
  // stand volume met while already standing does nothing, so the box keeps kPlayerBox and doesn't
  // become kStandSize.
  const CrouchCase cases[] = {
      {"crouch", {Mode::Crouch}, shrink, 0, true, false},
      {"half-crouch", {Mode::Half}, shrink, 0, false, true},
      {"crouch then stand", {Mode::Crouch, Mode::Stand}, stand, 2.5f, false, false},
      {"half then stand", {Mode::Half, Mode::Stand}, stand, 2.5f, false, false},
      {"half after crouch, then stand once", {Mode::Crouch, Mode::Half, Mode::Stand}, stand, 2.5f, false, false},
      {"stand while standing", {Mode::Stand}, test::kPlayerBox, 0, false, false},
      {"crouch twice", {Mode::Crouch, Mode::Crouch}, shrink, 0, true, false},
  };
  for (const CrouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Volumes t;
    t.s.frames(1);
    // Taken after the first frame, so that the lift is measured from the settled start height. A
    // kinematic body doesn't fall back, which is why the 2.5 can still be read after leaving.
    const float y0 = t.s.player->transform().position().y;
    for (Mode m : c.volumes) {
      auto& o = t.volume("Crouch");
      auto* v = o.add<game::PlayerCrouchTrigger>();
      v->playermovementscript.reset(t.s.rig);
      v->playerboxcollider.reset(t.player_box());
      v->playernavmeshobstacle.reset(t.obstacle());
      v->onTriggerEnter = true;
      // Stand has no switch of its own: it is the volume with both of these left false.
      v->TriggerCrouch = m == Mode::Crouch;
      v->TriggerSemiCrouch = m == Mode::Half;
      t.step_in(o);
      if (m != Mode::Stand) {
        EXPECT_EQ(t.size(), shrink);  // inside
      }
      t.step_out(o);
    }
    EXPECT_EQ(t.size(), c.size_after);
    // The navigation obstacle must keep the same size as the collider, or other characters would
    // plan their way around a body of the wrong size.
    EXPECT_EQ(t.obstacle()->size, c.size_after);
    EXPECT_NEAR(t.s.player->transform().position().y - y0, c.lift, 1e-4);
    EXPECT_EQ(t.s.rig->isCrouching, c.crouching);
    EXPECT_EQ(t.s.rig->isSemiCrouching, c.half);
  }
  // A scene-set crouch size.
  Volumes t;
  auto& o = t.volume("Crouch");
  auto* v = o.add<game::PlayerCrouchTrigger>();
  v->playermovementscript.reset(t.s.rig);
  v->playerboxcollider.reset(t.player_box());
  v->playernavmeshobstacle.reset(t.obstacle());
  v->onTriggerExit = true;  // acts on leaving only
  v->TriggerCrouch = true;
  v->playerBoxColliderShrinkSize = custom;
  t.s.frames(1);
  t.step_in(o);
  // Entering leaves the box untouched because onTriggerEnter is not set; the size set on the
  // volume, and not the default shrink size, arrives on the way out.
  EXPECT_EQ(t.size(), test::kPlayerBox);
  t.step_out(o);
  EXPECT_EQ(t.size(), custom);
}

// ---------------------------------------------------------------- narrow passage

TEST(PlayerVolumes, NarrowPassageHoldsTheOthersDisarmedAndResizesThePlayer) {
  Volumes t;
  host::SceneObject* others[3];
  for (int i = 0; i < 3; ++i) others[i] = &t.volume("Other", {-40, 1, 10.0f * i});
  auto& passage = t.volume("Passage");
  auto* p = passage.add<game::PlayerColliderTrigger>();
  p->otherTrigger1.reset(others[0]);
  p->otherTrigger2.reset(others[1]);
  p->otherTrigger3.reset(others[2]);
  p->playerBoxCollider.reset(t.player_box());
  p->playernavmeshobst.reset(t.obstacle());
  p->shouldshrinkplayerboundingbox = true;
  // A guard standing inside the passage with the player.
  auto& npc = t.s.world.create_object("Guard");
  npc.tag = "npc_enemy";
  npc.add<host::Rigidbody>()->is_kinematic = true;
  npc.add<host::BoxCollider>()->size = {1, 3, 1};
  npc.transform().set_position({60, 1, 60});
  t.s.frames(1);
  // Counts the other volumes whose colliders are on. A bool adds 0 or 1, so 3 means all armed and
  // 0 all held off.
  auto armed = [&] {
    int n = 0;
    for (auto* o : others) n += o->get<host::BoxCollider>()->enabled();
    return n;
  };
  ASSERT_EQ(armed(), 3);

  passage.transform().set_position(t.s.player->transform().position());
  // The guard's box is 1 wide, so at an offset of 0.8 it spans 0.3 to 1.3 and stays within the
  // passage's half-width of 1.5. Player and guard are thus inside together.
  npc.transform().set_position(t.s.player->transform().position() + Vec3(0.8f, 0, 0));
  t.s.frames(2);
  EXPECT_EQ(armed(), 0);
  EXPECT_TRUE(p->playerornpcinsidetrigger);
  EXPECT_EQ(t.size(), game::PlayerColliderTrigger::kShrinkSize);
  EXPECT_EQ(t.obstacle()->size, game::PlayerColliderTrigger::kShrinkSize);

  npc.transform().set_position({-40, 1, -40});  // the first to leave re-arms them
  t.s.frames(2);
  // The guard leaving is enough to switch the others on again, although the player is still
  // inside. The player's stay then raises the inside flag once more but doesn't disarm them a
  // second time.
  EXPECT_EQ(armed(), 3);
  EXPECT_TRUE(p->playerornpcinsidetrigger);  // the player's stay sets it again
  EXPECT_FALSE(p->closedoortimer);

  passage.transform().set_position({40, 1, -40});  // the player out: grow pending
  t.s.frames(2);
  EXPECT_EQ(armed(), 3);
  EXPECT_TRUE(p->closedoortimer);
  EXPECT_EQ(t.size(), game::PlayerColliderTrigger::kShrinkSize);  // its switch is off
  // Leaving records the wish to grow and keeps it while the switch is off. Once
  // shouldgrowplayerboundingbox is set, the next frame resizes the box and clears the request, so
  // it is carried out once.
  EXPECT_TRUE(p->growplayerboxcollider);
  p->shouldgrowplayerboundingbox = true;
  t.s.frames(1);
  EXPECT_EQ(t.size(), game::PlayerColliderTrigger::kGrowSize);
  EXPECT_FALSE(p->growplayerboxcollider);
}

// ---------------------------------------------------------------- teleport

TEST(PlayerVolumes, TeleportLandsTheRigOnItsMarkAtBlackAndTheViewClearsAgain) {
  Volumes t;
  auto* overlay = t.s.world.create_object("Overlay").add<host::ui::Image>();
  overlay->color = host::Color::clear();
  t.s.hud->damageImage.reset(overlay);
  auto& mark = t.s.world.create_object("Mark");
  mark.transform().set_position({12, test::kStandHeight, 30});
  auto& o = t.volume("Teleport");
  auto* v = o.add<game::PlayerTeleportTrigger>();
  v->playermovementscript.reset(t.s.rig);
  v->playerhealthscript.reset(t.s.hud);
  v->target.reset(&mark.transform());
  v->ontriggerenter = true;
  v->fadeintime = 0.5f;
  v->fadeouttime = 0.5f;
  t.s.frames(1);
  const Vec3 start = t.s.player->transform().position();
  t.step_in(o);
  EXPECT_TRUE(t.s.hud->InterludeFadeIn);
  int frames = 0;
  // The limit of 100 frames keeps a fade that never ends from hanging the run.
  while (t.s.hud->InterludeFadeIn && frames < 100) {
    EXPECT_EQ(t.s.player->transform().position(), start);  // not before black
    t.s.frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 20);  // 0.5 s at 0.02 s a frame, less the two frames of stepping in
  // The rig has to be on its mark in the same frame in which the fade-in flag drops, while the
  // view is still black, so that the jump isn't seen.
  EXPECT_EQ(t.s.player->transform().position(), mark.transform().position());
  EXPECT_NEAR(t.s.player->transform().euler_angles().y, 90, 1e-3);
  EXPECT_GT(overlay->color.a, 0.9f);  // black
  // 60 frames are 1.2 seconds, more than twice the fade-out time of 0.5, so the overlay has time
  // to clear completely.
  t.s.frames(60);
  EXPECT_LT(overlay->color.a, 0.05f);
  EXPECT_FALSE(t.s.hud->Interlude);
}

// ---------------------------------------------------------------- hints

TEST(PlayerVolumes, HintMarkersShowOneAtATimeInOrder) {
  for (bool hints_on : {true, false}) {
    SCOPED_TRACE(hints_on);
    Volumes t;
    t.s.record->ShowLocationHints = hints_on;
    game::PlayerHintCylinder* markers[3];
    for (int i = 0; i < 3; ++i) {
      // The boxes stand 10 apart and are 3 wide, so moving one onto the player doesn't touch
      // another.
      auto& o = t.volume("Hint", {40.0f + 10 * i, 1, 40});
      o.add<host::MeshRenderer>();
      markers[i] = o.add<game::PlayerHintCylinder>();
      markers[i]->onTriggerEnter = true;
      markers[i]->GameSettings.reset(t.s.settings);
      markers[i]->startHidden = i > 0;
      markers[i]->startdisabled = i > 0;
    }
    // Each marker points to the one that follows; the last has no successor, so finishing it
    // leaves nothing on show.
    for (int i = 0; i < 2; ++i) markers[i]->hintcylindertotriggeronfinish.reset(markers[i + 1]);
    t.s.frames(1);
    auto shown = [&] {
      // One letter for each marker: A is visible and armed, s is visible but disarmed, and a dash
      // is hidden, whatever its armed state.
      std::string out;
      for (auto* m : markers) out += m->get<host::MeshRenderer>()->enabled() ? (m->armed() ? 'A' : 's') : '-';
      return out;
    };
    EXPECT_EQ(shown(), hints_on ? "A--" : "---");
    // With hints on, the string goes from "A--" to "-A-", then "--A", then "---". With hints off
    // the same walk is made, and the check after the loop shows that no marker was opened along
    // the way.
    for (int i = 0; i < 3; ++i) {
      t.step_in(markers[i]->object());
      t.step_out(markers[i]->object());
      if (hints_on) {
        EXPECT_EQ(shown(), i == 0 ? "-A-" : (i == 1 ? "--A" : "---")) << i;
      }
    }
    if (!hints_on) {
      EXPECT_EQ(shown(), "---");  // a disarmed marker never reacts
    }
  }
}

// ---------------------------------------------------------------- seat, path, x-ray

TEST(PlayerVolumes, PilotSeatVolumeSeatsThePlayerAndDisarms) {
  Volumes t;
  auto* seat = t.s.world.create_object("Seat").add<game::ufo_pilotseat>();
  seat->playermovementscript.reset(t.s.rig);
  auto& mount = t.s.world.create_object("Mount");
  mount.transform().set_position({5, 3, 5});
  auto& o = t.volume("SeatVolume");
  auto* v = o.add<game::PilotSeatTrigger>();
  v->startdisabled = true;  // no effect on this volume
  v->ufopilotseatscript.reset(seat);
  v->playerseatmount.reset(&mount.transform());
  v->onTriggerEnter = v->disableonexit = v->playhatchcloseanim = true;
  t.s.frames(1);
  EXPECT_TRUE(v->armed());
  t.step_in(o);
  EXPECT_TRUE(seat->playhatchcloseanim);
  EXPECT_EQ(t.s.player->transform().parent(), &mount.transform());
  // There is no step_out here: the volume is already disarmed by the end of the two frames that
  // step_in runs.
  EXPECT_FALSE(v->armed());
}

TEST(PlayerVolumes, PathVolumeSendsTheScientistAndArmsTheNext) {
  Volumes t;
  auto& sci = t.s.world.create_object("Scientist");
  auto* npc = sci.add<game::friendly_npc>();
  auto* path = t.s.world.create_object("Path").add<game::navpath_manager>();
  auto& next = t.volume("Next");
  auto* next_volume = next.add<game::trigger>();
  next_volume->startdisabled = true;
  auto& o = t.volume("Report");
  auto* v = o.add<game::Phase1ReportExperimentTrigger>();
  v->onTriggerEnter = true;
  v->npcscripttotrigger.reset(npc);
  v->navpathmanagerscript.reset(path);
  v->triggerobjtoenable.reset(next_volume);
  t.s.frames(1);
  // On a plain trigger startdisabled does take effect, unlike on the pilot seat volume. If this
  // were not so, the later check that the volume got armed would prove nothing.
  ASSERT_FALSE(next_volume->armed());
  t.step_in(o);
  EXPECT_EQ(npc->navpathManagerScript.get(), path);
  // The character keeps two references, the path script and the object that carries it, and both
  // have to be set for the same path.
  EXPECT_EQ(npc->NavPathManagerObject.get(), &path->object());
  EXPECT_TRUE(npc->HasNavPath());
  EXPECT_TRUE(next_volume->armed());
  EXPECT_TRUE(v->armed());  // stays armed
}

TEST(PlayerVolumes, XrayVolumesStartDisarmedThenUnlockAndLand) {
  Volumes t;
  auto* button = t.s.world.create_object("Button").add<game::PhysicalButton>();
  button->startlocked = true;  // its start takes the lock from here
  auto* craft = t.s.world.create_object("CraftModel").add<game::ufo_sportsmodel_fly>();
  auto& first = t.volume("Xray");
  auto* x = first.add<game::xrayanalysistrigger>();
  x->buttonscript.reset(button);
  x->disableonfinish = true;
  auto& objective_box = t.volume("ObjectiveVolume");
  auto* objective = objective_box.add<game::ObjectiveCompleteTrigger>();
  // Switched off by hand, so that finding it on at the end can be put down to the finish volume.
  objective_box.get<host::BoxCollider>()->set_enabled(false);
  auto& last = t.volume("XrayFinish");
  auto* f = last.add<game::xrayanalysisfinishtrigger>();
  f->ufosportsmodelflyscript.reset(craft);
  f->objectivecompletetriggertoenable.reset(objective);
  t.s.frames(1);
  // Neither x-ray volume was given startdisabled, yet both are off after their first frame: they
  // disarm themselves at start and wait for EnableTrigger.
  EXPECT_FALSE(first.get<host::BoxCollider>()->enabled());
  EXPECT_FALSE(last.get<host::BoxCollider>()->enabled());
  t.step_in(first);  // disarmed: nothing
  EXPECT_TRUE(button->islocked);
  // The box is moved away before it is armed, so that the next step_in is a fresh entry and not a
  // contact that was already there.
  t.step_out(first);
  x->EnableTrigger();
  t.step_in(first);
  EXPECT_FALSE(button->islocked);
  EXPECT_FALSE(first.get<host::BoxCollider>()->enabled());  // disableonfinish
  f->EnableTrigger();
  t.step_in(last);
  EXPECT_TRUE(craft->finishlanding);
  EXPECT_TRUE(objective_box.get<host::BoxCollider>()->enabled());
  // The first volume had disableonfinish set and switched itself off after its work; this one
  // leaves the flag unset.
  EXPECT_TRUE(last.get<host::BoxCollider>()->enabled());  // stays armed without disableonfinish
}

}  // namespace
