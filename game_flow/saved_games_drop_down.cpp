#include "game_flow/saved_games_drop_down.h"

#include "host/io/files.h"

namespace game {

void SavedGamesDropDown::LoadFileList() {
  std::vector<std::string> names;
  const host::Files& files = host::files();
  if (!files.persistent_folder().empty()) {
    for (std::string name : files.list(files.persistent_folder(), "*.gsd")) {
      const size_t slash = name.find_last_of(name.find('\\') != std::string::npos ? '\\' : '/');
      if (slash != std::string::npos) name.erase(0, slash + 1);
      if (name.find("autosave") == std::string::npos) names.push_back(std::move(name));
    }
  }
  gamesaves = names;
  if (dropdownselector) {
    dropdownselector->clear_options();
    dropdownselector->add_options(names);
  }
}

HOST_REGISTER(SavedGamesDropDown, host::Component) {
  t.field("dropdownselector", &SavedGamesDropDown::dropdownselector, "shows the names (optional)");
  t.field("gamesaves", &SavedGamesDropDown::gamesaves, "the save-file names in dropdown order");
  t.op("LoadFileList", &SavedGamesDropDown::LoadFileList);
}

}  // namespace game
