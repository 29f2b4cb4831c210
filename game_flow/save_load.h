#pragma once
// The in-memory lists of option records and saved-game records, and their
// files in the persistent data folder of host::files():
//   the options file "savedGameSettings.gd", a list of Game records;
//   the saved game n + ".gsd", a list of GameSave records: "autosave" for a
//   scene exit, "save_" + "yyyyMMdd_HHmmss" for a save the player makes.
// Lists are written whole on every save and never trimmed.
//
// Errors reach the caller as exceptions: host::FileError for the file
// system (including a name that would leave the folder),
// host::binary_graph::Error for a file that does not hold the expected list.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_flow/game_save.h"
#include "host/core/log.h"

namespace game {

class SaveLoad {
 public:
  SaveLoad() = delete;

  static std::vector<std::shared_ptr<Game>> savedGames;

  // Appends Game::current to savedGames, then writes the whole list to the
  // options file. Throws std::logic_error, changing nothing, when there is no
  // current record; a write failure throws after the record is appended.
  static void Save();
  // When the options file exists, reads it and makes its list the new
  // savedGames; otherwise changes nothing. A failed read leaves savedGames
  // as it was and throws.
  static void Load();

  static std::filesystem::path options_path();
  // Back to the state at application start (for tests).
  static void reset();
};

class SaveLoadGame {
 public:
  SaveLoadGame() = delete;

  static bool isautosave;  // chooses the file name of the next save
  static std::vector<std::shared_ptr<GameSave>> savedGames;
  static std::string filename;  // last save file written, without folder and extension
  static bool noautosaveexists;  // set by Load when the requested file is missing

  // The local time that names a player's save.
  static std::function<std::chrono::system_clock::time_point()> clock;

  // Appends GameSave::current to savedGames, names the file ("autosave"
  // when isautosave is set, else "save_" + the time stamp of clock()), and
  // writes the whole list to it. Throws std::logic_error, changing nothing,
  // when there is no current record; a write failure throws after the record
  // is appended and filename is set.
  static void Save();
  // Reads savename + ".gsd" into savedGames and clears noautosaveexists; a
  // missing file sets noautosaveexists and keeps savedGames. A savename that
  // is not a plain file name is reported to `log` (when given) and taken as
  // a missing file. A failed read leaves savedGames as it was and throws.
  static void Load(const std::string& savename, host::Log* log = nullptr);

  // "yyyyMMdd_HHmmss" of a time, in local time.
  static std::string time_stamp(std::chrono::system_clock::time_point t);
  static std::filesystem::path save_path(const std::string& name);
  // Back to the state at application start (for tests).
  static void reset();
};

}  // namespace game
