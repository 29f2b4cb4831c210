#pragma once
// What a run of the game did, watched from outside the game: the scenes the
// run went through, the player's last health, armour and ammunition, the
// NPCs killed, the files written to the persistent data folder, and whether
// the run passed. The runner calls observe() after every frame and prints
// summary() at the end:
//   == run summary ==
//   scenes visited: level_01 -> loading -> level_02
//   player: health 100, armour 0
//   ammunition: clip 25, carried 75
//   NPCs killed: 1
//   files written: autosave.gsd (1 record)
//   result: passed (reached 'level_02')
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/scene/world.h"

namespace apps {

class RunReport {
 public:
  // `persistent` may be empty (no persistent folder: nothing is written);
  // `goal` is a scene name, empty for a run without a goal.
  RunReport(host::World& world, std::filesystem::path persistent, std::string goal);

  // Notes the persistent folder's files and the active scene; call once
  // the first scene is loaded, before the first frame.
  void begin();
  // After every frame.
  void observe();

  const std::vector<std::string>& scenes_visited() const { return scenes_; }
  bool goal_reached() const { return goal_reached_; }
  bool player_died() const { return player_died_; }
  int npcs_killed() const { return static_cast<int>(killed_.size()); }
  bool passed() const;
  // The lines of the closing block, each ending in a newline.
  std::string summary() const;

 private:
  struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
  };
  struct Ammunition {
    int clip = 0, carried = 0;
  };
  std::map<std::string, FileStamp> snapshot() const;
  std::string files_line() const;
  void observe_scene();
  void observe_player();
  void observe_npcs();

  host::World& world_;
  std::filesystem::path persistent_;
  std::string goal_;
  std::map<std::string, FileStamp> files_at_start_;
  std::vector<std::string> scenes_;
  int scene_handle_ = 0;
  bool goal_reached_ = false;
  bool player_seen_ = false;
  int health_ = 0, armour_ = 0;
  std::optional<Ammunition> ammunition_;
  bool player_died_ = false;
  std::map<int, bool> npc_alive_;  // by instance id: alive when last seen
  std::set<int> killed_;
};

}  // namespace apps
