// Two runs of the shipped default run in one process play alike: nothing of
// the first (the carried-over record, the save list, the loading screen's
// request, the changed settings asset) reaches the second.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/apps/in_process_run.h"
#include "tests/temp_folder.h"

namespace {

TEST(RepeatedRun, TheSecondDefaultRunInAProcessPlaysLikeTheFirst) {
  test::TempFolder dir{"repeated_run_"};
  apps::RunOptions o;
  o.data = std::string(PROJECT_SOURCE_DIR) + "/content";
  o.persistent = (dir / "persistent").string();
  std::string summaries[2];
  for (std::string& summary : summaries) {
    std::filesystem::remove_all(dir / "persistent");
    const test::RunOutput r = test::run_in_process(o);
    ASSERT_EQ(r.code, 0) << r.text;
    summary = test::summary_of(r.text);
    ASSERT_NE(summary, "") << r.text;
  }
  EXPECT_EQ(summaries[1], summaries[0]);
}

// The first run ends in level_02 with the player's save, which leaves the
// carried-over record set to restore the player's pose, health and armour;
// a later run of level_02 alone starts from the data files, as it does first.
TEST(RepeatedRun, ALevelPlayedAfterAnotherRunStartsFromItsOwnData) {
  test::TempFolder dir{"repeated_run_"};
  apps::RunOptions level;
  level.data = std::string(PROJECT_SOURCE_DIR) + "/content";
  level.persistent = (dir / "persistent").string();
  level.scene = "scenes/level_02.json";
  level.frames = 10;
  const test::RunOutput alone = test::run_in_process(level);
  ASSERT_EQ(alone.code, 0) << alone.text;

  apps::RunOptions saving = level;
  saving.scene.clear();
  saving.frames.reset();
  saving.input = level.data + "/input/continue_save.json";
  saving.seconds = 17.5f;
  const test::RunOutput saved = test::run_in_process(saving);
  ASSERT_NE(saved.text.find("save_"), std::string::npos) << saved.text;
  ASSERT_NE(saved.text.find("player: health 100, armour 92"), std::string::npos) << saved.text;

  const test::RunOutput after = test::run_in_process(level);
  ASSERT_EQ(after.code, 0) << after.text;
  const auto player = [](const std::string& text) {
    const size_t at = text.find("\nplayer: ");
    return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  };
  EXPECT_EQ(player(after.text), player(alone.text));
  EXPECT_EQ(player(alone.text), "player: health 100, armour 0");
}

}  // namespace
