#pragma once
// The default run: what the runner plays when it is started without a scene
// or an input script, from "default_run.json" in the data folder (or from the
// run file that --run names there):
//   {"format": "default_run", "version": 1, "input": "input/demo_run.json",
//    "seconds": 120, "goal_scene": "level_02", "settle_seconds": 2}
// "input" (optional) is an input script inside the data folder; "seconds"
// (required) the longest the run may last; "goal_scene" (optional) the scene
// whose becoming active means the run reached its end; "settle_seconds"
// (optional, default 1) how long the run goes on after that. "then"
// (optional) lists further parts with the same four keys, each played after
// the one before in a new start of the game: the game is closed and started
// again on the same persistent data folder (its saves and options).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"

namespace apps {

inline constexpr const char* kDefaultRunFile = "default_run.json";

struct DefaultRun {
  std::string input;  // relative to the data folder, normalised; empty: none
  float seconds = 0;
  std::string goal_scene;  // empty: none
  float settle_seconds = 1;
  std::vector<DefaultRun> then;  // the parts after this one, in order
};

// `source` names the text in error messages.
host::Result<DefaultRun> parse_default_run(std::string_view text, const std::string& source);

// The data folder's default run (or the run file `file`, a path inside the
// data folder); no value when the folder has no such file.
host::Result<std::optional<DefaultRun>> read_default_run(const std::filesystem::path& data_folder,
                                                         const std::string& file = kDefaultRunFile);

}  // namespace apps
