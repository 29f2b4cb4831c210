// The default run file: what it accepts and how it refuses the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apps/game/default_run.h"
#include "tests/temp_folder.h"

namespace {

// Feeds run files to the parser as inline text and to the folder reader through a temporary
// folder, and checks the values or the error that come back. A result tests true on success and
// otherwise carries a message, so each check prints that message when it fails. The tests go from
// accepted files and their defaults, through refusals and the reason each must give, to a folder
// with no file, a good file and an unreadable one.
TEST(DefaultRunFile, AFullFileAndTheDefaultsOfTheOptionalKeys) {
  auto full = apps::parse_default_run(
      R"({"format": "default_run", "version": 1, "input": "input/./demo_run.json", "seconds": 120,
          "goal_scene": "level_02", "settle_seconds": 2})",
      "d.json");
  ASSERT_TRUE(full) << full.error();
  // The "./" step is gone from the stored path, so the parser normalises a path as well as
  // checking it.
  EXPECT_EQ(full->input, "input/demo_run.json");
  EXPECT_EQ(full->seconds, 120.0f);
  EXPECT_EQ(full->goal_scene, "level_02");
  EXPECT_EQ(full->settle_seconds, 2.0f);

  // Leaving "then" out gives an empty list, while writing it as [] is refused in the next test.
  EXPECT_TRUE(full->then.empty());

  auto parts = apps::parse_default_run(
      R"({"format": "default_run", "version": 1, "input": "input/save.json", "seconds": 20,
          "then": [{"input": "input/load.json", "seconds": 90, "goal_scene": "arrival"}, {"seconds": 1}]})",
      "d.json");
  ASSERT_TRUE(parts) << parts.error();
  // The goal of a later part does not carry back to the first, which named none.
  EXPECT_EQ(parts->goal_scene, "");
  ASSERT_EQ(parts->then.size(), 2u);
  EXPECT_EQ(parts->then[0].input, "input/load.json");
  EXPECT_EQ(parts->then[0].seconds, 90.0f);
  EXPECT_EQ(parts->then[0].goal_scene, "arrival");
  // A part that gives only its seconds gets the same settling default of one second as the main
  // run.
  EXPECT_EQ(parts->then[1].settle_seconds, 1.0f);

  // Format, version and seconds are the only required keys. The fraction 0.5 also shows that
  // seconds need not be whole.
  auto least = apps::parse_default_run(R"({"format": "default_run", "version": 1, "seconds": 0.5})", "d.json");
  ASSERT_TRUE(least) << least.error();
  EXPECT_EQ(least->input, "");
  EXPECT_EQ(least->goal_scene, "");
  EXPECT_EQ(least->settle_seconds, 1.0f);
}

