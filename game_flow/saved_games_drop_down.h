#pragma once
// The saved-games list of the main menu: the save files the player made
// (every "*.gsd" of the persistent folder but the autosave), in a dropdown,
// for the menu's load-by-name action, and a column of thumbnail buttons, one
// per ".png" picture of the same folder.
#include <memory>
#include <string>
#include <vector>

#include "host/render/texture.h"
#include "host/scene/component.h"
#include "host/ui/controls.h"

namespace game {

class SavedGamesDropDown : public host::Component {
  HOST_TYPE(SavedGamesDropDown)
 public:
  host::Ref<host::ui::Dropdown> dropdownselector;  // optional
  host::Ref<host::ui::Button> gamesavebutton;      // template of a thumbnail button, optional
  std::vector<host::Ref<host::ui::Button>> gamesavedbuttons;  // made by the last listing
  // The save-file names (".gsd" included) in dropdown order.
  std::vector<std::string> gamesaves;
  std::vector<host::Ref<host::ui::Button>> gamesavesbuttons;  // every thumbnail made
  std::shared_ptr<host::Texture> screenImage;  // read by the screenshot routine (started by nothing)
  std::shared_ptr<host::Sprite> uiscreenimage;

  // Lists the saves again; entry i of the dropdown is gamesaves[i]. With a
  // template, picture i gets a copy at the template's x and z and at height
  // -125 × i, and the template is hidden.
  void LoadFileList();
  // Puts the picture at `path` on the button's image (a copy of its
  // material); a missing or undecodable picture leaves it as it was.
  void LoadSS(const std::string& path, host::ui::Button* button);

  void on_start() override { LoadFileList(); }
};

}  // namespace game
