/*
 * Moves data between three places: the carried-over settings record, the options list of SaveLoad
 * and the game saves of SaveLoadGame. At start the stored options are copied into the record and
 * then shown on the controls; later each option handler changes the record first and then calls
 * UpdateGameSettingsFile to store it. A level is entered through LoadByIndex, which goes by way of
 * the loading screen. Loading a save first checks every record, then fills the settings record,
 * and only then requests the level, because the title and level index are read back from that
 * record.
 */
#include "game_flow/load_scene_on_click.h"

#include <memory>

#include "game_flow/game_save.h"
#include "game_flow/game_settings.h"
#include "game_flow/gaze_click.h"
#include "game_flow/loading_screen_manager.h"
#include "game_flow/save_load.h"
#include "game_flow/saved_games_drop_down.h"
#include "game_flow/settings.h"
#include "host/app/frame_driver.h"
#include "host/app/games_service.h"
#include "host/app/scene_manager.h"
#include "host/scene/world.h"

namespace game {

namespace {
// Reduces restore_group_length to its flag, which starts as true and is passed by address.
template <class... Lists>
bool even(const Lists&... lists) {
  bool ok = true;
  restore_group_length(&ok, lists...);
  return ok;
}

// Builds one To from each From, so length and order are kept and an empty list stays empty.
template <class To, class From>
std::vector<To> converted(const std::vector<From>& from) {
  return std::vector<To>(from.begin(), from.end());
}

void set_toggle_off(host::ui::Toggle* t) {
  if (t && t->is_on) t->set_is_on_without_notify(false);
}
}  // namespace

// Stops at the first group that fails, so `why` names that one alone; `why` may be null when the
// caller wants just the answer. It is left untouched on success.
bool save_lists_even(const GameSave& r, std::string* why) {
  auto fail = [&](const char* what) {
    if (why) *why = what;
    return false;
  };
  if (!even(r.physlightnames, r.restorephysicslighttransforms, r.physlightspos, r.physlightsangles, r.physlightsalive,
            r.physlighthealth, r.physlightactiveandon))
    return fail("its physics light lists differ in length");
  if (!even(r.doorsnames, r.restoredoortransforms, r.doorspos, r.doorsangles, r.doorslocked, r.DOORS_STATE))
    return fail("its door lists differ in length");
  if (!even(r.enemynpcnames, r.restorenpctransforms, r.npcspos, r.npcsangles, r.npcshealth, r.hasnavpaths))
    return fail("its NPC lists differ in length");
  if (!even(r.navpathmannames, r.restorenavpathnodes, r.nodestorestore))
    return fail("its nav path lists differ in length");
  // Only negative values are refused; 0 is accepted as a level.
  if (r.playersavedlevel < 0) return fail("its saved level is not a build index");
  return true;
}

void copy_save_into_settings(const GameSave& r, game::GameSettings& g) {
  g.restoreplayertransform = r.restoreplayertransform;
  g.playerpos = r.playerpos;
  g.playerangles = r.playerangles;
  g.playerhealth = r.playerhealth;
  g.playerarmor = r.playerarmor;
  g.activeweap = r.activeweap;
  g.briefingfoldercanvasvisible = r.briefingfoldercanvasvisible;
  g.hasCsk = r.hasCsk;
  g.hasPistol = r.hasPistol;
  g.hasM4 = r.hasM4;
  g.hasRZ4 = r.hasRZ4;
  g.hasMAC10 = r.hasMAC10;
  g.hasSHOTGUN = r.hasSHOTGUN;
  g.hasWedge = r.hasWedge;
  g.hasBriefingfolder = r.hasBriefingfolder;
  g.isUnarmed = r.isUnarmed;
  g.pistol_ammo_clip = r.pistol_ammo_clip;
  g.pistol_ammo = r.pistol_ammo;
  g.M4_ammo_clip = r.M4_ammo_clip;
  g.M4_ammo = r.M4_ammo;
  g.RZ4_ammo_clip = r.RZ4_ammo_clip;
  g.RZ4_ammo = r.RZ4_ammo;
  g.MAC10_ammo_clip = r.MAC10_ammo_clip;
  g.MAC10_ammo = r.MAC10_ammo;
  g.SHOTGUN_ammo_clip = r.SHOTGUN_ammo_clip;
  g.SHOTGUN_ammo = r.SHOTGUN_ammo;

  g.Objectivetemp1 = r.Objectivetemp1;
  g.Objectivetemp2 = r.Objectivetemp2;
  g.Objectivetemp3 = r.Objectivetemp3;
  g.Obj1color = r.Obj1color;
  g.Obj2color = r.Obj2color;
  g.Obj3color = r.Obj3color;
  g.Obj1Complete = r.Obj1Complete;
  g.Obj2Complete = r.Obj2Complete;
  g.Obj3Complete = r.Obj3Complete;

  g.restorenpctransform = r.restorenpctransform;
  g.enemynpcname = r.enemynpcname;
  g.npcpos = r.npcpos;
  g.npcangles = r.npcangles;
  g.npchealth = r.npchealth;
  g.hasnavpath = r.hasnavpath;
  g.restorenavpathnode = r.restorenavpathnode;
  g.navpathmanname = r.navpathmanname;
  g.nodetorestore = r.nodetorestore;

  // apply_saves reads these two back from the record right after the copy, for the loading
  // screen's title and the level request.
  g.playersavedlevel = r.playersavedlevel;
  g.maptitle = r.maptitle;

  g.restorephysicslighttransforms = r.restorephysicslighttransforms;
  g.physlightnames = r.physlightnames;
  // Positions and angles are rebuilt element by element as host::Vec3, so entry i still belongs to
  // the name at i.
  g.physlightspos = converted<host::Vec3>(r.physlightspos);
  g.physlightsangles = converted<host::Vec3>(r.physlightsangles);
  g.physlightsalive = r.physlightsalive;
  g.physlighthealth = r.physlighthealth;
  g.physlightactiveandon = r.physlightactiveandon;
  g.restoredoortransforms = r.restoredoortransforms;
  // The list is called doorsnames in the save but doornames in the record.
  g.doornames = r.doorsnames;
  g.doorspos = converted<host::Vec3>(r.doorspos);
  g.doorsangles = converted<host::Vec3>(r.doorsangles);
  g.doorslocked = r.doorslocked;
  g.DOORS_STATE = r.DOORS_STATE;
  g.restorenpctransforms = r.restorenpctransforms;
  g.enemynpcnames = r.enemynpcnames;
  g.npcspos = converted<host::Vec3>(r.npcspos);
  g.npcsangles = converted<host::Vec3>(r.npcsangles);
  g.npcshealth = r.npcshealth;
  g.hasnavpaths = r.hasnavpaths;
  g.restorenavpathnodes = r.restorenavpathnodes;
  g.navpathmannames = r.navpathmannames;
  g.nodestorestore = r.nodestorestore;
}

// Returns null, after logging, when the reference is unset or holds no record; every caller has to
// test the result before using it.
game::GameSettings* LoadSceneOnClick::record() {
  // Inside this class the bare name GameSettings means the member, so the type has to be written
  // game::GameSettings.
  game::GameSettings* g = GameSettings ? GameSettings->_settings.get() : nullptr;
  if (!g) log().error("LoadSceneOnClick: no GameSettings record", object().name);
  return g;
}

// ---------------------------------------------------------------- start

void LoadSceneOnClick::on_start() {
  hide_sign_in_button();
  game::GameSettings* g = record();
  try {
    // A failed read is logged and start goes on, with whatever SaveLoad::savedGames holds at that
    // point.
    SaveLoad::Load();
  } catch (const std::exception& e) {
    log().error(std::string("LoadSceneOnClick: the options file cannot be read: ") + e.what(), object().name);
  }
  if (g) {
    // Each entry overwrites the one before, so the last non-null entry decides: with music volumes
    // 0.3 and then 0.8 stored, the record ends at 0.8. An empty list leaves the record's own
    // values in place.
    for (const auto& opt : SaveLoad::savedGames) {
      if (!opt) continue;
      g->ButtonlessTrigger = opt->ButtonlessTrigger;
      g->TriggerDuration = opt->TriggerDuration;
      g->Precision = opt->Precision;
      g->musicVolume = opt->musicVolume;
      g->soundfxVolume = opt->soundfxVolume;
      g->ShowSubtitles = opt->ShowSubtitles;
      // The same option has two names: HelpfullHints in the stored entry, ShowLocationHints in the
      // record. UpdateGameSettingsFile maps it back.
      g->ShowLocationHints = opt->HelpfullHints;
    }
    // A toggle is switched off when its option is off, never on; the change
    // is not an option change, so no handler runs.
    if (!g->ButtonlessTrigger) set_toggle_off(buttonlesstrigger);
    if (!g->ShowSubtitles) set_toggle_off(subtitles);
    if (!g->ShowLocationHints) set_toggle_off(helpfullhints);
  }
  if (musicsample) musicsample->play();
  if (g) {
    if (gazeclick) gazeclick->Precision = g->Precision;
    // The sliders are set without notification because their handlers would store the options
    // again and, for the volumes, start a sample.
    if (musicVolSlider) musicVolSlider->set_value_without_notify(g->musicVolume);
    if (SoundFXVolSlider) SoundFXVolSlider->set_value_without_notify(g->soundfxVolume);
    if (TriggerDurationSlider) TriggerDurationSlider->set_value_without_notify(g->TriggerDuration);
  }
  sign_in_silently();
}

// Makes the button invisible by clearing the alpha of its image and its children's texts, and
// stops it reacting; the object itself stays active. A scene without such a button is left as it
// is.
void LoadSceneOnClick::hide_sign_in_button() {
  host::SceneObject* b = world().find("SignInButton");
  if (!b) return;
  auto clear = [](host::ui::Graphic* gr) {
    if (gr) gr->color.a = 0;
  };
  for (host::Transform* c : b->transform().children())
    for (auto* t : c->object().get_all<host::ui::Text>()) clear(t);
  clear(b->get<host::ui::Image>());
  if (auto* button = b->get<host::ui::Button>()) button->interactable = false;
}

// The client is configured and activated before the sign-in is asked for. SignInCallback has an
// empty body, so the menu behaves the same whether the sign-in succeeds or not.
void LoadSceneOnClick::sign_in_silently() {
  auto& games = world().service<host::GamesService>();
  games.set_debug_logging(true);
  games.initialize(host::GamesClientConfig::defaults());
  games.activate();
  games.sign_in_silently([this](bool signed_in) { SignInCallback(signed_in); }, this);
}

// ---------------------------------------------------------------- into a level

void LoadSceneOnClick::LoadByIndex(int sceneindex) {
  // The index is not loaded directly: LoadingScreenManager remembers it and opens the loading
  // scene, which then loads the level.
  LoadingScreenManager::LoadScene(world().service<host::SceneManager>(), sceneindex);
}

// The title is kept in a static of LoadingScreenManager and read when the loading scene starts, so
// it may be set before or after LoadByIndex within the same frame.
void LoadSceneOnClick::setMapTitle(std::string title) { LoadingScreenManager::SetMapTitle(std::move(title)); }

// Clears what an earlier load left in the record, so no restore flag or name list from it reaches
// the new level. The options are kept. The level is requested even when there is no record.
void LoadSceneOnClick::newGame(int index) {
  if (game::GameSettings* g = record()) {
    g->restorenpctransform = false;
    g->restoreplayertransform = false;
    g->trackindex = 0;
    g->trackpos = 0;
    // Clears the record's title only; the loading screen shows the text last given to setMapTitle.
    g->maptitle.clear();
    g->enemynpcnames = {};
    g->npcspos = {};
    g->npcsangles = {};
    g->npcshealth = {};
    g->hasnavpaths = {};
    g->restorenpctransforms = {};
    g->navpathmannames = {};
    g->nodestorestore = {};
    g->restorenavpathnodes = {};
    g->restoredoortransforms = {};
    g->doornames = {};
    g->doorspos = {};
    g->doorsangles = {};
    g->doorslocked = {};
    g->DOORS_STATE = {};
    g->restorephysicslighttransforms = {};
    g->physlightnames = {};
    g->physlightspos = {};
    g->physlightsangles = {};
    g->physlightsalive = {};
    g->physlighthealth = {};
    g->physlightactiveandon = {};
  }
  LoadByIndex(index);
}

void LoadSceneOnClick::apply_saves(const std::string& file) {
  game::GameSettings* g = record();
  if (!g) return;
  // Copies the shared pointers, not the saves, so that a refused file can give the earlier list
  // back.
  const std::vector<std::shared_ptr<GameSave>> before = SaveLoadGame::savedGames;
  try {
    SaveLoadGame::Load(file, &log());
  } catch (const std::exception& e) {
    log().error("LoadSceneOnClick: the save \"" + file + "\" cannot be read: " + e.what(), object().name);
    return;
  }
  const auto& saves = SaveLoadGame::savedGames;
  // All records are checked before any is copied; a damaged third record therefore cannot leave
  // the first two already applied.
  for (size_t i = 0; i < saves.size(); ++i) {
    // This default stands for a null entry, where the check below is skipped; save_lists_even
    // replaces it when a record fails.
    std::string why = "it is missing";
    if (!saves[i] || !save_lists_even(*saves[i], &why)) {
      log().error("LoadSceneOnClick: record " + std::to_string(i) + " of the save \"" + file +
                      "\" cannot be used: " + why + "; nothing is loaded",
                  object().name);
      SaveLoadGame::savedGames = before;  // the list held before stays
      return;
    }
  }
  // With several records the last one stands. For levels 2 and then 4, the record holds the second
  // save, and sceneToLoad ends at 4 because the requests fall in the same frame. An empty list
  // requests nothing.
  for (const auto& r : saves) {
    copy_save_into_settings(*r, *g);
    setMapTitle(g->maptitle);
    LoadByIndex(g->playersavedlevel);
  }
}

// The name is given without an extension, the same form that LoadSaveByName produces.
void LoadSceneOnClick::LoadFromAutoSave() { apply_saves("autosave"); }

void LoadSceneOnClick::LoadSaveByName() {
  if (!dropdownselector || !savedgamesdd) {
    log().error("LoadSceneOnClick: LoadSaveByName needs dropdownselector and savedgamesdd", object().name);
    return;
  }
  const int i = dropdownselector->value;
  const auto& names = savedgamesdd->gamesaves;
  // The dropdown and the file list are separate objects, so the index is checked against the list:
  // with 3 names, 0 to 2 are accepted, while 3 or a negative value is logged and refused.
  if (i < 0 || static_cast<size_t>(i) >= names.size()) {
    log().error("LoadSceneOnClick: no saved game at entry " + std::to_string(i) + " of the list", object().name);
    return;
  }
  std::string name = names[static_cast<size_t>(i)];
  // Cuts from the last ".gsd" to the end: "room.gsd" becomes "room", "a.gsd.gsd" becomes "a.gsd",
  // and a name without it is used unchanged.
  const size_t cut = name.rfind(".gsd");
  if (cut != std::string::npos) name.erase(cut);
  apply_saves(name);
}

// ---------------------------------------------------------------- options

void LoadSceneOnClick::UpdateGameSettingsFile() {
  // Without a record nothing is written, so the stored options are not replaced by defaults.
  game::GameSettings* g = record();
  if (!g) return;
  auto opt = std::make_shared<Game>();
  // Game::current shares this same object, so the fields filled in below show there too. They must
  // all be set before Save is called.
  Game::current = opt;
  opt->ButtonlessTrigger = g->ButtonlessTrigger;
  opt->TriggerDuration = g->TriggerDuration;
  opt->Precision = g->Precision;
  opt->musicVolume = g->musicVolume;
  opt->soundfxVolume = g->soundfxVolume;
  opt->ShowSubtitles = g->ShowSubtitles;
  opt->HelpfullHints = g->ShowLocationHints;
  try {
    // A failed write is only logged; the record keeps the changed option for as long as it lives.
    SaveLoad::Save();
  } catch (const std::exception& e) {
    log().error(std::string("LoadSceneOnClick: the options file cannot be written: ") + e.what(), object().name);
  }
}

// Follows the toggle in both directions, despite the name. The precision is set to 0.01 for either
// state, in the record and in the live gaze click, so the two agree.
void LoadSceneOnClick::DisableButtonlessTrigger(host::ui::Toggle* toggle) {
  game::GameSettings* g = record();
  if (!g || !toggle) return;
  g->ButtonlessTrigger = toggle->is_on;
  g->Precision = 0.01f;
  if (gazeclick) {
    gazeclick->Precision = 0.01f;
    gazeclick->RotationDuration = g->TriggerDuration;
  }
  UpdateGameSettingsFile();
}

// Copies the toggle's state, so it switches subtitles off as well as on; EnableHelpfullHints works
// the same way.
void LoadSceneOnClick::EnableSubtitles(host::ui::Toggle* toggle) {
  game::GameSettings* g = record();
  if (!g || !toggle) return;
  g->ShowSubtitles = toggle->is_on;
  UpdateGameSettingsFile();
}

void LoadSceneOnClick::EnableHelpfullHints(host::ui::Toggle* toggle) {
  game::GameSettings* g = record();
  if (!g || !toggle) return;
  g->ShowLocationHints = toggle->is_on;
  UpdateGameSettingsFile();
}

void LoadSceneOnClick::setMusicVolume(host::ui::Slider* slider) {
  game::GameSettings* g = record();
  if (!g || !slider) return;
  g->musicVolume = slider->value;
  // The music sample is the one played and the effect sample the one stopped; setSoundFXVolume
  // passes them the other way round. Either may be null.
  preview_volume(slider->value, musicsample.get(), soundfxsample.get());
  UpdateGameSettingsFile();
}

void LoadSceneOnClick::setSoundFXVolume(host::ui::Slider* slider) {
  game::GameSettings* g = record();
  if (!g || !slider) return;
  g->soundfxVolume = slider->value;
  preview_volume(slider->value, soundfxsample.get(), musicsample.get());
  UpdateGameSettingsFile();
}

// A volume slider stops the other slider's sample and plays its own at the
// new volume.
void LoadSceneOnClick::preview_volume(float volume, host::SoundSource* sample, host::SoundSource* other) {
  // Comes before the test of `sample`, so the other sample is silenced even when this slider has
  // none of its own.
  if (other && other->is_playing()) other->stop();
  if (!sample) return;
  sample->volume = volume;
  // Starts the sample only when it is silent, so dragging the slider changes the volume of the
  // running sound instead of restarting it at each step.
  if (!sample->is_playing()) sample->play();
}

void LoadSceneOnClick::setTriggerDuration(host::ui::Slider* slider) {
  game::GameSettings* g = record();
  if (!g || !slider) return;
  g->TriggerDuration = slider->value;
  // Passes the new time to the live gaze click as well, so it applies in this menu without a
  // reload.
  if (gazeclick) gazeclick->RotationDuration = slider->value;
  UpdateGameSettingsFile();
}

// ---------------------------------------------------------------- panels

void LoadSceneOnClick::EnableMainGameMenu(host::ui::Canvas* canvas) { EnableCanvas(canvas); }
void LoadSceneOnClick::EnableOptionsGameMenu(host::ui::Canvas* canvas) { EnableCanvas(canvas); }
void LoadSceneOnClick::EnablePlayGameMenu(host::ui::Canvas* canvas) { EnableCanvas(canvas); }
// The menu-specific openers all end here; a null canvas is ignored. Opening one panel does not
// close another, which takes a separate DisableThisPanel call.
void LoadSceneOnClick::EnableCanvas(host::ui::Canvas* canvas) {
  if (canvas) canvas->set_enabled(true);
}
void LoadSceneOnClick::EnableGameSavesCanvas(host::ui::Canvas* canvas) {
  // Called before the canvas is switched on, so the panel opens with the list already refreshed.
  // LoadSaveByName later picks from the same list.
  if (savedgamesdd) savedgamesdd->LoadFileList();
  EnableCanvas(canvas);
}
void LoadSceneOnClick::DisableThisPanel(host::ui::Canvas* canvas) {
  if (canvas) canvas->set_enabled(false);
}

void LoadSceneOnClick::ExitGame() { world().service<host::FrameDriver>().request_quit(); }

// The registered names are strings of their own: renaming a member in the class does not change
// the name it is registered under.
HOST_REGISTER(LoadSceneOnClick, host::Component) {
  using L = LoadSceneOnClick;
  t.field("GameSettings", &L::GameSettings, "gives the carried-over record the options live in");
  t.field("gazeclick", &L::gazeclick, "the menu's gaze click (optional)");
  t.field("musicVolSlider", &L::musicVolSlider, "music volume (optional)");
  t.field("SoundFXVolSlider", &L::SoundFXVolSlider, "sound-effect volume (optional)");
  t.field("TriggerDurationSlider", &L::TriggerDurationSlider, "dwell time (optional)");
  t.field("subtitles", &L::subtitles, "subtitles toggle");
  t.field("buttonlesstrigger", &L::buttonlesstrigger, "dwell-to-click toggle");
  t.field("helpfullhints", &L::helpfullhints, "location-hint toggle");
  t.field("musicsample", &L::musicsample, "music sample, also played at start");
  t.field("soundfxsample", &L::soundfxsample, "sound-effect sample");
  t.field("dropdownselector", &L::dropdownselector, "the list of named saves");
  t.field("savedgamesdd", &L::savedgamesdd, "the saved-games list");
  t.op("newGame", &L::newGame);
  t.op("LoadFromAutoSave", &L::LoadFromAutoSave);
  t.op("LoadSaveByName", &L::LoadSaveByName);
  t.op("LoadByIndex", &L::LoadByIndex);
  t.op("setMapTitle", &L::setMapTitle);
  t.op("DisableButtonlessTrigger", &L::DisableButtonlessTrigger);
  t.op("EnableSubtitles", &L::EnableSubtitles);
  t.op("EnableHelpfullHints", &L::EnableHelpfullHints);
  t.op("setMusicVolume", &L::setMusicVolume);
  t.op("setSoundFXVolume", &L::setSoundFXVolume);
  t.op("setTriggerDuration", &L::setTriggerDuration);
  t.op("UpdateGameSettingsFile", &L::UpdateGameSettingsFile);
  t.op("EnableMainGameMenu", &L::EnableMainGameMenu);
  t.op("EnableOptionsGameMenu", &L::EnableOptionsGameMenu);
  t.op("EnableCanvas", &L::EnableCanvas);
  t.op("EnablePlayGameMenu", &L::EnablePlayGameMenu);
  t.op("EnableGameSavesCanvas", &L::EnableGameSavesCanvas);
  t.op("DisableThisPanel", &L::DisableThisPanel);
  t.op("ExitGame", &L::ExitGame);
  t.op("SignIn", &L::SignIn);
}

}  // namespace game
