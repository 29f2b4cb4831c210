#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game_flow/objective_complete_trigger.h"
#include "game_flow/objective_enable_trigger.h"
#include "game_flow/scene_load_trigger.h"
#include "game_flow/scene_trigger.h"
#include "tests/log_count.h"
#include "tests/weapons/rig_scene.h"

namespace {
using game::ObjectiveCompleteTrigger;
using game::ObjectiveEnableTrigger;
using host::Color;

constexpr float kStep = 0.02f;  // the rig scene's frame

// The rig with three objective lines, a complete trigger on line 1 and an
// enable trigger (disarmed) for the next objective, both small volumes far
// from the player; a scene exit (without a display, so it never loads) and a
// story event to fire at the end.
struct Objectives {
  host::ui::Text* lines[3] = {};
  ObjectiveCompleteTrigger* complete = nullptr;
  ObjectiveEnableTrigger* enable = nullptr;
  game::SceneLoadTrigger* exit = nullptr;
  game::SceneTrigger* story = nullptr;
  test::RigScene s;  // last: its build fills the members above

  explicit Objectives(const std::function<void(Objectives&)>& configure = {})
      : s([&](test::RigScene& r) { build(r, configure); }) {}

  host::SceneObject& volume(test::RigScene& r, const char* name, host::Vec3 at) {
    auto& o = r.world.create_object(name);
    o.transform().set_position(at);
    o.layer = 10;
    auto* box = o.add<host::BoxCollider>();
    box->is_trigger = true;
    box->size = {2, 1, 2};
    return o;
  }

  void build(test::RigScene& r, const std::function<void(Objectives&)>& configure) {
    lines[0] = r.hud->Objective1;
    for (int i = 1; i < 3; ++i) lines[i] = r.world.create_object("Objective").add<host::ui::Text>();
    r.hud->Objective2.reset(lines[1]);
    r.hud->Objective3.reset(lines[2]);
    complete = volume(r, "Complete", {20, 0.5f, 0}).add<ObjectiveCompleteTrigger>();
    complete->onTriggerEnter = true;
    complete->playerhealthscript.reset(r.hud);
    complete->ObjectiveTextToApplyTo.reset(lines[0]);
    host::SceneObject& next = volume(r, "Next", {-20, 0.5f, 0});
    next.get<host::BoxCollider>()->set_enabled(false);
    enable = next.add<ObjectiveEnableTrigger>();
    enable->onTriggerEnter = enable->resetandchangeobjtext = true;
    enable->playerhealthscript.reset(r.hud);
    enable->objtext1 = "Open the hangar";
    enable->objtext2 = "Find the lift";
    complete->objentrigger.reset(enable);
    exit = r.world.create_object("Exit").add<game::SceneLoadTrigger>();
    story = r.world.create_object("Story").add<game::SceneTrigger>();
    if (configure) configure(*this);
  }

  void walk_into(host::Component& c) {
    c.transform().set_position(s.player->transform().position());
    s.frames(2);
  }
  float alpha(int line) const { return lines[line]->color.a; }
};

// Frames of waiting before a fade: the wait adds up frame times in floats.
int wait_frames(float delay) {
  int n = 0;
  for (float waited = 0; waited < delay; waited += kStep) ++n;
  return n;
}

// The alpha after n frames of fading: each frame keeps 1 - ot of the last
// frame's alpha, ot growing by one frame's share of the fade before the next.
float expected_alpha(int n, float fade_seconds) {
  double a = 1, ot = 0;
  for (int k = 0; k < n; ++k) {
    a *= 1 - ot;
    ot += kStep / fade_seconds;
  }
  return static_cast<float>(a);
}

TEST(Objectives, ACompletedLineTurnsGreenWaitsThenFadesToABlank) {
  Objectives t;
  t.s.frames(1);
  t.s.hud->PrepObjective1Text("Get past the guard");
  t.s.hud->resetAndChangeObjText(true);
  t.s.frames(1);
  ASSERT_EQ(t.lines[0]->color, t.s.hud->objectivePendingTxtColour);
  t.complete->TimedTriggerStart(nullptr);  // TimeToFade 5, fade 10 s
  EXPECT_TRUE(t.s.hud->Objective1Complete);
  EXPECT_EQ(t.lines[0]->color, Color(0, 1, 0, 1));

  struct Sample {
    float seconds;  // since completion
    const char* text;
  };
  // The wait, then the fade: its first frame still at alpha 1.
  const int wait = wait_frames(5);
  const Sample samples[] = {{1, "Get past the guard"},  {4.98f, "Get past the guard"}, {5.02f, "Get past the guard"},
                            {5.2f, "Get past the guard"}, {5.5f, "Get past the guard"}, {6, "Get past the guard"},
                            {9, "Get past the guard"},    {14.9f, "Get past the guard"}, {15.1f, " "}};
  int done = 0;
  for (Sample c : samples) {
    SCOPED_TRACE(c.seconds);
    const int frames = static_cast<int>(std::lround(c.seconds / kStep));
    t.s.frames(frames - done);
    done = frames;
    const int fading = frames - wait;
    if (fading <= 500) {
      const float want = fading <= 0 ? 1 : expected_alpha(fading, 10);
      EXPECT_NEAR(t.alpha(0), want, 1e-4);
      EXPECT_EQ(t.lines[0]->color.g, 1);
      EXPECT_EQ(t.lines[0]->color.r, 0);
    }
    EXPECT_EQ(t.lines[0]->text, c.text);
  }
  EXPECT_LT(expected_alpha(50, 10), 0.1f);  // nearly transparent within the first second
  EXPECT_FALSE(t.s.hud->ObjectiveToFade);
}

TEST(Objectives, CompletingAnotherLineHandsTheFadeOnWhereItWas) {
  Objectives t;
  t.s.frames(1);
  t.s.hud->ChangeObjectiveToComplete(t.lines[0], 0);
  t.s.frames(30);
  const Color partly = t.lines[0]->color;
  const float ot = t.s.hud->ot;
  ASSERT_GT(ot, 0);
  t.s.hud->ChangeObjectiveToComplete(t.lines[1], 1);
  t.s.frames(wait_frames(1));
  EXPECT_EQ(t.lines[0]->color, partly);  // left where it was, text kept
  EXPECT_NE(t.lines[0]->text, " ");
  EXPECT_EQ(t.lines[1]->color, Color(0, 1, 0, 1));
  EXPECT_EQ(t.s.hud->ot, ot);  // the wait leaves the progress alone
  t.s.frames(1);  // the wait is over: the fade goes on from line 1's progress
  EXPECT_NEAR(t.lines[1]->color.a, 1 - ot, 1e-6);
}

struct ChainCase {
  const char* name;
  bool from_code, timed;
  bool next_armed, next_texts, exit_fired, story_fired;
};

TEST(Objectives, CompletionArmsOrFiresTheNextObjectiveAndFromCodeTheExitAndStory) {
  const ChainCase cases[] = {
      {"contact, next armed", false, false, true, false, false, false},
      {"contact, next fired", false, true, false, true, false, false},
      {"from code, next armed", true, false, true, false, true, true},
      {"from code, next fired", true, true, false, true, true, true},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    Objectives t([&](Objectives& o) {
      o.complete->usetimedtrigger = c.timed;
      o.complete->sceneloadtriggeronfinish.reset(o.exit);
      o.complete->scenetriggerobjonfinish.reset(o.story);
    });
    t.s.frames(1);
    if (c.from_code)
      t.complete->TimedTriggerStart(nullptr);
    else
      t.walk_into(*t.complete);
    t.s.frames(1);
    // Fired at once, the next objective's texts clear the marks again.
    EXPECT_EQ(t.s.hud->Objective1Complete, !c.timed);
    EXPECT_FALSE(t.complete->get<host::BoxCollider>()->enabled());  // disableonfinish
    EXPECT_EQ(t.enable->get<host::BoxCollider>()->enabled(), c.next_armed);
    EXPECT_EQ(t.lines[1]->text == "Find the lift", c.next_texts);
    // The exit has no display to fade, so a call shows as its one error line.
    EXPECT_EQ(test::errors(t.s.world.log(), "TimedTriggerStart does nothing") == 1, c.exit_fired);
    EXPECT_EQ(t.story->getTriggeredState(), c.story_fired);
    if (c.next_armed) {  // the player sets it by walking in
      t.walk_into(*t.enable);
      EXPECT_EQ(t.lines[0]->text, "Open the hangar");
      EXPECT_EQ(t.lines[1]->text, "Find the lift");
      EXPECT_EQ(t.lines[1]->color, t.s.hud->objectivePendingTxtColour);
      EXPECT_FALSE(t.enable->get<host::BoxCollider>()->enabled());
    }
  }
}

// Both replacement and completion: the marks are cleared, the completed line
// is marked again, and next frame it keeps its green while the others turn
// red. A disarmed trigger fired from code stays disarmed.
TEST(Objectives, ReplacementWithACompletionKeepsTheCompletedLineGreen) {
  Objectives t([](Objectives& o) {
    o.complete->resetandchangeobjtext = true;
    o.complete->objtext1 = "Done";
    o.complete->objtext2 = "Next";
    o.complete->objtext3 = "Later";
    o.complete->get<host::BoxCollider>()->set_enabled(false);
    o.complete->objentrigger.reset();
  });
  t.s.frames(1);
  t.s.hud->Objective2Complete = true;
  t.complete->TimedTriggerStart(nullptr);
  EXPECT_TRUE(t.s.hud->Objective1Complete);
  EXPECT_FALSE(t.s.hud->Objective2Complete);
  EXPECT_FALSE(t.complete->get<host::BoxCollider>()->enabled());
  t.s.frames(1);
  EXPECT_EQ(t.lines[0]->text, "Done");
  EXPECT_EQ(t.lines[1]->text, "Next");
  EXPECT_EQ(t.lines[0]->color, Color(0, 1, 0, 1));
  EXPECT_EQ(t.lines[1]->color, t.s.hud->objectivePendingTxtColour);
  EXPECT_EQ(t.lines[2]->color, t.s.hud->objectivePendingTxtColour);
  t.s.frames(400);
  EXPECT_EQ(t.lines[0]->color, Color(0, 1, 0, 1));  // the replacement dropped its fade
}

TEST(Objectives, MissingDisplayOrLineIsReportedOnce) {
  Objectives t([](Objectives& o) {
    o.complete->playerhealthscript.reset();
    o.complete->objentrigger.reset();
  });
  t.s.frames(1);
  for (int i = 0; i < 3; ++i) t.complete->TimedTriggerStart(nullptr);
  EXPECT_EQ(test::errors(t.s.world.log(), "no player display"), 1u);
  t.complete->playerhealthscript.reset(t.s.hud);
  t.complete->ObjectiveTextToApplyTo.reset();
  for (int i = 0; i < 2; ++i) t.complete->TimedTriggerStart(nullptr);
  EXPECT_EQ(test::errors(t.s.world.log(), "no objective line"), 1u);
  EXPECT_FALSE(t.s.hud->Objective1Complete);
}

}  // namespace
