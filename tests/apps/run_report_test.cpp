// The run report, watching a world built in code.
#include "apps/game/run_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "characters/enemy_npc.h"
#include "game_flow/game_save.h"
#include "game_flow/player_health.h"
#include "game_flow/save_format.h"
#include "game_flow/scene_trigger.h"
#include "host/ui/graphic.h"
#include "host/io/files.h"
#include "host/scene/world.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The summary line that starts with `start`, without it; empty when none.
std::string line(const std::string& summary, const std::string& start) {
  // The newline put before the label ties the match to the start of a line, so "player: " is not
  // found in the middle of another one. The text's first line can't match, which is harmless
  // because that is the "== run summary ==" heading.
  size_t at = summary.find("\n" + start);
  if (at == std::string::npos) return {};
  at += 1 + start.size();
  // On a last line with no newline, find gives npos and the count is too large; substr then stops
  // at the end of the text.
  return summary.substr(at, summary.find('\n', at) - at);
}

struct RunReportTest : ::testing::Test {
  host::World world;
  test::TempFolder dir{"run_report_"};

  void SetUp() override {
    // The sink drops each log entry, so what the world logs stays out of the test output.
    world.log().set_sink([](const host::LogEntry&) {});
    world.set_active_scene(world.create_scene("hall"));
  }
};

TEST_F(RunReportTest, AGoalSceneEnteredAfterOthersPassesAndReEnteredScenesAreListedAgain) {
  // The goal is the name of a scene. "hall", the scene SetUp made active, is the first visit, and
  // the loop then adds three more, one of them a second scene also called "hall".
  apps::RunReport report(world, {}, "yard");
  report.begin();
  world.frame(0.02f);
  report.observe();
  for (const char* name : {"loading", "hall", "yard"}) {
    host::Scene& s = world.create_scene(name);
    world.set_active_scene(s);
    world.frame(0.02f);
    report.observe();
    report.observe();  // the same scene seen twice is one visit
  }
  EXPECT_TRUE(report.goal_reached());
  EXPECT_TRUE(report.passed());
  const std::string s = report.summary();
  // rfind with position 0 only tries a match at the very start, so this checks that the heading
  // comes before anything else.
  EXPECT_EQ(s.rfind("== run summary ==\n", 0), 0u) << s;
  EXPECT_EQ(line(s, "scenes visited: "), "hall -> loading -> hall -> yard");
  EXPECT_EQ(line(s, "player: "), "none");
  EXPECT_EQ(line(s, "ammunition: "), "none");
  EXPECT_EQ(line(s, "NPCs killed: "), "0");
  EXPECT_EQ(line(s, "files written: "), "none");
  EXPECT_EQ(line(s, "result: "), "passed (reached 'yard')");
}

TEST_F(RunReportTest, TheResultNamesAMissedGoalOrAPlayerWhoDiedAndRecovered) {
  {
    // This report lives in its own block, so it is gone before the second one begins on the same
    // world. The active scene is still "hall", so the goal stays unreached.
    apps::RunReport report(world, {}, "yard");
    report.begin();
    world.frame(0.02f);
    report.observe();
    EXPECT_FALSE(report.passed());
    EXPECT_EQ(line(report.summary(), "result: "), "failed (never reached 'yard')");
  }
  // The player's values survive the scene that held them; a death fails the
  // run even when the player is back on its feet and the goal is reached.
  host::SceneObject& player = world.create_object("Player");
  auto* health = player.add<game::player_health>();
  world.frame(0.02f);
  // The values below are written only after the component has started, so its start-up can't
  // replace them.
  ASSERT_TRUE(health->started());
  apps::RunReport report(world, {}, "yard");
  report.begin();
  health->currentHealth = 40;
  health->currentArmor = 7;
  report.observe();
  EXPECT_FALSE(report.player_died());
  // The death shows in just one observe() and is undone before the next, so the report has to
  // remember it.
  health->isDead = true;
  report.observe();
  health->isDead = false;
  world.set_active_scene(world.create_scene("yard"));
  // The player is gone before the last observe(), so the summary can only give the 40 and 7 seen
  // earlier.
  world.destroy_immediate(player);
  world.frame(0.02f);
  report.observe();
  EXPECT_TRUE(report.goal_reached());
  EXPECT_TRUE(report.player_died());
  const std::string s = report.summary();
  EXPECT_EQ(line(s, "player: "), "health 40, armour 7");
  // Both the goal and the death were seen here; the death decides the result.
  EXPECT_EQ(line(s, "result: "), "failed (the player died)");
}

