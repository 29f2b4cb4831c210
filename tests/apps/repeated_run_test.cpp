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

}  // namespace
