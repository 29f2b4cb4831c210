#pragma once
// What a run of the game did, watched from outside the game: the scenes the
// run went through, the player's last health, armour and ammunition, the
// NPCs killed, the objectives completed (by their text), the story events
// fired and the weapon views fired (in the order first seen), the warnings and errors logged, the files written (new or
// changed in the persistent data folder, or written through host::files()
// anywhere), the files that could not be written, and whether the run
// passed. The runner calls observe() after every frame and prints summary()
// at the end:
//   == run summary ==
//   data folder: /home/me/game/content
//   scenes visited: level_01 -> loading -> level_02
//   player: health 100, armour 0
//   ammunition: clip 25, carried 75
//   NPCs killed: 1
//   objectives completed: 1 (Get past the guard)
//   story events fired: 0
//   weapons used: 1 (v_ar15)
//   log: 1 warning, 0 errors
//   files written: /home/me/.local/share/headset_story/autosave.gsd (1 record)
//   result: passed (reached 'level_02')
// A run fails when the player died, the goal was never reached, or a file
// could not be written (a failed save).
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
  // Leaves host::files() without the observer that begin() set.
  ~RunReport();
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  // Printed in the summary; empty leaves the line out.
  void set_data_folder(std::string folder) { data_folder_ = std::move(folder); }
  // Counts a line of the world's log.
  void note_log(const host::LogEntry& e);
  // A file the runner wrote itself (a trace, a map), listed with the others.
  void note_output(const std::filesystem::path& path);
  // A file the runner could not write: fails the run.
  void note_write_failure(const std::filesystem::path& path, const std::string& cause);

  // Notes the persistent folder's files and the active scene, and starts
  // watching the writes through host::files(); call once the first scene
  // is loaded, before the first frame.
  void begin();
  // After every frame.
  void observe();

  const std::vector<std::string>& scenes_visited() const { return scenes_; }
  bool goal_reached() const { return goal_reached_; }
  bool player_died() const { return player_died_; }
  int npcs_killed() const { return static_cast<int>(killed_.size()); }
  const std::vector<std::string>& objectives_completed() const { return objectives_; }
  const std::vector<std::string>& story_events_fired() const { return story_events_; }
  const std::vector<std::string>& weapons_used() const { return weapons_; }
  int warnings() const { return warnings_; }
  int errors() const { return errors_; }
  // Files that could not be written, with the cause.
  const std::vector<std::pair<std::string, std::string>>& write_failures() const { return failures_; }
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
  std::vector<std::string> files_written() const;
  std::string files_line() const;
  void observe_scene();
  void observe_player();
  void observe_npcs();
  void observe_story();
  void observe_weapons();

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
  std::vector<std::string> objectives_;    // texts, each once
  std::vector<std::string> story_events_;  // object names, one per event object
  std::set<int> event_fired_;              // by instance id
  std::vector<std::string> weapons_;       // view class names, each once
  std::string data_folder_;
  int warnings_ = 0, errors_ = 0;
  std::set<std::string> written_;  // full paths written through host::files() or by the runner
  std::vector<std::pair<std::string, std::string>> failures_;
  bool watching_ = false;
};

}  // namespace apps
