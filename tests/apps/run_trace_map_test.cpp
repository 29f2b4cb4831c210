// The shipped default run with its trace and map, run in the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "apps/game/run_map.h"
#include "apps/game/runner.h"
#include "host/reflect/json.h"
#include "host/render/image.h"
#include "tests/apps/in_process_run.h"
#include "tests/temp_folder.h"

namespace {

// One run for the suite: both tests read what it wrote.
struct DefaultRunTraceAndMap : ::testing::Test {
  struct Run {
    test::TempFolder dir{"run_trace_"};
    std::vector<host::Value> lines;
    std::string output, trace_error;
    int code = -1;
  };
  static inline Run* run = nullptr;

  static void SetUpTestSuite() {
    run = new Run;
    apps::RunOptions o;
    o.data = std::string(PROJECT_SOURCE_DIR) + "/content";
    o.persistent = (run->dir / "persistent").string();
    o.trace = (run->dir / "run.jsonl").string();
    o.map = (run->dir / "map.png").string();
    o.map_size = 300;
    test::RunOutput r = test::run_in_process(o);
    run->code = r.code;
    run->output = std::move(r.text);
    std::ifstream trace(run->dir / "run.jsonl");
    for (std::string line; std::getline(trace, line);) {
      host::Result<host::Value> v = host::parse_json(line, "trace");
      if (!v) {
        run->trace_error = v.error();
        break;
      }
      run->lines.push_back(v.value());
    }
  }
  static void TearDownTestSuite() {
    delete run;
    run = nullptr;
  }

  const std::vector<host::Value>& lines = run->lines;
  const std::string& output = run->output;
  const test::TempFolder& dir = run->dir;
  void SetUp() override {
    ASSERT_EQ(run->code, 0) << output;
    ASSERT_EQ(run->trace_error, "");
  }
};

TEST_F(DefaultRunTraceAndMap, TheTraceHasAFrameALineAndShowsTheGuardDeadAfterTheFight) {
  const std::string ran = "game: ran " + std::to_string(lines.size()) + " frames";
  EXPECT_NE(output.find(ran), std::string::npos) << output;
  EXPECT_NE(output.find("files written: " + (dir / "map.png").string()), std::string::npos) << output;
  EXPECT_NE(output.find((dir / "run.jsonl").string()), std::string::npos) << output;

  int last_alive = -1, first_dead = -1, door_pad = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const host::Value& l = lines[i];
    ASSERT_EQ(l.find("frame")->as_int(), static_cast<int64_t>(i + 1));
    // The elevator hall's guard, later in the chain, lives on.
    const bool level_01 = l.find("scene")->as_string() == "level_01";
    for (const host::Value& n : l.find("npcs")->as_list()) {
      if (!level_01 || n.find("name")->as_string() != "Guard") continue;
      const bool dead = n.find("state")->as_string() == "dead";
      if (dead && first_dead < 0) first_dead = static_cast<int>(i);
      if (!dead) last_alive = static_cast<int>(i);
    }
    for (const host::Value& t : l.find("triggers")->as_list())
      if (t.find("volume")->as_string() == "DoorTrigger" && t.find("by")->as_string() == "Player" && door_pad < 0)
        door_pad = static_cast<int>(i);
  }
  // Alive while the player comes in, dead from the fight on, and the pad stepped on before.
  ASSERT_GT(first_dead, 0);
  EXPECT_LT(last_alive, first_dead);
  EXPECT_GT(door_pad, 0);
  EXPECT_LT(door_pad, first_dead);
  // The run opens in the menu; the first frame of level_01 has the player at full health.
  EXPECT_EQ(lines.front().find("scene")->as_string(), "menu");
  const host::Value* first = nullptr;
  for (const host::Value& l : lines)
    if (l.find("scene")->as_string() == "level_01") {
      first = &l;
      break;
    }
  ASSERT_TRUE(first);
  EXPECT_EQ(first->find("player")->find("health")->as_int(), 100);
  EXPECT_EQ(lines.back().find("scene")->as_string(), "arrival");
}

TEST_F(DefaultRunTraceAndMap, TheMapIsAPictureOfTheStatedSizeThatShowsThePaths) {
  host::Texture map;
  std::string error;
  ASSERT_TRUE(host::decode_png(host::files().read_bytes(dir / "map.png"), map, &error)) << error;
  EXPECT_EQ(map.width(), 300);
  EXPECT_EQ(map.height(), 300);
  int player = 0, npc = 0, death = 0, wall = 0;
  for (int y = 0; y < map.height(); ++y)
    for (int x = 0; x < map.width(); ++x) {
      const host::Color c = map.get_pixel(x, y);
      auto near = [&](host::Color k) {
        return std::abs(c.r - k.r) < 0.01f && std::abs(c.g - k.g) < 0.01f && std::abs(c.b - k.b) < 0.01f;
      };
      player += near(apps::RunMap::kPlayer);
      npc += near(apps::RunMap::kNpc);
      death += near(apps::RunMap::kDeath);
      wall += near(apps::RunMap::kWall);
    }
  // The walk from the start room through the corridor to the exit is tens of
  // pixels long and two wide; the guard's short chase is mostly under its hits.
  EXPECT_GT(player, 150);
  EXPECT_GT(npc, 0);
  EXPECT_GT(death, 10) << output;
  EXPECT_GT(wall, 500);
}

}  // namespace