TEST_F(RunReportTest, NpcsCountOnceWhenSeenGoingFromAliveToDead) {
  auto npc = [&](const char* name) {
    auto* n = world.create_object(name).add<game::enemy_npc>();
    n->npc_startingHealth = 100;
    return n;
  };
  game::enemy_npc* shot = npc("Shot");
  game::enemy_npc* bled = npc("Bled");
  game::enemy_npc* spared = npc("Spared");
  game::enemy_npc* restored_dead = npc("RestoredDead");
  apps::RunReport report(world, {}, "");
  report.begin();  // not started: their health is not set yet
  world.frame(0.02f);
  ASSERT_TRUE(shot->started());
  // Dead by the first observe() after the NPCs start, so it has not been seen alive and must not
  // count.
  restored_dead->isDead = true;
  for (auto* n : {shot, bled, spared}) n->npc_currentHealth = 100;
  report.observe();
  // The two ways to be dead: the flag on one NPC, health down to 0 with no flag on the other.
  shot->isDead = true;
  bled->npc_currentHealth = 0;
  report.observe();
  report.observe();
  shot->isDead = false;  // alive again and dead again: still the same NPC
  report.observe();
  shot->isDead = true;
  report.observe();
  // A new scene's NPC killed there adds to the count.
  world.set_active_scene(world.create_scene("yard"));
  game::enemy_npc* later = npc("Later");
  world.frame(0.02f);
  later->npc_currentHealth = 100;
  report.observe();
  later->isDead = true;
  report.observe();
  // Shot, Bled and Later make 3. Spared stays alive, RestoredDead was not seen alive, and Shot's
  // second death adds nothing.
  EXPECT_EQ(report.npcs_killed(), 3);
  EXPECT_EQ(line(report.summary(), "NPCs killed: "), "3");
}

TEST_F(RunReportTest, ObjectivesEventsAndWeaponsCountOnceEachInTheOrderSeen) {
  host::SceneObject& player = world.create_object("Player");
  auto* health = player.add<game::player_health>();
  host::ui::Text* lines[3];
  for (int i = 0; i < 3; ++i) lines[i] = world.create_object("Objective" + std::to_string(i + 1)).add<host::ui::Text>();
  health->Objective1.reset(lines[0]);
  health->Objective2.reset(lines[1]);
  health->Objective3.reset(lines[2]);
  auto* alarm = world.create_object("Alarm").add<game::SceneTrigger>();
  auto* briefing = world.create_object("Briefing").add<game::SceneTrigger>();
  // This trigger is not fired at all, so its name must be missing from the summary.
  world.create_object("Quiet").add<game::SceneTrigger>();
  world.frame(0.02f);
  apps::RunReport report(world, {}, "");
  report.begin();
  EXPECT_EQ(line(report.summary(), "objectives completed: "), "0");
  EXPECT_EQ(line(report.summary(), "story events fired: "), "0");
  EXPECT_EQ(line(report.summary(), "weapons used: "), "0");

  lines[0]->text = "Find the lab";
  lines[1]->text = "Meet the scientist";
  // The second objective is completed before the first, and Briefing fires before Alarm although
  // it was created after it. The expected lists can then only come from the order seen, not from
  // slot or creation order.
  health->Objective2Complete = true;  // a complete line counts by its text
  briefing->TimedTriggerStart(nullptr);
  report.observe();
  health->Objective1Complete = true;
  alarm->triggered = true;  // fired by its volume
  report.observe();
  briefing->TimedTriggerStart(nullptr);  // again: still one event
  report.observe();
  // The next level shows the same line complete again, and a blank one.
  health->Objective3Complete = true;
  report.observe();
  const std::string s = report.summary();
  EXPECT_EQ(line(s, "objectives completed: "), "2 (Meet the scientist, Find the lab)");
  EXPECT_EQ(line(s, "story events fired: "), "2 (Briefing, Alarm)");
}

TEST_F(RunReportTest, FilesWrittenAreTheNewAndChangedOnesWithTheRecordsOfSaves) {
  dir.write("kept.txt", "same");
  dir.write("changed.gd", "old");
  dir.write("autosave.gsd", "old");
  apps::RunReport report(world, dir.path(), "");
  // The three files above are the starting state that begin() takes in; what is written after this
  // call is compared with it.
  report.begin();
  // The new text differs in length too, 10 bytes against 3, so the change does not show in the
  // write time alone.
  dir.write("changed.gd", "longer now");
  const std::vector<uint8_t> two =
      game::write_saves({std::make_shared<game::GameSave>(), std::make_shared<game::GameSave>()});
  dir.write("autosave.gsd", std::string(two.begin(), two.end()));
  const std::vector<uint8_t> one = game::write_saves({std::make_shared<game::GameSave>()});
  dir.write("save_20240305_070809.gsd", std::string(one.begin(), one.end()));
  dir.write("broken.gsd", "not a save");
  // A name with a leading dot and a folder with a save's extension are both new, yet neither
  // belongs in the list.
  dir.write(".hidden", "x");
  fs::create_directory(dir / "folder.gsd");
  const std::string d = dir.path().string() + "/";
  // The list is sorted by name, not by time of writing: changed.gd was written first but comes
  // third. Only .gsd files get a note, with "record" in the singular for one.
  EXPECT_EQ(line(report.summary(), "files written: "), d + "autosave.gsd (2 records), " + d + "broken.gsd (unreadable), " +
                                                           d + "changed.gd, " + d + "save_20240305_070809.gsd (1 record)");
}

TEST_F(RunReportTest, AMissingPersistentFolderWritesNothing) {
  apps::RunReport report(world, dir / "not-yet", "");
  // begin() must accept a folder that does not exist yet and take it as empty, so a file made
  // there later counts as new.
  report.begin();
  EXPECT_EQ(line(report.summary(), "files written: "), "none");
  fs::create_directory(dir / "not-yet");
  dir.write("not-yet/autosave.gsd", "x");
  EXPECT_EQ(line(report.summary(), "files written: "), (dir / "not-yet/autosave.gsd").string() + " (unreadable)");
}

}  // namespace
