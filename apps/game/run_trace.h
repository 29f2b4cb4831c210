#pragma once
// The run's trace: one JSON object a line for every frame, written as the
// run goes so that a run that stops early keeps what it did:
//   {"frame": 1, "time": 0.017, "scene": "level_01",
//    "player": {"position": [0, 1, -4], "yaw": 0, "pitch": 0, "health": 100, "armour": 0,
//               "dead": false, "clip": 30, "carried": 60},
//    "gaze": {"object": "NavCanvas", "point": [0, 0.2, -2]},
//    "npcs": [{"id": 12, "name": "Guard", "position": [0, 0, 9], "yaw": 180, "health": 100, "state": "idle"}],
//    "triggers": [{"volume": "DoorTrigger", "by": "Player"}]}
// "player" and "gaze" are null when there is none.
#include <cstdio>
#include <filesystem>
#include <string>

#include "apps/game/run_sample.h"

namespace apps {

// The JSON line of one frame, without its newline.
std::string trace_line(const FrameSample& s);

class RunTrace {
 public:
  // Opens (replaces) the file; `error` tells why when it cannot.
  RunTrace(const std::filesystem::path& path, std::string& error);
  ~RunTrace();
  RunTrace(const RunTrace&) = delete;
  RunTrace& operator=(const RunTrace&) = delete;

  bool is_open() const { return file_ != nullptr; }
  void write(const FrameSample& s);
  // Closes the file; false (with `error` set) when a write failed.
  bool close(std::string& error);

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

}  // namespace apps
