/*
 * Keeps two growing lists of shared records and copies each to disk as one whole file. Both
 * classes save in the same order: check the current record, append it, serialize the list, write.
 * Loading runs the other way and replaces the list in memory. All state is static, so callers
 * share it, and SaveLoadGame::Save depends on isautosave having been set beforehand.
 */
#include "game_flow/save_load.h"

#include <ctime>
#include <stdexcept>

#include "game_flow/save_format.h"
#include "host/io/files.h"

namespace game {

std::vector<std::shared_ptr<Game>> SaveLoad::savedGames;

std::filesystem::path SaveLoad::options_path() { return host::files().persistent_path("savedGameSettings.gd"); }

void SaveLoad::Save() {
  // A null record would make a file that no load can apply.
  if (!Game::current) throw std::logic_error("SaveLoad.Save: there is no current Game record");
  savedGames.push_back(Game::current);
  host::files().write_bytes(options_path(), write_options(savedGames));
}

void SaveLoad::Load() {
  const std::filesystem::path path = options_path();
  if (!host::files().exists(path)) return;
  // The assignment happens only after reading and parsing have both returned, so an exception from
  // either leaves the old list in place.
  savedGames = read_options(host::files().read_bytes(path));
}

void SaveLoad::reset() {
  savedGames.clear();
  Game::current.reset();
}

bool SaveLoadGame::isautosave = true;
std::vector<std::shared_ptr<GameSave>> SaveLoadGame::savedGames;
std::string SaveLoadGame::filename;
bool SaveLoadGame::noautosaveexists = false;
std::function<std::chrono::system_clock::time_point()> SaveLoadGame::clock = [] {
  return std::chrono::system_clock::now();
};

std::string SaveLoadGame::time_stamp(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&secs, &local);
  char buf[64];
  // The fields are zero-padded, so a four-digit year gives 8 + 1 + 6 = 15 characters; strftime
  // returns that count without the terminator.
  const size_t n = std::strftime(buf, sizeof buf, "%Y%m%d_%H%M%S", &local);
  return std::string(buf, n);
}

std::filesystem::path SaveLoadGame::save_path(const std::string& name) {
  return host::files().persistent_path(name + ".gsd");
}

void SaveLoadGame::Save() {
  if (!GameSave::current) throw std::logic_error("SaveLoadGame.Save: there is no current GameSave record");
  savedGames.push_back(GameSave::current);
  const std::string stamp = time_stamp(clock());
  filename = isautosave ? std::string("autosave") : "save_" + stamp;
  host::files().write_bytes(save_path(filename), write_saves(savedGames));
}

void SaveLoadGame::Load(const std::string& savename, host::Log* log) {
  if (!host::is_plain_name(savename + ".gsd")) {
    if (log) {
      std::string shown;
      // A NUL character is spelled out as a backslash and a zero, so it stays visible in the
      // message.
      for (char c : savename) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
      log->error("SaveLoadGame.Load: \"" + shown + "\" is not a plain file name; no save is read");
    }
    noautosaveexists = true;
    return;
  }
  const std::filesystem::path path = save_path(savename);
  if (!host::files().exists(path)) {
    noautosaveexists = true;
    return;
  }
  // Cleared before the read: a file that exists but fails to parse throws with the flag false,
  // which tells it apart from a missing file.
  noautosaveexists = false;
  savedGames = read_saves(host::files().read_bytes(path));
}

void SaveLoadGame::reset() {
  isautosave = true;
  savedGames.clear();
  filename.clear();
  noautosaveexists = false;
  GameSave::current.reset();
  clock = [] { return std::chrono::system_clock::now(); };
}

}  // namespace game