TEST(DefaultRunFile, MalformedFilesAreRefusedWithTheReason) {
  // Each row breaks one rule in a text that is otherwise accepted or cut short. Some sit at an
  // edge: 1e300 is a valid double but too large for a float, and "input/.." stays within the data
  // folder yet names the folder itself, not a file in it.
  struct Case {
    const char* text;
    // A part of the expected message, not all of it. Rows about broken JSON or a repeated key ask
    // only for the file name, which leaves the JSON reader's wording free to change.
    const char* error;
  } cases[] = {
      {R"({"format": "default_run", "version": 1, "seconds": 5, "secs": 5})", "d.json: unknown key 'secs'"},
      {R"({"version": 1, "seconds": 5})", "\"format\" should be \"default_run\""},
      {R"({"format": "scene", "version": 1, "seconds": 5})", "\"format\" should be \"default_run\""},
      {R"({"format": "default_run", "seconds": 5})", "version: only 1 is supported"},
      {R"({"format": "default_run", "version": 2, "seconds": 5})", "version: only 1 is supported"},
      {R"({"format": "default_run", "version": 1})", "\"seconds\" should be"},
      {R"({"format": "default_run", "version": 1, "seconds": 0})", "\"seconds\" should be"},
      {R"({"format": "default_run", "version": 1, "seconds": -3})", "\"seconds\" should be"},
      {R"({"format": "default_run", "version": 1, "seconds": 1e300})", "\"seconds\" should be"},
      {R"({"format": "default_run", "version": 1, "seconds": "120"})", "\"seconds\" should be"},
      {R"({"format": "default_run", "version": 1, "seconds": {"$float": "inf"}})", "\"seconds\" should be"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "settle_seconds": -1})", "\"settle_seconds\" should be"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "goal_scene": ""})", "\"goal_scene\" should be"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "goal_scene": 2})", "\"goal_scene\" should be"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "input": 3})", "\"input\" should be the path"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "input": "/etc/passwd"})", "inside the data folder"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "input": "../demo.json"})", "inside the data folder"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "input": "input/../../x.json"})", "inside the data folder"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "input": "input/.."})", "inside the data folder"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "then": 3})", "\"then\" should be a list"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "then": []})", "\"then\" should be a list"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "then": [3]})", "d.json: then[0]: should be an object"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "then": [{"seconds": 1, "then": []}]})",
       "d.json: then[0]: unknown key 'then'"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "then": [{"seconds": 1}, {"goal_scene": "a"}]})",
       "d.json: then[1]: \"seconds\" should be"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "then": [{"seconds": 1, "input": "../x.json"}]})",
       "then[0]: \"input\" should be a path inside the data folder"},
      {R"([1, 2])", "expected a JSON object"},
      {R"({"format": "default_run", "version": 1, "seconds": 5, "seconds": 6})", "d.json"},
      {R"({"format": "default_run", )", "d.json"},
  };
  for (const Case& c : cases) {
    auto r = apps::parse_default_run(c.text, "d.json");
    // Stops the test here, because a result that succeeded has no error for the next check to
    // read.
    ASSERT_FALSE(r) << c.text;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << c.text << " gave: " << r.error();
  }
  // Deep enough to exhaust the stack of a recursive parser without a depth limit, so the parser
  // has to refuse it by counting levels.
  const std::string deep = std::string(300000, '[') + std::string(300000, ']');
  auto nested = apps::parse_default_run(R"({"format": "default_run", "version": 1, "seconds": )" + deep + "}", "d.json");
  ASSERT_FALSE(nested);
  // The text before the brackets is 51 characters long and its object is level 1. Bracket n
  // therefore stands at column 51 + n and opens level n + 1; the first level past 512 is opened by
  // bracket 512, at column 563. Changing the text before the brackets moves this number.
  EXPECT_EQ(nested.error(), "d.json:1:563: nested deeper than 512 levels");
  auto nul = apps::parse_default_run(
      std::string(R"({"format": "default_run", "version": 1, "seconds": 5, "input": "a.json\u0000/../../x"})"), "d.json");
  ASSERT_FALSE(nul);
  // The message must show the whole path, with the zero character written out as \x00 so that it
  // can't cut the text short.
  EXPECT_NE(nul.error().find("inside the data folder, not 'a.json\\x00/../../x'"), std::string::npos) << nul.error();
}

TEST(DefaultRunFile, AFolderWithoutOneHasNoDefaultRunAndAFileIsReadFromTheFolder) {
  namespace fs = std::filesystem;
  const test::TempFolder dir("default_run_");
  auto none = apps::read_default_run(dir.path());
  // Two layers are checked: the read itself succeeds, and the optional inside it is empty. A
  // missing file is a normal answer, not an error.
  ASSERT_TRUE(none) << none.error();
  EXPECT_FALSE(none.value().has_value());

  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(dir / "default_run.json") << R"({"format": "default_run", "version": 1, "seconds": 9})";
  auto some = apps::read_default_run(dir.path());
  ASSERT_TRUE(some) << some.error();
  ASSERT_TRUE(some.value().has_value());
  EXPECT_EQ(some.value()->seconds, 9.0f);

  // The file has to go first, since a directory can't be created under a name that a file holds.
  // The entry then exists but can't be read as a file, which must give an error and not count as
  // having no default run.
  fs::remove(dir / "default_run.json");
  fs::create_directory(dir / "default_run.json");
  auto folder = apps::read_default_run(dir.path());
  EXPECT_FALSE(folder);
  EXPECT_NE(folder.error().find("default_run.json"), std::string::npos) << folder.error();
}

}  // namespace
