#pragma once
// A run of the game: starts a world, loads the build list's first scene (or
// the one given), plays it frame by frame and reports. The `game` program is
// its command line; tests run it in the process.
#include <cstdio>
#include <optional>
#include <string>

#include "host/core/log.h"

namespace apps {

struct RunOptions {
  std::string data;        // empty: found (see data_folder)
  std::string persistent;  // empty: the user's folder
  std::string scene;       // empty: the build list's first
  std::string input;       // an input script; empty: none (or the default run's)
  std::string run_file;    // a run file in the data folder; empty: default_run.json
  std::optional<int> frames;
  std::optional<float> seconds;
  float dt = 1.0f / 60.0f;
  std::string goal;        // empty: none (or the default run's)
  std::string trace;       // a file for the run's trace; empty: none
  std::string map;         // a PNG file for the run's map; empty: none
  int map_size = 512;
  host::LogLevel log_level = host::LogLevel::Info;
};

// Frames a run lasts at least when neither a length nor a default run gives
// one; a longer input script makes it last to the script's last event.
inline constexpr int kDefaultFrames = 60;

// Plays the run, writing its lines (log lines, each with its frame number and
// time, then the summary) to `out`. Returns the exit code: 0 passed, 1
// failed, or the code of a quit the game requested.
int run_game(const RunOptions& options, std::FILE* out);

}  // namespace apps
