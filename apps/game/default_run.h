#pragma once
// The default run: what the runner plays when it is started without a scene
// or an input script, from "default_run.json" in the data folder:
//   {"format": "default_run", "version": 1, "input": "input/demo_run.json",
//    "seconds": 120, "goal_scene": "level_02", "settle_seconds": 2}
// "input" (optional) is an input script inside the data folder; "seconds"
// (required) the longest the run may last; "goal_scene" (optional) the scene
// whose becoming active means the run reached its end; "settle_seconds"
// (optional, default 1) how long the run goes on after that.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "host/core/result.h"

namespace apps {

inline constexpr const char* kDefaultRunFile = "default_run.json";

struct DefaultRun {
  std::string input;  // relative to the data folder, normalised; empty: none
  float seconds = 0;
  std::string goal_scene;  // empty: none
  float settle_seconds = 1;
};

// `source` names the text in error messages.
host::Result<DefaultRun> parse_default_run(std::string_view text, const std::string& source);

// The data folder's default run; no value when the folder has no such file.
host::Result<std::optional<DefaultRun>> read_default_run(const std::filesystem::path& data_folder);

}  // namespace apps
