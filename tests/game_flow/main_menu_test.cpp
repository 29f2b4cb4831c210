/*
 * Runs the shipped menu against real files in a persistent folder: a test writes saves or options
 * there, starts the menu, works its controls through their handlers, and checks the settings
 * record, the files and the scene that follows. The Menu fixture finds the menu component and the
 * record it shares with the loaded levels. Starting or continuing a game stores a level index in
 * the loading screen's statics, and later frames bring that level up. Further tests build the
 * thumbnail list in a bare scene and operate the menu by gaze alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game_flow/game_save.h"
#include "game_flow/gaze_click.h"
#include "game_flow/load_scene_on_click.h"
#include "game_flow/loading_screen_manager.h"
#include "game_flow/player_health.h"
#include "game_flow/save_format.h"
#include "game_flow/save_load.h"
#include "game_flow/saved_games_drop_down.h"
#include "game_flow/settings.h"
#include "host/render/image.h"
#include "host/render/renderer.h"
#include "host/ui/controls.h"
#include "host/ui/graphic.h"
#include "tests/game_flow/shipped_level.h"
#include "tests/log_count.h"

namespace {
using game::LoadSceneOnClick;

// The shipped menu, loaded as the game opens.
struct Menu : test::ShippedLevel {
  LoadSceneOnClick* menu = nullptr;
  game::GameSettings* record = nullptr;

  // The hook runs before the scene loads, so files or options it prepares are in place when the
  // menu's start reads them. Writing them after construction would be too late for that.
  explicit Menu(const std::function<void(Menu&)>& before_start = {}) {
    if (before_start) before_start(*this);
    EXPECT_TRUE(load("menu"));
    world.run_frames(2, 1.0f / 60);
    menu = find<LoadSceneOnClick>();
    // ASSERT cannot be used in a constructor, so a failed load or a missing component leaves these
    // pointers null. The tests therefore assert them before use.
    record = menu && menu->GameSettings ? menu->GameSettings->_settings.get() : nullptr;
  }
  std::filesystem::path folder() const { return dir / "persistent"; }
  // Encodes with the game's own writer, so the menu reads these files like saves made in play. The
  // vector's order is the record order in the file, and loading takes the last one.
  void write(const std::string& name, std::vector<std::shared_ptr<game::GameSave>> records) {
    host::files().write_bytes(folder() / name, game::write_saves(records));
  }
  size_t options_on_file() const {
    return game::read_options(host::files().read_bytes(game::SaveLoad::options_path())).size();
  }
  // Returns in the first frame that has the scene active, and gives up after 300 frames, 5 s.
  bool run_until(const std::string& scene) {
    for (int i = 0; i < 300; ++i) {
      world.run_frames(1, 1.0f / 60);
      if (scenes->active_scene_name() == scene) return true;
    }
    return false;
  }
};

// One NPC name, and one entry in each NPC list to match it. Loading refuses a record whose lists
// differ in length, so a new name here needs an entry in each of them.
std::shared_ptr<game::GameSave> save_of(int level, int health) {
  auto r = std::make_shared<game::GameSave>();
  r->playersavedlevel = level;
  r->restoreplayertransform = true;
  r->playerpos = game::SerializableVector3(6, 1.9313335f, 26);
  r->playerhealth = health;
  r->maptitle = "Storage Rooms";
  r->enemynpcnames = {"Guard"};
  r->restorenpctransforms = {true};
  r->npcspos = {game::SerializableVector3(1, 0, 2)};
  r->npcsangles = {game::SerializableVector3()};
  r->npcshealth = {40};
  r->hasnavpaths = {false};
  return r;
}

TEST(MainMenu, StartHidesTheSignInButtonAndShowsTheStoredOptions) {
  Menu m;
  ASSERT_TRUE(m.menu && m.record);
  host::SceneObject* sign_in = m.world.find("SignInButton");
  ASSERT_TRUE(sign_in);
  EXPECT_EQ(sign_in->get<host::ui::Image>()->color.a, 0);
  EXPECT_FALSE(sign_in->get<host::ui::Button>()->interactable);
  EXPECT_EQ(m.world.find("SignInText", true)->get<host::ui::Text>()->color.a, 0);
  EXPECT_FALSE(m.world.find("OptionsPanel", true)->get<host::ui::Canvas>()->enabled());  // the menu's panel only

  // An options change is written, then read back at the next start.
  m.menu->subtitles->set_is_on(false);
  m.menu->musicVolSlider->set_value(0.3f);
  EXPECT_FALSE(m.record->ShowSubtitles);
  EXPECT_FLOAT_EQ(m.record->musicVolume, 0.3f);
  ASSERT_EQ(m.options_on_file(), 2u);  // one record per change
  // Taken as raw bytes so that the next menu's hook can put the same file in its folder before the
  // start.
  const std::vector<uint8_t> file = host::files().read_bytes(game::SaveLoad::options_path());

  // Two records are on file, the toggle's and then the slider's. The second carries both changes,
  // and its values are the ones expected after the start.
  Menu next([&](Menu& n) { host::files().write_bytes(n.folder() / "savedGameSettings.gd", file); });
  ASSERT_TRUE(next.menu && next.record);
  EXPECT_FALSE(next.record->ShowSubtitles);
  EXPECT_FLOAT_EQ(next.record->musicVolume, 0.3f);
  EXPECT_FALSE(next.menu->subtitles->is_on);  // switched off without a handler
  EXPECT_FLOAT_EQ(next.menu->musicVolSlider->value, 0.3f);
  // Setting the controls from the stored options must not run their change handlers; each would
  // append a record and raise this count above 2.
  EXPECT_EQ(next.options_on_file(), 2u);  // the start wrote nothing
  EXPECT_EQ(game::SaveLoad::savedGames.size(), 2u);
}

TEST(MainMenu, AVolumeSliderPlaysItsOwnSampleAtTheNewVolumeAndStopsTheOther) {
  Menu m;
  ASSERT_TRUE(m.menu && m.record && m.menu->musicsample && m.menu->soundfxsample);
  host::SoundSource& music = *m.menu->musicsample;
  host::SoundSource& fx = *m.menu->soundfxsample;
  music.clip = host::AudioClip::make("music", 5);
  fx.clip = host::AudioClip::make("fx", 5);
  // The handlers act inside set_value, so the sources can be checked at once and no frame is run
  // in between.
  m.menu->musicVolSlider->set_value(0.3f);
  EXPECT_TRUE(music.is_playing());
  EXPECT_FLOAT_EQ(music.volume, 0.3f);
  m.menu->musicVolSlider->set_value(0.6f);  // already playing: only the volume follows
  EXPECT_TRUE(music.is_playing());
  EXPECT_FLOAT_EQ(music.volume, 0.6f);
  EXPECT_FALSE(fx.is_playing());

  // Stopping the music sample must leave the stored music volume alone, which is why 0.6 is
  // expected again below.
  m.menu->SoundFXVolSlider->set_value(0.4f);
  EXPECT_FALSE(music.is_playing());
  EXPECT_TRUE(fx.is_playing());
  EXPECT_FLOAT_EQ(fx.volume, 0.4f);
  EXPECT_FLOAT_EQ(m.record->soundfxVolume, 0.4f);
  EXPECT_FLOAT_EQ(m.record->musicVolume, 0.6f);
}

TEST(MainMenu, ContinueLoadsTheAutosavesLevelWithItsState) {
  // The two records differ in level and health, so the checks show which was used: 3 and 55 are
  // the last record's, 2 and 90 would be the first's.
  Menu m([](Menu& n) { n.write("autosave.gsd", {save_of(2, 90), save_of(3, 55)}); });
  ASSERT_TRUE(m.menu);
  m.menu->LoadFromAutoSave();
  EXPECT_EQ(game::LoadingScreenManager::sceneToLoad, 3);  // the last record's level
  EXPECT_EQ(game::LoadingScreenManager::maptxt, "Storage Rooms");
  EXPECT_EQ(m.record->playerhealth, 55);
  EXPECT_EQ(m.record->npcshealth, std::vector<int>{40});
  // Build index 3 is level_02; the new-game test reaches level_01 with index 2.
  ASSERT_TRUE(m.run_until("level_02"));
  m.world.run_frames(2, 1.0f / 60);
  game::player_health* hud = nullptr;
  // The search covers the whole world, so the scene name selects the health component of the level
  // just loaded.
  for (auto* p : m.world.find_components<game::player_health>())
    if (p->object().scene()->name == "level_02") hud = p;
  ASSERT_TRUE(hud);
  // The health has gone from the save file to the settings record and from there into the new
  // level's component.
  EXPECT_EQ(hud->currentHealth, 55);
}

TEST(MainMenu, ASaveWhoseListsDisagreeIsRefusedAndChangesNothing) {
  Menu m([](Menu& n) {
    // The first record in the file is valid and only the second is broken, which shows that one
    // bad record rejects the whole file.
    auto bad = save_of(3, 10);
    bad->npcshealth = {40, 41};  // one more than names
    n.write("save_20240101_000000.gsd", {save_of(3, 70), bad});
    n.write("autosave.gsd", {save_of(2, 99)});
  });
  ASSERT_TRUE(m.menu);
  m.menu->EnableGameSavesCanvas(nullptr);
  ASSERT_EQ(m.menu->savedgamesdd->gamesaves, std::vector<std::string>{"save_20240101_000000.gsd"});
  // The value before the attempt is read from the record, not written as a number, because it
  // comes from the shipped settings.
  const int health = m.record->playerhealth;
  m.menu->dropdownselector->set_value(0);
  m.menu->LoadSaveByName();
  // Records are counted from 0, so the broken second one is reported as record 1.
  EXPECT_EQ(test::errors(m.world.log(), "record 1 of the save \"save_20240101_000000\" cannot be used: its NPC lists differ"),
            1u);
  // -1 is the index when no load has been requested.
  EXPECT_EQ(game::LoadingScreenManager::sceneToLoad, -1);
  EXPECT_EQ(m.record->playerhealth, health);
  EXPECT_TRUE(game::SaveLoadGame::savedGames.empty());  // the list held before stays
  EXPECT_EQ(m.scenes->active_scene_name(), "menu");
}

TEST(MainMenu, TheSavesListLeavesOutEveryAutosaveAndListsEachSaveOnce) {
  Menu m([](Menu& n) {
    // A name is left out when it contains autosave anywhere, as old_autosave_copy.gsd shows. The
    // two plain saves are written in reverse, so the expected order comes from sorting and not
    // from creation.
    for (const char* f : {"save_2.gsd", "autosave.gsd", "save_1.gsd", "old_autosave_copy.gsd"}) n.write(f, {save_of(2, 1)});
    host::files().write_text(n.folder() / "notes.txt", "x");
  });
  ASSERT_TRUE(m.menu);
  auto* list = m.menu->savedgamesdd.get();
  // Each listing replaces the names; appending would leave four entries after the second pass.
  for (int i = 0; i < 2; ++i) list->LoadFileList();  // opening the panel twice
  EXPECT_EQ(list->gamesaves, (std::vector<std::string>{"save_1.gsd", "save_2.gsd"}));
  EXPECT_EQ(m.menu->dropdownselector->options, list->gamesaves);
}

TEST(MainMenu, NewGameClearsTheCarriedStateButKeepsTheInventoryFlag) {
  Menu m;
  ASSERT_TRUE(m.menu);
  game::GameSettings& g = *m.record;
  // All three flags are set so that the checks can tell a cleared one from one that was never on;
  // only the inventory flag may survive.
  g.restoreplayertransform = g.restorenpctransform = g.restoreplayerinventory = true;
  g.trackindex = 2;
  g.maptitle = "Old";
  g.doornames = {"Door"};
  g.doorspos = {{1, 2, 3}};
  g.physlightnames = {"Lamp"};
  // The loading screen's title is separate from the record's maptitle. A new game empties the
  // record's and leaves this one as it was.
  game::LoadingScreenManager::SetMapTitle("Previous");
  m.menu->newGame(2);
  EXPECT_FALSE(g.restoreplayertransform || g.restorenpctransform);
  EXPECT_TRUE(g.restoreplayerinventory);
  EXPECT_EQ(g.trackindex, 0);
  EXPECT_EQ(g.maptitle, "");
  EXPECT_TRUE(g.doornames.empty() && g.doorspos.empty() && g.physlightnames.empty());
  EXPECT_EQ(game::LoadingScreenManager::sceneToLoad, 2);
  EXPECT_EQ(game::LoadingScreenManager::maptxt, "Previous");
  EXPECT_TRUE(m.run_until("level_01"));
}

}  // namespace

namespace {

// Thumbnails: one copy of the template per picture, stacked downwards, each
// showing its picture; an undecodable picture leaves its copy as made.
TEST(SavedGamesList, ThumbnailsStackDownFromTheTemplateWhichHides) {
  test::ShippedLevel s;
  // The unusual size and the single red pixel identify the picture, so a copy showing some other
  // texture fails the checks below.
  host::Texture picture(4, 2);
  picture.set_pixel(1, 1, host::Color(1, 0, 0, 1));
  const std::vector<uint8_t> png = host::encode_png(picture);
  for (const char* f : {"a.png", "b.png", "c.png"}) host::files().write_bytes(s.dir / "persistent" / f, png);
  // The extension alone gets a file into the list, so this one still gets a button, but its text
  // cannot be decoded.
  host::files().write_text(s.dir / "persistent" / "d.png", "not a picture");
  s.world.create_scene("menu", 0);
  auto& panel = s.world.create_object("SavesPanel");
  auto& tmpl = s.world.create_object("Thumbnail", panel.transform());
  tmpl.transform().set_position({3, 7, 5});
  tmpl.add<host::ui::Image>();
  auto* button = tmpl.add<host::ui::Button>();
  auto* list = s.world.create_object("Saves").add<game::SavedGamesDropDown>();
  list->gamesavebutton.reset(button);
  s.world.run_frames(1, 1.0f / 60);  // the listing at start

  ASSERT_EQ(list->gamesavedbuttons.size(), 4u);
  // The template hides once its copies are made; the copies taken before that stay visible, as the
  // loop checks.
  EXPECT_FALSE(tmpl.active_self());
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    host::ui::Button* b = list->gamesavedbuttons[i];
    ASSERT_TRUE(b);
    // A copy keeps the template's x and z, but its y is -125 times its index and the template's 7
    // is not added: index 2 lies at -250.
    EXPECT_EQ(b->transform().position(), host::Vec3(3, -125.0f * static_cast<float>(i), 5));
    EXPECT_EQ(b->transform().parent(), &panel.transform());
    EXPECT_TRUE(b->object().active_self());
    const auto& material = b->object().get<host::ui::Image>()->material;
    if (i == 3) {
      EXPECT_FALSE(material);  // d.png: kept as made
    } else {
      ASSERT_TRUE(material && material->main_texture());
      EXPECT_EQ(material->main_texture()->width(), 4);  // the picture's own size
      EXPECT_EQ(material->main_texture()->get_pixel(1, 1), host::Color(1, 0, 0, 1));
    }
  }
  EXPECT_TRUE(s.world.log().contains("texture2d loaded " + (s.dir / "persistent" / "a.png").string() + " successfully"));

  list->LoadFileList();  // copies of the hidden template stay hidden
  // gamesavesbuttons keeps the copies of both listings, 4 + 4, while gamesavedbuttons starts again
  // with the newest. So index 0 is a hidden new copy in one and a visible old copy in the other.
  ASSERT_EQ(list->gamesavesbuttons.size(), 8u);
  EXPECT_FALSE(list->gamesavedbuttons[0]->object().active_self());
  EXPECT_TRUE(list->gamesavesbuttons[0]->object().active_self());
}

}  // namespace

namespace {

// The menu with dwell-to-click on (1 s), the viewer looking down at `pitch`.
struct DwellMenu : Menu {
  DwellMenu()
      : Menu([](Menu& n) {
          // The record is changed in the store before the scene loads. The menu's settings use
          // that same loaded object, so the dwell options are already on when the menu starts.
          auto record = n.store.load_as<game::GameSettings>("data/game_settings.json");
          // ASSERT is allowed here because the lambda returns nothing; on failure it leaves the
          // lambda only, and the constructor goes on to load the menu.
          ASSERT_TRUE(record);
          record.value()->ButtonlessTrigger = true;
          record.value()->TriggerDuration = 1;
        }) {}
  void look_down(float pitch) { world.input().head_rotation = host::Quat::euler(pitch, 0, 0); }
  bool canvas_on(const char* name) { return world.find(name, true)->get<host::ui::Canvas>()->enabled(); }
  // Frames until `done`, at most `seconds`; false when it never holds.
  bool until(const std::function<bool()>& done, float seconds) {
    // The condition is tested before each frame and once more after the last, so a change made by
    // the final frame still counts. A limit of 4 s gives 240 frames.
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      world.run_frames(1, 1.0f / 60);
    }
    return done();
  }
};

// A still gaze on the options button fills its ring and lights its lamp,
// and the click opens the options; there a still gaze on the back button
// returns. The dwell-time slider sets the gaze click's time and the caption.
TEST(MainMenu, WithTheDwellClickOnAStillGazeOpensTheOptionsAndComesBack) {
  DwellMenu m;
  ASSERT_TRUE(m.menu && m.menu->gazeclick && m.menu->TriggerDurationSlider);
  EXPECT_TRUE(m.menu->gazeclick->object().active_self());
  EXPECT_FLOAT_EQ(m.menu->gazeclick->RotationDuration, 1);
  host::SceneObject* ring = m.world.find("OptionsRing", true);
  host::SceneObject* lamp = m.world.find("OptionsLamp", true);
  ASSERT_TRUE(ring && lamp);

  // Positive pitch looks down. This angle and the one further down aim at buttons placed in the
  // shipped menu scene, so moving those buttons means changing the angles.
  m.look_down(37);
  bool ring_shown = false;
  EXPECT_TRUE(m.until([&] {
    // The ring is visible for only part of the dwell, so each pass adds to the flag; a single
    // check after the click could miss it.
    ring_shown = ring_shown || ring->get<host::ui::Image>()->enabled();
    return m.canvas_on("OptionsPanel");
  }, 4));
  EXPECT_TRUE(ring_shown);
  EXPECT_FALSE(m.canvas_on("MenuPanel"));
  EXPECT_EQ(lamp->get<host::MeshRenderer>()->material()->color(), host::Color(1, 235.0f / 255, 4.0f / 255, 1));

  m.menu->TriggerDurationSlider->set_value(3);
  EXPECT_FLOAT_EQ(m.menu->gazeclick->RotationDuration, 3);
  EXPECT_EQ(m.world.find("DwellTimeText", true)->get<host::ui::Text>()->text, "selected 3");

  m.look_down(23.6f);
  // The slider has raised the dwell to 3 s, so the 4 s limit leaves 1 s for the reticle to settle
  // and the stillness before the ring. A longer dwell above needs a longer limit here.
  EXPECT_TRUE(m.until([&] { return m.canvas_on("MenuPanel"); }, 4));
  EXPECT_FALSE(m.canvas_on("OptionsPanel"));
  EXPECT_EQ(lamp->get<host::MeshRenderer>()->material()->color(), host::Color(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace
