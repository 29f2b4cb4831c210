/*
 * Tests AnimatorRuntime without a world: each test builds a runtime on a graph, sets parameters or
 * asks for a state, and steps time by hand with advance. Clip events and IK passes come back
 * through the runtime's handlers, while state callbacks come back through a probe behaviour that
 * writes to a journal. Requests made between steps take effect in the next advance, so the tests
 * check states and recorded lines after a step. Exact step sizes matter, since many expectations
 * depend on which step reaches the end of a clip or fade.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/anim/animator_runtime.h"
#include "host/core/strings.h"

namespace {

using host::AnimatorRuntime;
using host::AnimatorStateInfo;

// The runtime creates the probes itself from the type name in the graph, so they cannot be handed
// the fixture's journal and find it here.
std::vector<std::string>* g_journal = nullptr;

// Writes every callback it gets to the journal: "enter b", "update b"...
class runtime_test_probe : public host::StateBehaviour {
  HOST_TYPE(runtime_test_probe)
 public:
  std::string label;
  void on_state_enter(AnimatorRuntime&, const AnimatorStateInfo& s, int) override { note("enter", s); }
  void on_state_update(AnimatorRuntime&, const AnimatorStateInfo& s, int) override { note("update", s); }
  void on_state_exit(AnimatorRuntime&, const AnimatorStateInfo& s, int) override { note("exit", s); }
  void on_state_ik(AnimatorRuntime&, const AnimatorStateInfo& s, int) override { note("ik", s); }

 private:
  void note(const char* what, const AnimatorStateInfo& s) {
    // A probe without a label reports its state's name. A label is needed only to tell two probes
    // on one state apart.
    if (g_journal) g_journal->push_back(std::string(what) + " " + (label.empty() ? s.name : label));
  }
};
// Registration makes the type available by name to the graph texts below and lets "label" be set
// from their "fields".
HOST_REGISTER_DATA(runtime_test_probe, host::StateBehaviour) { t.field("label", &runtime_test_probe::label); }

std::shared_ptr<host::AnimatorGraph> example() {
  std::string err;
  auto g = host::load_animator_graph(std::string(PROJECT_SOURCE_DIR) + "/content/animators/example.json", &err);
  EXPECT_TRUE(g) << err;
  return g;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
// function that has a result. On bad text the test goes on with a null graph.
std::shared_ptr<host::AnimatorGraph> parse(const char* text) {
  std::string err;
  auto g = host::parse_animator_graph(text, "test", &err);
  EXPECT_TRUE(g) << err;
  return g;
}

class Runtime : public ::testing::Test {
 protected:
  void SetUp() override { g_journal = &journal; }
  void TearDown() override { g_journal = nullptr; }

  // Records clip events as "op" or "op(arg)".
  void record_events(AnimatorRuntime& rt) {
    // Replaces any handler set before. Only int and string arguments are written out; events with
    // a float, bool or object argument appear as the bare operation name. The handler captures the
    // fixture, which outlives the runtimes local to a test.
    rt.on_clip_event = [this](const host::ClipEvent& e) {
      std::string s = e.op;
      if (auto* i = std::get_if<int>(&e.arg)) s += "(" + std::to_string(*i) + ")";
      if (auto* t = std::get_if<std::string>(&e.arg)) s += "(" + *t + ")";
      events.push_back(s);
    };
  }
  void run(AnimatorRuntime& rt, float seconds, float dt) {
    // Adding 0.5 rounds the step count to the nearest integer. Without it, 0.45 / 0.05 could come
    // out just under 9 and lose a step to truncation.
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) rt.advance(dt);
  }
  size_t count(const std::string& e) const { return static_cast<size_t>(std::count(events.begin(), events.end(), e)); }

  host::Log log;
  std::vector<std::string> journal;
  std::vector<std::string> events;
};

TEST_F(Runtime, TransitionsFollowBoolIntFloatAndTriggerParameters) {
  AnimatorRuntime rt(example(), &log, "gun");
  ASSERT_TRUE(rt.valid());
  record_events(rt);
  // The clip consumes the shot as the game's view does.
  rt.on_clip_event = [&, inner = rt.on_clip_event](const host::ClipEvent& e) {
    inner(e);
    if (e.op == "ar15Fire") rt.set_bool("isfiring", false);
  };
  rt.advance(0.02f);
  EXPECT_TRUE(rt.current_state().is_name("idle"));
  EXPECT_EQ(rt.current_state().short_name_hash, host::string_hash("idle"));

  rt.set_bool("isfiring", true);
  rt.advance(0.02f);
  AnimatorStateInfo fire = rt.current_state();
  EXPECT_TRUE(fire.is_name("fire"));
  EXPECT_TRUE(fire.is_tag("firing"));
  EXPECT_FLOAT_EQ(fire.length, 0.5f);

  // Float parameter on the second layer.
  rt.set_float("aim", 0.7f);
  // The threshold lies between 0.2 and 0.7. The layers run independently, so the first one can be
  // in fire while this one changes.
  rt.advance(0.02f);
  EXPECT_TRUE(rt.current_state(1).is_name("aiming"));
  rt.set_float("aim", 0.2f);
  rt.advance(0.02f);
  EXPECT_TRUE(rt.current_state(1).is_name("rest"));

  // A trigger leads from any state and is consumed by the transition.
  run(rt, 1.0f, 0.02f);
  ASSERT_TRUE(rt.current_state().is_name("idle"));
  // Set before the trigger so that the way out of "hitcenter1" is blocked from the moment it is
  // entered.
  rt.set_int("animstate", 2);
  rt.set_trigger("hit");
  rt.advance(0.02f);
  EXPECT_TRUE(rt.current_state().is_name("hitcenter1"));
  EXPECT_FALSE(rt.get_bool("hit"));
  // Its way out needs both its exit time and "animstate" equal to 1.
  run(rt, 1.0f, 0.02f);
  EXPECT_TRUE(rt.current_state().is_name("hitcenter1"));
  // The state holds on past its end and its time keeps counting: 1.0 s on a 0.4 s clip is about
  // 2.5. Its events still fire once, as the counts below show.
  EXPECT_GT(rt.current_state().normalized_time, 1.0f);
  rt.set_int("animstate", 1);
  rt.advance(0.02f);
  EXPECT_TRUE(rt.current_state().is_name("idle"));
  EXPECT_EQ(count("addScore(3)"), 1u);
  EXPECT_EQ(count("say(hitcenter1)"), 1u);
  EXPECT_TRUE(log.entries().empty());
}

// A transition is taken at the end of a step, and the new state starts at time 0. Fire is entered
// in the first step, stands at 0.45 s after nine more, and reaches its 0.5 s end in the next,
// which starts the fade with idle at 0. Two more steps of 0.05 s complete the 0.1 s fade, and idle
// carries on from 0.1.
TEST_F(Runtime, ExitTimeCrossFadeReportsCurrentAndNextState) {
  AnimatorRuntime rt(example(), &log);
  rt.set_bool("isfiring", true);
  rt.advance(0.05f);  // idle -> fire
  rt.set_bool("isfiring", false);
  ASSERT_TRUE(rt.current_state().is_name("fire"));
  run(rt, 0.45f, 0.05f);  // fire's clip is 0.5 s; the fade starts at its end
  EXPECT_FALSE(rt.in_transition());
  rt.advance(0.05f);
  ASSERT_TRUE(rt.in_transition());
  EXPECT_TRUE(rt.current_state().is_name("fire"));
  EXPECT_TRUE(rt.next_state().is_name("idle"));
  EXPECT_GE(rt.current_state().normalized_time, 1.0f);
  rt.advance(0.05f);
  EXPECT_TRUE(rt.in_transition());
  // Idle is one second long, so its normalized time equals the seconds played.
  EXPECT_NEAR(rt.next_state().normalized_time, 0.05f, 1e-5f);
  rt.advance(0.05f);  // 0.1 s of fade
  EXPECT_FALSE(rt.in_transition());
  EXPECT_TRUE(rt.current_state().is_name("idle"));
  // Once the fade is over there is no next state, and the info returned says so through valid().
  EXPECT_FALSE(rt.next_state().valid());
  EXPECT_NEAR(rt.current_state().normalized_time, 0.1f, 1e-5f);
}

TEST_F(Runtime, ExitTimeBelowOneOnALoopApplesWithinEachLoop) {
  auto g = parse(R"({"parameters": [{"name": "go", "type": "bool"}],
    "layers": [{"states": [{"name": "loop", "length": 1, "loop": true}, {"name": "out"}],
      "transitions": [{"from": "loop", "to": "out", "exit_time": 0.5, "conditions": [{"parameter": "go"}]}]}]})");
  struct Case {
    float go_at;     // seconds into the loop when "go" is set
    float leaves_at; // when the state changes
  };
  // With a 1 s loop and an exit time of 0.5, a condition met at 0.1 waits until 0.5, and one met
  // at 1.2 waits until 1.5. At 0.7 or 2.9 the exit point of the current loop has already passed,
  // so the state is left at once and not held until the next loop.
  const Case cases[] = {{0.1f, 0.5f}, {0.7f, 0.7f}, {1.2f, 1.5f}, {2.9f, 2.9f}};
  for (const auto& c : cases) {
    AnimatorRuntime rt(g);
    float t = 0, left = -1;
    // A step of zero enters the first state without using up any time, so t matches the time spent
    // in the loop.
    rt.advance(0);
    // The limit of 400 steps is 4 s. If the state is not left by then, left stays at -1 and the
    // check below fails instead of the loop hanging.
    for (int i = 0; i < 400 && left < 0; ++i) {
      // The small margin absorbs the rounding that builds up in a sum of 0.01 steps, which could
      // otherwise set "go" one step late.
      if (t + 1e-4f >= c.go_at) rt.set_bool("go", true);
      rt.advance(0.01f);
      t += 0.01f;
      if (rt.current_state().is_name("out")) left = t;
    }
    // The tolerance is one step plus a little for rounding.
    EXPECT_NEAR(left, c.leaves_at, 0.011f) << "go at " << c.go_at;
  }
}

TEST_F(Runtime, ClipEventsFireOnceEachAsTimePassesThemAlsoAcrossLoops) {
  auto g = parse(R"({"clips": [
      {"name": "cycle", "length": 1, "loop": true, "events": [
        {"time": 0, "call": "start"}, {"time": 0.5, "call": "mid"}, {"time": 1, "call": "end"}]},
      {"name": "once", "length": 0.5, "events": [{"time": 0, "call": "first"}, {"time": 0.5, "call": "last"}]}],
    "parameters": [{"name": "single", "type": "bool"}],
    "layers": [{"states": [{"name": "cycling", "clip": "cycle"}, {"name": "single", "clip": "once"}],
      "transitions": [{"any_state": true, "to": "single", "conditions": [{"parameter": "single"}]}]}]})");

  struct Case {
    const char* what;
    std::vector<float> steps;
    std::vector<std::string> expected;
  };
  // The end of one loop and the start of the next fall on the same instant, and both events fire,
  // in that order. Two seconds therefore finish with "end" and then the "start" of the third loop.
  const std::vector<std::string> two_loops = {"start", "mid", "end", "start", "mid", "end", "start"};
  // The first three cases each add up to 2 s, so the split into steps must not matter. The zero
  // steps show that an event at time 0 fires when the state is entered and is not repeated while
  // time stands still. In the last case, a step that stops on an event fires it, and the next step
  // must not fire it again.
  const Case cases[] = {
      {"small even steps", std::vector<float>(8, 0.25f), two_loops},
      {"uneven steps", {0.0f, 0.0f, 0.3f, 0.45f, 0.6f, 0.65f}, two_loops},
      {"one step over two loops", {2.0f}, two_loops},
      {"a stop exactly on an event", {0.5f, 0.5f, 0.5f}, {"start", "mid", "end", "start", "mid"}},
  };
  for (const auto& c : cases) {
    // A new runtime for each case, since the position in the loop would otherwise carry over.
    AnimatorRuntime rt(g);
    events.clear();
    record_events(rt);
    for (float dt : c.steps) rt.advance(dt);
    EXPECT_EQ(events, c.expected) << c.what;
  }

  // A clip that does not loop fires its events once, however long it stays.
  AnimatorRuntime rt(g);
  events.clear();
  record_events(rt);
  // The any-state condition stays true for the whole run, so the counts of one also show that the
  // transition does not restart the state it has led to.
  rt.set_bool("single", true);
  run(rt, 2.0f, 0.1f);
  EXPECT_EQ(count("first"), 1u);
  EXPECT_EQ(count("last"), 1u);
  EXPECT_TRUE(rt.current_state().is_name("single"));
  // The first step only enters the state; the other 1.9 s on a clip of 0.5 s give about 3.8.
  EXPECT_GT(rt.current_state().normalized_time, 3.0f);
}

TEST_F(Runtime, SpeedParameterAndOverallSpeedScalePlayback) {
  AnimatorRuntime rt(example(), &log);
  record_events(rt);
  rt.set_float("animlength", 2.0f);  // the reload state's speed parameter
  rt.set_bool("reloading", true);
  rt.advance(0.01f);
  ASSERT_TRUE(rt.current_state().is_name("reload"));
  EXPECT_FLOAT_EQ(rt.current_state().speed_multiplier, 2.0f);
  // 0.2 s at double speed is 0.4 s of clip, short of the event at 0.5 s.
  run(rt, 0.2f, 0.01f);
  EXPECT_EQ(count("ar15Reload"), 0u);
  run(rt, 0.1f, 0.01f);  // 0.3 s at double speed: past 0.5 s of clip
  EXPECT_EQ(count("ar15Reload"), 1u);

  rt.speed = 0;  // holds everything
  float n = rt.current_state().normalized_time;
  run(rt, 1.0f, 0.1f);
  EXPECT_FLOAT_EQ(rt.current_state().normalized_time, n);
  rt.speed = 1;
  rt.set_float("animlength", -3.0f);  // never backward
  run(rt, 1.0f, 0.1f);
  // A negative speed parameter acts as 0, so the time stays where it was held, although the
  // overall speed is back at 1.
  EXPECT_FLOAT_EQ(rt.current_state().normalized_time, n);
}

// Entering takes the place of the update in a step, so a state gets its first update one step
// later. IK comes after the updates and transitions, and so goes to the states that are active
// once those are settled.
TEST_F(Runtime, StateBehavioursGetEnterUpdateExitAndIkInOrder) {
  auto g = parse(R"({"parameters": [{"name": "go", "type": "trigger"}],
    "layers": [{"ik": true, "states": [
        {"name": "a", "behaviours": [{"type": "runtime_test_probe"}]},
        {"name": "b", "behaviours": [{"type": "runtime_test_probe"}]},
        {"name": "c", "behaviours": [{"type": "runtime_test_probe"}, {"type": "runtime_test_probe", "fields": {"label": "c2"}}]}],
      "transitions": [
        {"from": "a", "to": "b", "conditions": [{"parameter": "go"}]},
        {"from": "b", "to": "c", "duration": 0.2, "conditions": [{"parameter": "go"}]}]}]})");
  AnimatorRuntime rt(g);
  std::vector<int> ik_layers;
  // The layer's own IK call comes after the state behaviours' calls, and the journal records both
  // so that their order can be compared.
  rt.on_ik = [&](int layer) {
    ik_layers.push_back(layer);
    journal.push_back("layer ik");
  };
  auto step = [&](float dt) {
    // Cleared before each step, so a comparison covers exactly one advance.
    journal.clear();
    rt.advance(dt);
    return journal;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(step(0.1f), (V{"enter a", "ik a", "layer ik"}));
  EXPECT_EQ(step(0.1f), (V{"update a", "ik a", "layer ik"}));
  rt.set_trigger("go");
  EXPECT_EQ(step(0.1f), (V{"exit a", "enter b", "ik b", "layer ik"}));
  EXPECT_EQ(step(0.1f), (V{"update b", "ik b", "layer ik"}));
  rt.set_trigger("go");
  // Cross-fade: the target enters at once, the source exits when the fade ends.
  EXPECT_EQ(step(0.1f), (V{"enter c", "enter c2", "update b", "ik b", "ik c", "ik c2", "layer ik"}));
  // During the fade both states are updated, the source before the target.
  EXPECT_EQ(step(0.1f), (V{"update b", "update c", "update c2", "ik b", "ik c", "ik c2", "layer ik"}));
  // The 0.2 s fade began two steps of 0.1 s ago and ends here: b exits without another update, and
  // c is updated as the only state left.
  EXPECT_EQ(step(0.1f), (V{"exit b", "update c", "update c2", "ik c", "ik c2", "layer ik"}));
  // Seven advances, each with one IK pass on layer 0, also while two states are blending.
  EXPECT_EQ(ik_layers, std::vector<int>(7, 0));

  // Each animator gets its own behaviours, with the file's field values.
  AnimatorRuntime other(g);
  ASSERT_EQ(rt.behaviours(0, 2).size(), 2u);
  // The probes must be separate objects, or state kept by one animator's behaviours would leak
  // into another's.
  EXPECT_NE(rt.behaviours(0, 2)[1].get(), other.behaviours(0, 2)[1].get());
  EXPECT_EQ(static_cast<runtime_test_probe&>(*other.behaviours(0, 2)[1]).label, "c2");
  // Asking for a layer that does not exist gives an empty list, not an access out of range.
  EXPECT_TRUE(rt.behaviours(3, 0).empty());
}

TEST_F(Runtime, UnknownParameterOrWrongTypeLogsOneLineAndChangesNothing) {
  AnimatorRuntime rt(example(), &log, "gun");
  rt.advance(0.02f);
  // One wrong call and a part of the line it must log. The calls capture the runtime by reference
  // and run only in the loop below, so it has to outlive the table.
  struct Misuse {
    const char* what;
    std::function<void()> call;
    const char* line;
  };
  const Misuse cases[] = {
      {"set unknown bool", [&] { rt.set_bool("isFiring", true); }, "no parameter 'isFiring'"},
      {"get unknown int", [&] { EXPECT_EQ(rt.get_int("ammo"), 0); }, "no parameter 'ammo'"},
      {"unknown float", [&] { rt.set_float("", 1.0f); }, "no parameter ''"},
      {"unknown trigger", [&] { rt.set_trigger("boom"); }, "no parameter 'boom'"},
      {"int as bool", [&] { rt.set_bool("animstate", true); }, "'animstate' is int, not bool"},
      {"bool as int", [&] { rt.set_int("isfiring", 1); }, "'isfiring' is bool, not int"},
      {"float as int", [&] { EXPECT_EQ(rt.get_int("aim"), 0); }, "'aim' is float, not int"},
      {"bool as trigger", [&] { rt.set_trigger("isfiring"); }, "'isfiring' is bool, not trigger"},
      {"unknown state", [&] { rt.play("Fire"); }, "no state 'Fire'"},
      {"unknown layer", [&] { rt.play("idle", 7); }, "no layer 7"},
  };
  for (const auto& m : cases) {
    // The log is emptied before each call, so the count below is the number of lines from that
    // call alone.
    log.clear();
    m.call();
    ASSERT_EQ(log.entries().size(), 1u) << m.what;
    EXPECT_NE(log.entries()[0].text.find(m.line), std::string::npos) << m.what << ": " << log.entries()[0].text;
    EXPECT_EQ(log.entries()[0].context, "gun");
  }
  EXPECT_FALSE(rt.has_parameter("isFiring"));
  // After all the misuse, the parameters still hold their defaults, and the step below shows that
  // the refused play requests left nothing pending.
  EXPECT_EQ(rt.get_int("animstate"), 1);
  EXPECT_FALSE(rt.get_bool("isfiring"));
  rt.advance(0.02f);
  EXPECT_TRUE(rt.current_state().is_name("idle"));

  // Triggers take bool access.
  log.clear();
  // A trigger is set, read and cleared here without a log line, unlike the int parameter refused
  // as a bool above.
  rt.set_bool("hit", true);
  EXPECT_TRUE(rt.get_bool("hit"));
  rt.reset_trigger("hit");
  EXPECT_FALSE(rt.get_bool("hit"));
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(Runtime, PlayStartsAStateByNameAtTheNextAdvance) {
  AnimatorRuntime rt(example(), &log);
  record_events(rt);
  rt.set_bool("reloading", true);  // else the reload state would leave at once
  rt.play("reload", -1, 0.5f);     // before the first advance: no idle at all
  // The request is only noted for now, so the state reported is still the layer's default.
  EXPECT_TRUE(rt.current_state().is_name("idle"));
  rt.advance(0.01f);
  EXPECT_TRUE(rt.current_state().is_name("reload"));
  // Starting at 0.5 fires the event that lies exactly there but none from the skipped part. The
  // list also shows that idle was not entered on the way.
  EXPECT_EQ(events, (std::vector<std::string>{"ar15Reload"}));  // the event right at the start point

  rt.play("hitcenter1");
  rt.advance(0.01f);
  run(rt, 0.1f, 0.01f);
  rt.play("hitcenter1");  // again: starts over
  rt.advance(0.01f);
  // The clip is 0.4 s long, so one step after the restart gives 0.025. Had the second play been
  // ignored, the time would be 0.12 / 0.4 = 0.3.
  EXPECT_NEAR(rt.current_state().normalized_time, 0.01f / 0.4f, 1e-5f);
  run(rt, 0.1f, 0.01f);
  // Once for each start, so a restart arms the clip's events again.
  EXPECT_EQ(count("addScore(3)"), 2u);
  rt.play("rest", rt.layer_index("Aim"));
  rt.advance(0.01f);
  EXPECT_TRUE(rt.current_state(1).is_name("rest"));
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(Runtime, ResetBringsBackDefaultParametersAndStates) {
  auto g = parse(R"({"parameters": [{"name": "n", "type": "int", "default": 4}, {"name": "f", "type": "float", "default": 0.5},
      {"name": "b", "type": "bool", "default": true}, {"name": "t", "type": "trigger"}],
    "layers": [{"default": "home", "states": [{"name": "away", "behaviours": [{"type": "runtime_test_probe"}]},
                                              {"name": "home", "behaviours": [{"type": "runtime_test_probe"}]}],
      "transitions": [{"from": "home", "to": "away", "conditions": [{"parameter": "b", "test": "false"}]}]}]})");
  AnimatorRuntime rt(g, &log);
  rt.advance(0.1f);
  rt.set_int("n", 9);
  rt.set_float("f", 2.0f);
  // Leads from "home" to "away", so the reset has a state change to undo as well as parameters.
  rt.set_bool("b", false);
  rt.set_trigger("t");
  rt.advance(0.1f);
  ASSERT_TRUE(rt.current_state().is_name("away"));
  journal.clear();
  rt.reset();
  EXPECT_TRUE(journal.empty());  // no exit on reset
  EXPECT_EQ(rt.get_int("n"), 4);
  EXPECT_FLOAT_EQ(rt.get_float("f"), 0.5f);
  EXPECT_TRUE(rt.get_bool("b"));
  EXPECT_FALSE(rt.get_bool("t"));
  EXPECT_TRUE(rt.current_state().is_name("home"));
  EXPECT_EQ(rt.current_state().normalized_time, 0.0f);
  rt.advance(0.1f);
  // The default state is entered again with the first advance after the reset, and its behaviour
  // is told so, just as on a fresh runtime.
  EXPECT_EQ(journal, (std::vector<std::string>{"enter home"}));

  // Asked for from inside a callback, the reset waits for the advance to end.
  auto g2 = example();
  AnimatorRuntime rt2(g2, &log);
  bool fired = false;
  rt2.on_clip_event = [&](const host::ClipEvent& e) {
    if (e.op != "setIdle") return;
    fired = true;
    rt2.set_int("animstate", 5);
    rt2.reset();
    // Still 5 inside the callback. The checks after the loop find the default 1, so the reset is
    // carried out when that advance finishes.
    EXPECT_EQ(rt2.get_int("animstate"), 5);
  };
  // The limit of 100 steps ends the loop if the event does not come; the ASSERT below then reports
  // it.
  for (int i = 0; i < 100 && !fired; ++i) rt2.advance(0.1f);
  ASSERT_TRUE(fired);
  EXPECT_EQ(rt2.get_int("animstate"), 1);
  EXPECT_EQ(rt2.current_state().normalized_time, 0.0f);
}

TEST_F(Runtime, CallbackThatDestroysTheRuntimeEndsTheAdvanceSafely) {
  auto rt = std::make_unique<AnimatorRuntime>(example(), &log);
  int calls = 0;
  rt->on_clip_event = [&](const host::ClipEvent& e) {
    ++calls;
    EXPECT_EQ(e.op, "setIdle");
    // This is the unique_ptr's reset, which destroys the runtime in the middle of its own advance,
    // not the runtime's reset to defaults. It has to stay the last statement, as the handler
    // belongs to the runtime that is going away.
    rt.reset();
  };
  for (int i = 0; i < 100 && rt; ++i) rt->advance(0.3f);
  EXPECT_FALSE(rt);
  // No further event may be delivered from the advance that was cut short.
  EXPECT_EQ(calls, 1);
}

TEST_F(Runtime, AGraphThatCannotBePlayedMakesAnInertRuntime) {
  auto g = std::make_shared<host::AnimatorGraph>();
  g->name = "broken";
  // Built in code, so the parser has no chance to refuse it and the runtime's own check has to
  // catch the fault.
  g->layers.push_back({});  // a layer without states
  AnimatorRuntime rt(g, &log);
  EXPECT_FALSE(rt.valid());
  EXPECT_TRUE(log.contains("animator graph 'broken' cannot be played: layer '': no states"));
  // From here on, advancing, asking for the state and setting a parameter must be harmless on a
  // runtime that has no state to play.
  rt.advance(0.1f);
  EXPECT_FALSE(rt.current_state().valid());
  rt.set_bool("x", true);

  // A null graph is accepted by the constructor and gives the same inert runtime.
  AnimatorRuntime none(nullptr, &log);
  EXPECT_FALSE(none.valid());
  none.advance(1.0f);
  EXPECT_TRUE(log.contains("animator has no graph"));
}

}  // namespace
