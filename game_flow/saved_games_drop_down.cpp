/*
 * Lists the persistent folder twice, once for save files that fill the dropdown and once for
 * pictures that become thumbnail buttons. The two listings are independent: picture i need not
 * belong to gamesaves[i]. LoadFileList runs at start and can be called again, and it hands each
 * cloned button to LoadSS, which decodes the picture and puts it on the button's material.
 */
#include "game_flow/saved_games_drop_down.h"

#include "host/io/files.h"
#include "host/render/image.h"
#include "host/scene/world.h"
#include "host/ui/graphic.h"

namespace game {

void SavedGamesDropDown::LoadFileList() {
  std::vector<std::string> names;
  const host::Files& files = host::files();
  if (!files.persistent_folder().empty()) {
    for (std::string name : files.list(files.persistent_folder(), "*.gsd")) {
      // Cuts the folder part at the last backslash if the name has one, otherwise at the last
      // slash: "a/b.gsd" becomes "b.gsd". A name with neither is kept whole.
      const size_t slash = name.find_last_of(name.find('\\') != std::string::npos ? '\\' : '/');
      if (slash != std::string::npos) name.erase(0, slash + 1);
      // The match is anywhere in the name, so a save called "my_autosave_2.gsd" is left out too.
      if (name.find("autosave") == std::string::npos) names.push_back(std::move(name));
    }
  }
  gamesaves = names;
  if (dropdownselector) {
    dropdownselector->clear_options();
    dropdownselector->add_options(names);
  }

  std::vector<std::string> pictures;
  if (!files.persistent_folder().empty()) pictures = files.list(files.persistent_folder(), "*.png");
  // Sized before the template check, so without a template the list still has one empty reference
  // per picture.
  gamesavedbuttons.assign(pictures.size(), {});
  if (!gamesavebutton) return;
  host::Transform& t = gamesavebutton->transform();
  for (size_t i = 0; i < pictures.size(); ++i) {
    // Picture 0 sits at height 0, picture 2 at -250; the template's own height is not used.
    const host::Vec3 at{t.position().x, -125.0f * static_cast<float>(i), t.position().z};
    host::SceneObject& copy = world().clone(gamesavebutton->object(), at, t.rotation(), t.parent());
    auto* button = copy.get<host::ui::Button>();
    LoadSS((files.persistent_folder() / pictures[i]).string(), button);
    gamesavedbuttons[i].reset(button);
    gamesavesbuttons.emplace_back(button);
  }
  gamesavebutton->object().set_active(false);
}

void SavedGamesDropDown::LoadSS(const std::string& path, host::ui::Button* button) {
  log().info("Loading file " + path, object().name);
  if (!host::files().exists(path)) return;
  log().info("file " + path + " does exist", object().name);
  auto* image = button ? button->object().get<host::ui::Image>() : nullptr;
  auto picture = std::make_shared<host::Texture>(160, 120);
  std::string error;
  bool decoded = false;
  // Decoding can fail by returning false or by throwing; both paths fill error and end in the one
  // warning below.
  try {
    decoded = host::decode_png(host::files().read_bytes(path), *picture, &error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!decoded) {
    log().warning("SavedGamesDropDown: the picture " + path + " cannot be shown: " + error, object().name);
    return;
  }
  log().info("texture2d loaded " + path + " successfully", object().name);
  if (!image) return;
  // The picture goes on a clone, because setting it on a material shared with other buttons would
  // change them as well.
  auto copy = image->material ? image->material->clone() : std::make_shared<host::Material>();
  copy->set_main_texture(picture);
  image->material = copy;
}

HOST_REGISTER(SavedGamesDropDown, host::Component) {
  t.field("dropdownselector", &SavedGamesDropDown::dropdownselector, "shows the names (optional)");
  t.field("gamesavebutton", &SavedGamesDropDown::gamesavebutton, "template of a thumbnail button (optional)");
  t.field("gamesavedbuttons", &SavedGamesDropDown::gamesavedbuttons, "the thumbnail buttons of the last listing");
  t.field("gamesaves", &SavedGamesDropDown::gamesaves, "the save-file names in dropdown order");
  t.field("gamesavesbuttons", &SavedGamesDropDown::gamesavesbuttons, "every thumbnail button made");
  t.op("LoadFileList", &SavedGamesDropDown::LoadFileList);
}

}  // namespace game
