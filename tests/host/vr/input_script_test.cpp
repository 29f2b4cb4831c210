/*
 * Checks JSON input scripts: the error texts of the parser, the head pose between keys, and the
 * playing of events on a World. Parsing or loading gives a result that holds either a script or an
 * error text. A script is driven by apply() with a time, called by hand here or by the player
 * service as frames run. It keeps its place between calls, so the order of the times passed in
 * matters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "host/vr/head.h"
#include "host/vr/input_script.h"

namespace vr_script_test {
using namespace host;

TEST(InputScript, BadScriptsGiveAClearError) {
  // Events are numbered from 0 as written and the first bad one is named: an event with just a
  // time is reported ahead of the negative time after it. The expected text is only a part of the
  // message.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {"{\"events\": [", "test.json:1:13: unexpected end of the text"},
      {"[]", "expected an object"},
      {"{\"events\": 3}", "\"events\" must be a list"},
      {"{\"events\": [], \"speed\": 2}", "unknown key 'speed'"},
      {"{\"events\": [{\"yaw\": 3}]}", "event 0: missing 'time'"},
      {"{\"events\": [{\"time\": 0}, {\"time\": -1, \"yaw\": 3}]}", "event 0: nothing to do"},
      {"{\"events\": [{\"time\": 1, \"yaw\": 3}, {\"time\": -1, \"yaw\": 3}]}", "event 1: 'time' must be"},
      {"{\"events\": [{\"time\": 1, \"ywa\": 3}]}", "event 0: unknown key 'ywa'"},
      {"{\"events\": [{\"time\": 1, \"yaw\": \"left\"}]}", "'yaw' must be a number"},
      {"{\"events\": [{\"time\": 1, \"yaw\": 1, \"rotation\": [0, 0, 0, 1]}]}", "either yaw/pitch/roll or 'rotation'"},
      {"{\"events\": [{\"time\": 1, \"rotation\": [0, 0, 0, 0]}]}", "'rotation' has no length"},
      {"{\"events\": [{\"time\": 1, \"position\": [0, 1]}]}", "'position' must be [x, y, z]"},
      {"{\"events\": [{\"time\": 1, \"trigger\": \"pressed\"}]}", "'trigger' must be"},
      {"{\"events\": [{\"time\": 1, \"click\": -0.1}]}", "'click' must be"},
      {"{\"events\": [{\"time\": 1e300, \"yaw\": 0}]}", "'time' must be"},
  };
  for (const auto& c : cases) {
    auto r = parse_input_script(c.json, "test.json");
    EXPECT_FALSE(r) << c.json;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.json << " -> " << r.error;
    // rfind() from position 0 can match only at the start, so the message must begin with the
    // source name.
    EXPECT_EQ(r.error.rfind("test.json:", 0), 0u) << r.error;
  }
  auto missing = load_input_script("/nonexistent/dir/script.json");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("cannot open"), std::string::npos);
}

TEST(InputScript, PosesMoveBetweenKeysOrStep) {
  // The keys are out of time order on purpose. Yaw and position form separate tracks, so a key
  // without one of them leaves that track alone.
  auto r = parse_input_script(R"({"events": [
      {"time": 2, "yaw": 90},
      {"time": 0, "yaw": 0, "position": [0, 0, 0]},
      {"time": 3, "yaw": 0, "step": true},
      {"time": 1, "position": [0, 1, 0]}
    ]})");
  ASSERT_TRUE(r) << r.error;
  const InputScript& s = *r.script;
  EXPECT_FLOAT_EQ(s.duration(), 3);
  // At time 1 the yaw is halfway from 0 to 90. The step key holds 90 up to 2.99 and jumps to 0 at
  // 3. Outside the keys the nearest end value holds.
  struct Case {
    float t, yaw, y;
  } cases[] = {{-1, 0, 0}, {0, 0, 0}, {1, 45, 1}, {2, 90, 1}, {2.99f, 90, 1}, {3, 0, 1}, {10, 0, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(*s.rotation_at(c.t), Quat::euler(0, c.yaw, 0)) << c.t;
    EXPECT_NEAR(s.position_at(c.t)->y, c.y, 1e-5f) << c.t;
  }
  auto none = parse_input_script(R"({"events": [{"time": 1, "trigger": "down"}]})");
  ASSERT_TRUE(none);
  World world;
  world.input().head_rotation = Quat::euler(0, 33, 0);
  none.script->apply(world, 2);
  EXPECT_EQ(world.input().head_rotation, Quat::euler(0, 33, 0));  // no pose keys: left alone
  EXPECT_TRUE(world.input().trigger_held);
}

TEST(InputScript, AShortPressHoldsTheTriggerForOneFrameAndRewinds) {
  auto r = parse_input_script(R"({"events": [{"time": 0.5, "click": 0.001}, {"time": 1, "recenter": true, "yaw": 70}]})");
  ASSERT_TRUE(r) << r.error;
  InputScript s = std::move(*r.script);
  World world;
  s.apply(world, 0.4f);
  EXPECT_FALSE(world.input().trigger_held);
  // The press lasts from 0.5 to 0.501. Applying both edges in this one call would leave the
  // trigger up and the press unseen.
  s.apply(world, 0.6f);  // down and up both passed: down now, up next time
  EXPECT_TRUE(world.input().trigger_held);
  s.apply(world, 0.62f);
  EXPECT_FALSE(world.input().trigger_held);
  // The recentring sees the yaw of 70 from its own event, so the pose has to be applied before it.
  s.apply(world, 1.0f);
  EXPECT_NEAR(world.service<VrRuntime>().recenter_yaw(), 70, 1e-3f);
  EXPECT_TRUE(s.done());
  // Both edges of the press again fall within one call, so the trigger reads as held.
  s.apply(world, 0.55f);  // back in time: replays from the start
  EXPECT_TRUE(world.input().trigger_held);
}

TEST(InputScript, LoadsFromAFileAndPlaysOnAWorld) {
  // The process id keeps test runs going on at the same time from sharing a file.
  auto path = std::filesystem::temp_directory_path() / ("input_script_test_" + std::to_string(::getpid()) + ".json");
  {
    // The inner scope closes the stream, so the text is written out before the file is loaded.
    std::ofstream out(path);
    out << R"({"name": "look right", "events": [{"time": 0, "yaw": 0}, {"time": 1, "yaw": 60}]})";
  }
  auto r = load_input_script(path.string());
  // Removed ahead of the assertion, so a failed load leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(r) << r.error;
  World world;
  play_input_script(world, std::move(*r.script));
  // 25 frames of 0.02 s make 0.5 s, halfway from 0 to 60 degrees.
  world.run_frames(25, 0.02f);
  EXPECT_EQ(world.input().head_rotation, Quat::euler(0, 30, 0));
  EXPECT_FALSE(world.service<InputScriptPlayer>().finished());
  // 51 frames make 1.02 s, which is past the last key at 1 even with rounding in the sum.
  world.run_frames(26, 0.02f);
  EXPECT_TRUE(world.service<InputScriptPlayer>().finished());
}

}  // namespace vr_script_test
