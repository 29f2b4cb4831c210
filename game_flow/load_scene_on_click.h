#pragma once
// The main menu's controller: the options page (dwell-to-click, dwell time,
// music and sound-effect volumes, subtitles, location hints), each change
// written into the carried-over record and appended to the options file,
// and the three ways into a level: new game, continue from the autosave and
// load a save picked from the saved-games list.
#include <string>

#include "host/audio/audio.h"
#include "host/scene/component.h"
#include "host/ui/controls.h"
#include "host/ui/graphic.h"

namespace game {

class Settings;
class GameSave;
class SavedGamesDropDown;
class GameSettings;
namespace Velmor {
class GazeClick;
}

class LoadSceneOnClick : public host::Component {
  HOST_TYPE(LoadSceneOnClick)
 public:
  host::Ref<Settings> GameSettings;
  host::Ref<Velmor::GazeClick> gazeclick;  // optional
  host::Ref<host::ui::Slider> musicVolSlider, SoundFXVolSlider, TriggerDurationSlider;  // optional
  host::Ref<host::ui::Toggle> subtitles, buttonlesstrigger, helpfullhints;
  host::Ref<host::SoundSource> musicsample, soundfxsample;
  host::Ref<host::ui::Dropdown> dropdownselector;
  host::Ref<SavedGamesDropDown> savedgamesdd;

  // ---- Into a level ----
  void newGame(int index);
  void LoadFromAutoSave();
  void LoadSaveByName();
  void LoadByIndex(int sceneindex);
  void setMapTitle(std::string title);

  // ---- Options ----
  void DisableButtonlessTrigger(host::ui::Toggle* toggle);
  void EnableSubtitles(host::ui::Toggle* toggle);
  void EnableHelpfullHints(host::ui::Toggle* toggle);
  void setMusicVolume(host::ui::Slider* slider);
  void setSoundFXVolume(host::ui::Slider* slider);
  void setTriggerDuration(host::ui::Slider* slider);
  void UpdateGameSettingsFile();

  // ---- Panels and the application ----
  void EnableMainGameMenu(host::ui::Canvas* canvas);
  void EnableOptionsGameMenu(host::ui::Canvas* canvas);
  void EnableCanvas(host::ui::Canvas* canvas);
  void EnablePlayGameMenu(host::ui::Canvas* canvas);
  void EnableGameSavesCanvas(host::ui::Canvas* canvas);
  void DisableThisPanel(host::ui::Canvas* canvas);
  void ExitGame();
  void SignIn() {}
  void SignInCallback(bool /*signed_in*/) {}

  void on_start() override;

 private:
  game::GameSettings* record();
  void preview_volume(float volume, host::SoundSource* sample, host::SoundSource* other);
  // Applies the loaded save list record by record, each followed by its
  // title and level request; refused whole, changing nothing, when a record
  // is damaged.
  void apply_saves(const std::string& file);
  void hide_sign_in_button();
  void sign_in_silently();
};

// Whether every list group of a loaded record has lists of one length (the
// capture writes them together). Fills `why` when not.
bool save_lists_even(const GameSave& r, std::string* why);

// The menu loaders' copy of a record into the carried-over record: the
// player, objective, single-entry and level fields and the four name-keyed
// restore groups; not the options, the inventory flag or the weapon store.
void copy_save_into_settings(const GameSave& r, game::GameSettings& g);

}  // namespace game
