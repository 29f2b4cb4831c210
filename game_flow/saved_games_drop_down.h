#pragma once
// The saved-games list of the main menu: the save files the player made
// (every "*.gsd" of the persistent folder but the autosave), in a dropdown,
// for the menu's load-by-name action.
#include <string>
#include <vector>

#include "host/scene/component.h"
#include "host/ui/controls.h"

namespace game {

class SavedGamesDropDown : public host::Component {
  HOST_TYPE(SavedGamesDropDown)
 public:
  host::Ref<host::ui::Dropdown> dropdownselector;  // optional
  // The save-file names (".gsd" included) in dropdown order.
  std::vector<std::string> gamesaves;

  // Lists the saves again; entry i of the dropdown is gamesaves[i].
  void LoadFileList();

  void on_start() override { LoadFileList(); }
};

}  // namespace game
