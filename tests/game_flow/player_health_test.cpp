/*
 * Builds a small level around the player's display component and checks hits, death and mission
 * failure, restarts from the autosave, level start, HUD texts, interlude fades and eye camera
 * texts. The fixture creates the HUD, wires it to the display and puts probes in place of the rig
 * and the weapon views. Tests change the display or the shared settings record, step the world by
 * fixed frames of 1/64 s and read the HUD and the loading requests. Because the loading and
 * settings state is static, it is reset around each test, and again inside tests that build more
 * than one level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "game_flow/game_save.h"
#include "game_flow/loading_screen_manager.h"
#include "game_flow/player_health.h"
#include "game_flow/save_format.h"
#include "game_flow/save_load.h"
#include "game_flow/settings.h"
#include "host/io/files.h"
#include "host/app/scene_manager.h"
#include "host/render/camera.h"
#include "tests/game_flow/loading_levels.h"
#include "tests/temp_folder.h"

namespace health_test {

// Stands in for the player rig and the weapon views: counts what the display
// asks of them.
class ViewProbe : public host::Component {
  HOST_TYPE(ViewProbe)
 public:
  int hides = 0;
  int teleports = 0;
  host::Ref<host::Transform> teleported_to;
  void Hide() { ++hides; }
  void Teleport(host::Transform* target) {
    ++teleports;
    teleported_to.reset(target);
  }
};
// Registers the two calls under their names, so that code holding only a plain host::Component
// reference can still reach them.
HOST_REGISTER(ViewProbe, host::Component) {
  t.op("Hide", &ViewProbe::Hide);
  t.op("Teleport", &ViewProbe::Teleport);
}

namespace {
using namespace game;
namespace fs = std::filesystem;
using host::Color;

constexpr float kDt = 1.0f / 64;  // exact in binary, so timers add up exactly

struct PlayerHealthTest : ::testing::Test {
  test::TempFolder dir{"player_health_"};
  std::unique_ptr<host::AssetStore> store;
  // The file roots are global to the process, so SetUp keeps the old ones here and TearDown puts
  // them back.
  host::Files previous_files;
  host::World world;
  host::SceneManager* scenes = nullptr;
  // The Settings component gets this same record, so a test can prepare a restore before build()
  // and later read what a restart copied into it.
  std::shared_ptr<GameSettings> record = std::make_shared<GameSettings>();

  player_health* ph = nullptr;
  host::ui::Text *restart = nullptr, *subtitles = nullptr, *clip = nullptr, *total = nullptr, *icon = nullptr;
  host::ui::Text* lines[3] = {};
  host::ui::Image *overlay = nullptr, *armour_icon = nullptr;
  host::ui::Slider *health_bar = nullptr, *armour_bar = nullptr;
  ViewProbe* rig = nullptr;
  // build() appends eight entries and never clears the list. After a second build the first eight
  // belong to an earlier level, so walk it only in tests that build once.
  std::vector<ViewProbe*> views;
  host::SceneObject* player = nullptr;

  // Points the file access at the temporary folder before a test touches the autosave, and clears
  // static state that an earlier test in the process may have left.
  void SetUp() override {
    scenes = &world.service<host::SceneManager>();
    store = test::loading_levels(dir / "data", *scenes);
    previous_files = host::set_files(host::Files(dir / "persistent", dir / "data"));
    Settings::reset_statics();
    LoadingScreenManager::reset_statics();
    SaveLoadGame::reset();
  }

  void TearDown() override {
    Settings::reset_statics();
    LoadingScreenManager::reset_statics();
    SaveLoadGame::reset();
    host::set_files(previous_files);
  }

  // Gives each HUD element an object of its own under the parent and returns just the component.
  template <class T>
  T* ui(const char* name, host::Transform& parent) {
    return world.create_object(name, parent).add<T>();
  }

  // The level (build index 2) with the settings object and the player with
  // the display; `configure` sets scene values before the creation steps.
  void build(const std::function<void(player_health&)>& configure = {}) {
    // Index 2 is what a restart without a usable autosave has to request, and the tests compare
    // against that number.
    host::Scene& level = world.create_scene("level", 2);
    world.set_active_scene(level);
    // Holds the creation steps back until end_batch(), so the display does not wake up while its
    // references are still being filled in.
    world.begin_batch();
    auto& settings_object = world.create_object("GlobalSettings", &level);
    settings_object.add<Settings>()->_settings = record;
    auto& hud = world.create_object("HUD", &level);
    hud.add<host::ui::Canvas>();
    restart = ui<host::ui::Text>("RestartText", hud.transform());
    subtitles = ui<host::ui::Text>("Subtitles", hud.transform());
    clip = ui<host::ui::Text>("AmmoClip", hud.transform());
    total = ui<host::ui::Text>("AmmoTotal", hud.transform());
    icon = ui<host::ui::Text>("AmmoIcon", hud.transform());
    for (int i = 0; i < 3; ++i) lines[i] = ui<host::ui::Text>("Objective", hud.transform());
    overlay = ui<host::ui::Image>("Overlay", hud.transform());
    overlay->color = Color::clear();
    armour_icon = ui<host::ui::Image>("ArmourIcon", hud.transform());
    health_bar = ui<host::ui::Slider>("HealthBar", hud.transform());
    armour_bar = ui<host::ui::Slider>("ArmourBar", hud.transform());
    for (auto* bar : {health_bar, armour_bar}) bar->max_value = 100;
    health_bar->value = 100;  // the scene's full bar

    player = &world.create_object("Player", &level);
    player->tag = "Player";
    ph = player->add<player_health>();
    ph->GameSettings = settings_object.get<Settings>();
    ph->restartLevelText = restart;
    ph->subtitlesText = subtitles;
    ph->ammoclip = clip;
    ph->totalammo = total;
    ph->ammoicon = icon;
    ph->Objective1 = lines[0];
    ph->Objective2 = lines[1];
    ph->Objective3 = lines[2];
    ph->damageImage = overlay;
    ph->armorImage = armour_icon;
    ph->healthSlider = health_bar;
    ph->armorSlider = armour_bar;
    if (configure) configure(*ph);
    // The creation steps run here. Tests that read health or armour straight after build(),
    // without stepping a frame, rely on this.
    world.end_batch();

    // The rig and the eight hideable views.
    rig = player->add<ViewProbe>();
    // Wired after the creation steps but before the first frame, so the probes are in place for
    // whatever a test triggers.
    ph->playerMovement = rig;
    host::Ref<host::Component>* slots[] = {&ph->cskweaponanim,    &ph->pistolweaponanim,  &ph->m4weaponanim,
                                           &ph->rz4weaponanim,    &ph->mac10weaponanim,   &ph->shotgunweaponanim,
                                           &ph->wedgeweapanim,    &ph->briefingfolderanim};
    // Each slot gets its own probe on its own object, so a view that was missed or hidden twice
    // shows up in its own count.
    for (auto* slot : slots) {
      views.push_back(world.create_object("view", &level).add<ViewProbe>());
      slot->reset(views.back());
    }
  }

  // 64 frames are one second of game time; the frame counts in the tests are seconds times 64.
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(kDt);
  }
  // Frames until the active scene is `name` (at most `limit`); false if never.
  bool run_until_active(const std::string& name, int limit = 400) {
    // Checks after each frame, so it also returns true when the scene is already active and stays
    // so. The default limit is 6.25 s.
    for (int i = 0; i < limit; ++i) {
      world.frame(kDt);
      if (scenes->active_scene_name() == name) return true;
    }
    return false;
  }

  // Writes the records straight to the autosave path, which lets tests store lists that ordinary
  // play might not produce, such as an empty one or one with a negative level.
  void save_autosave(std::vector<std::shared_ptr<GameSave>> records) {
    host::files().write_bytes(SaveLoadGame::save_path("autosave"), write_saves(records));
  }
};

// ---------------------------------------------------------------- hits

struct HitCase {
  const char* name;
  bool armour;
  int armour_points;
  float amount;
  int health_after, armour_after;
  bool armour_worn_after;
};

// All cases run on the same display, so health and armour are set again before each hit.
TEST_F(PlayerHealthTest, ArmourTakesTheWholeHitBeforeHealthAndComesOffAtOrBelowZero) {
  const HitCase cases[] = {
      {"armour takes it all", true, 100, 30.9f, 100, 70, true},
      {"overflow is lost, armour off", true, 10, 12.9f, 100, -2, false},
      {"exactly used up, armour off", true, 10, 10, 100, 0, false},
      {"no armour: health", false, 0, 30.7f, 70, 0, false},
      {"truncated toward zero", false, 0, 0.99f, 100, 0, false},
  };
  build();
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    ph->currentHealth = 100;
    if (c.armour) {
      // Puts the armour on with its icon and bar; the points are then overwritten with the case's
      // own value.
      ph->GivePlayerArmor();
      ph->currentArmor = c.armour_points;
    } else {
      ph->hasarmor = false;
      ph->currentArmor = 0;
    }
    // The amount is cut to an integer first: 30.9 takes 30 and leaves 70 armour. With 10 points,
    // 12.9 takes 12 and leaves -2; the extra 2 do not carry over to health.
    ph->TakeDamage(c.amount);
    EXPECT_EQ(ph->currentHealth, c.health_after);
    EXPECT_EQ(ph->currentArmor, c.armour_after);
    EXPECT_EQ(ph->hasarmor, c.armour_worn_after);
    EXPECT_EQ(armour_icon->enabled(), c.armour_worn_after);
    if (c.armour) {
      // The bar reads 0 once the armour is off, even where the counter has gone to -2.
      EXPECT_FLOAT_EQ(armour_bar->value, c.armour_worn_after ? static_cast<float>(c.armour_after) : 0);
    }
    EXPECT_FLOAT_EQ(health_bar->value, static_cast<float>(c.health_after));
    EXPECT_FALSE(ph->isDead);
  }
}

TEST_F(PlayerHealthTest, InvincibleChangesNothingNotEvenTheFlash) {
  build([](player_health& p) { p.PlayerInvincible = true; });
  frames(1);
  // Far more than the full health of 100, so any part of the hit that got through would show.
  ph->TakeDamage(500);
  EXPECT_FALSE(ph->damaged);
  frames(1);
  EXPECT_EQ(ph->currentHealth, 100);
  EXPECT_EQ(overlay->color, Color::clear());
  EXPECT_FALSE(ph->isDead);
}

TEST_F(PlayerHealthTest, TheMessageReachesTheDisplayAsFloatAndAsInteger) {
  build();
  EXPECT_EQ(world.send(*player, "TakeDamage", 20.5f), 1);
  EXPECT_EQ(world.send(*player, "TakeDamage", 30), 1);
  // 20.5 is cut to 20, so 100 - 20 - 30 leaves 50.
  EXPECT_EQ(ph->currentHealth, 50);
  // Amounts that no int holds saturate instead of being undefined.
  ph->TakeDamage(std::numeric_limits<float>::quiet_NaN());
  // Not-a-number counts as no damage.
  EXPECT_EQ(ph->currentHealth, 50);
  ph->TakeDamage(std::numeric_limits<float>::infinity());
  // The first hit takes the largest int and leaves 50 - 2147483647 = -2147483597. A second one
  // would pass the lower limit, so health must stop there and not wrap round to a positive value.
  ph->TakeDamage(std::numeric_limits<float>::infinity());
  EXPECT_EQ(ph->currentHealth, std::numeric_limits<int>::min());
  EXPECT_TRUE(ph->isDead);
}

TEST_F(PlayerHealthTest, HitFlashShowsInTheNextFrameAndFades) {
  build();
  frames(1);
  // The hit only raises the damaged flag; the next frame shows the flash colour and lowers the
  // flag, and the fade starts in the frame after that.
  ph->TakeDamage(5);
  frames(1);
  EXPECT_EQ(overlay->color, ph->flashColour);
  EXPECT_FALSE(ph->damaged);
  frames(1);
  const float a = overlay->color.a;
  EXPECT_LT(a, 0.1f);
  EXPECT_GT(a, 0.0f);
  // Nearly two seconds of fading. The alpha approaches 0 without having to reach it, hence the
  // tolerance.
  frames(120);
  EXPECT_NEAR(overlay->color.a, 0, 1e-3);
}

// ---------------------------------------------------------------- death and failure

TEST_F(PlayerHealthTest, DeathComesOnceAtOrBelowZeroAndRestartsTheLevelAfterThreeSeconds) {
  // Starts at 10 health so that a hit of 10 lands on exactly 0, the edge at which death begins.
  build([](player_health& p) { p.startingHealth = 10; });
  restart->text = "You died";
  restart->color = ph->txtClearColour;
  frames(1);
  ph->TakeDamage(10);  // exactly 0 is death
  EXPECT_TRUE(ph->isDead);
  ph->TakeDamage(5);  // no second death
  EXPECT_FALSE(rig->enabled());
  EXPECT_EQ(rig->hides, 0);  // the rig is stopped, not hidden
  // Views are both stopped and hidden. The count of 1 also shows that the second hit did not run
  // the death steps again.
  for (ViewProbe* v : views) {
    EXPECT_FALSE(v->enabled());
    EXPECT_EQ(v->hides, 1);
  }

  frames(1);  // the hit's frame: no flash, no death screen yet
  EXPECT_EQ(overlay->color, Color::clear());
  EXPECT_EQ(restart->color, ph->txtClearColour);
  frames(1);
  EXPECT_EQ(overlay->color, ph->deathColour);
  EXPECT_EQ(restart->color, ph->txtColour);
  EXPECT_EQ(restart->text, "You died");

  // With the frame above this makes 191 frames, or 2.98 s; one more gives 192 / 64 = 3 s, and the
  // restart is requested in that frame.
  frames(190);  // 191 frames of the death screen: just short of 3 s
  EXPECT_EQ(LoadingScreenManager::sceneToLoad, -1);
  frames(1);
  // No autosave: the current level (build index 2) through the loading screen.
  EXPECT_EQ(LoadingScreenManager::sceneToLoad, 2);
  EXPECT_EQ(scenes->active_scene_name(), "loading");
  EXPECT_TRUE(run_until_active("level"));
}

TEST_F(PlayerHealthTest, FailureAfterDeathTakesOverTheScreenAndRestartsFromTheAutosaveAfterFiveSeconds) {
  // Three records, applied in order. The middle one sets a text that the last leaves blank, so the
  // checks can tell a full overwrite from a merge that skips blank fields.
  auto early = std::make_shared<GameSave>();
  early->playersavedlevel = 2;
  early->maptitle = "Hangar";
  early->playerhealth = 10;
  auto mid = std::make_shared<GameSave>(*early);
  mid->Objectivetemp2 = "Find the lift";
  auto last = std::make_shared<GameSave>();
  last->playersavedlevel = 3;
  last->maptitle = "Laboratory";
  last->restoreplayertransform = true;
  last->playerpos = SerializableVector3(1, 2, 3);
  last->playerangles = SerializableVector3(0, 90, 0);
  last->playerhealth = 55;
  last->playerarmor = 20;
  last->hasM4 = true;
  // Set to a value different from the record's 7 below, so an unwanted copy would be noticed.
  last->M4_ammo = 90;  // ammunition is not restored by the restart
  last->activeweap = 2;
  last->briefingfoldercanvasvisible = true;
  last->Objectivetemp1 = "Reach the lab";
  last->Obj1color = SerializableColor(1, 0, 0, 1);
  last->Obj1Complete = true;
  last->restorenpctransform = true;
  last->enemynpcname = "Guard";
  last->npcpos = SerializableVector3(4, 5, 6);
  last->npchealth = 30;
  last->restorenavpathnode = true;
  last->navpathmanname = "Path";
  last->nodetorestore = 4;
  last->musicVolume = 0.1f;  // options stay as they are
  last->restorenpctransforms = {true};
  last->enemynpcnames = {"Other"};
  last->npcspos = {SerializableVector3()};
  last->npcsangles = {SerializableVector3()};
  last->npcshealth = {5, 6};  // uneven groups: the restart reads no list, so they stand
  last->hasnavpaths = {false};
  last->DOORS_STATE = {1};
  last->restoreplayerinventory = true;
  last->PWSM_hasPistol = true;
  save_autosave({early, mid, last});

  // Values the restart has to leave alone; each differs from what the last saved record holds.
  record->musicVolume = 0.8f;
  record->M4_ammo = 7;
  record->restoreplayerinventory = false;
  record->PWSM_hasPistol = false;

  build();
  frames(1);
  ph->TakeDamage(200);
  frames(2);
  EXPECT_EQ(overlay->color, ph->deathColour);
  // Called while the death screen is up: the failure clears the dead state and swaps the colour,
  // but the restart timer keeps its count.
  ph->MissionFail();
  EXPECT_FALSE(ph->isDead);
  EXPECT_TRUE(ph->Fail);
  frames(1);
  EXPECT_EQ(overlay->color, ph->failColour);
  EXPECT_EQ(restart->color, ph->txtColour);

  // The timer counted one frame under death and counts on: 5 s is frame 320.
  frames(317);
  // One death frame, one failure frame and 317 more make 319, or 4.98 s, still short of the 5 s
  // limit.
  EXPECT_EQ(LoadingScreenManager::sceneToLoad, -1);
  frames(1);
  EXPECT_EQ(LoadingScreenManager::sceneToLoad, 3);
  EXPECT_EQ(LoadingScreenManager::maptxt, "Laboratory");

  // Read after the loading request, since the restart fills the record the next level will start
  // from.
  const GameSettings& g = *record;
  EXPECT_TRUE(g.restoreplayertransform);
  EXPECT_EQ(g.playerpos, host::Vec3(1, 2, 3));
  EXPECT_EQ(g.playerangles, host::Vec3(0, 90, 0));
  EXPECT_EQ(g.playerhealth, 55);
  EXPECT_EQ(g.playerarmor, 20);
  EXPECT_TRUE(g.hasM4);
  EXPECT_EQ(g.activeweap, 2);
  EXPECT_TRUE(g.briefingfoldercanvasvisible);
  EXPECT_EQ(g.Objectivetemp1, "Reach the lab");
  EXPECT_EQ(g.Objectivetemp2, "");  // the last record wins field by field
  EXPECT_EQ(g.Obj1color, Color(1, 0, 0, 1));
  EXPECT_TRUE(g.Obj1Complete);
  EXPECT_TRUE(g.restorenpctransform);
  EXPECT_EQ(g.enemynpcname, "Guard");
  EXPECT_EQ(g.npcpos, host::Vec3(4, 5, 6));
  EXPECT_EQ(g.npchealth, 30);
  EXPECT_TRUE(g.restorenavpathnode);
  EXPECT_EQ(g.navpathmanname, "Path");
  EXPECT_EQ(g.nodetorestore, 4);
  EXPECT_EQ(g.maptitle, "Laboratory");
  EXPECT_EQ(g.playersavedlevel, 3);
  // Not copied.
  EXPECT_EQ(g.M4_ammo, 7);
  EXPECT_FLOAT_EQ(g.musicVolume, 0.8f);
  EXPECT_TRUE(g.enemynpcnames.empty());
  EXPECT_FALSE(g.restoreplayerinventory);
  EXPECT_FALSE(g.PWSM_hasPistol);

  EXPECT_EQ(scenes->active_scene_name(), "loading");
  EXPECT_TRUE(run_until_active("lab"));
}

struct BadAutosave {
  const char* name;
  // Gets the fixture so that a case can write its own file, or leave the autosave missing.
  std::function<void(PlayerHealthTest&)> write;
  const char* logged;  // empty: nothing is logged
};

TEST_F(PlayerHealthTest, RestartWithoutAUsableAutosaveRequestsTheCurrentLevel) {
  // Starts from a usable record with level 3 and health 1, then applies one change. If a restart
  // used it after all, the request would be 3 or the health 1, and not 2 and 77.
  auto record_with = [](const std::function<void(GameSave&)>& change) {
    auto r = std::make_shared<GameSave>();
    r->playersavedlevel = 3;
    r->playerhealth = 1;
    change(*r);
    return r;
  };
  const BadAutosave cases[] = {
      {"no autosave", [](PlayerHealthTest&) {}, ""},
      {"not a save file",
       [](PlayerHealthTest&) {
         const uint8_t junk[] = {1, 2, 3, 4, 5};
         host::files().write_bytes(SaveLoadGame::save_path("autosave"), junk);
       },
       "the autosave cannot be read"},
      {"no records", [](PlayerHealthTest& f) { f.save_autosave({}); }, ""},
      {"a saved level below 0",
       [&](PlayerHealthTest& f) { f.save_autosave({record_with([](GameSave& r) { r.playersavedlevel = -4; })}); },
       "saved level is not a build index"},
      {"a later record's level below 0",
       [&](PlayerHealthTest& f) {
         // The first record is good on its own, but a bad later one rejects the whole save;
         // nothing of record 0 may be copied either.
         f.save_autosave({record_with([](GameSave&) {}), record_with([](GameSave& r) { r.playersavedlevel = -1; })});
       },
       "record 1 of the autosave cannot be used"},
  };
  for (const BadAutosave& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing, and the first case has no file
    // to remove.
    fs::remove(SaveLoadGame::save_path("autosave"), ec);
    c.write(*this);
    LoadingScreenManager::reset_statics();
    // A marker that no saved record holds, so the check after the restart shows whether anything
    // was copied.
    record->playerhealth = 77;
    // Errors logged by the previous case would otherwise satisfy or break this case's log check.
    world.log().clear();
    // A fresh level each time: the previous case's restart replaced it.
    build();
    frames(1);
    // Asks for the restart directly, without waiting out a death or failure screen.
    ph->LoadSaveByName();
    EXPECT_EQ(LoadingScreenManager::sceneToLoad, 2);
    EXPECT_EQ(record->playerhealth, 77);  // nothing copied
    if (*c.logged)
      EXPECT_TRUE(world.log().contains(host::LogLevel::Error, c.logged));
    else
      EXPECT_FALSE(world.log().contains(host::LogLevel::Error, "player_health"));
    frames(1);  // the loading scene replaces the level
    EXPECT_EQ(scenes->active_scene_name(), "loading");
  }
}

// ---------------------------------------------------------------- level start

TEST_F(PlayerHealthTest, LevelStartedAfreshTakesStartingHealthAndSceneArmour) {
  // Armour worn in the scene counts as full, so the points come out at 100 without being set here.
  build([](player_health& p) {
    p.startingHealth = 80;
    p.hasarmor = true;
  });
  EXPECT_EQ(ph->currentHealth, 80);
  EXPECT_EQ(ph->currentArmor, 100);
  EXPECT_TRUE(armour_icon->enabled());
  EXPECT_FLOAT_EQ(armour_bar->value, 100);
}

TEST_F(PlayerHealthTest, MissingSettingsReferenceIsReportedAndTheLevelStartsAfresh) {
  // The record asks for a restore with health 5. Since the display has no reference to it, the
  // level must start at the default 100 instead.
  record->restoreplayertransform = true;
  record->playerhealth = 5;
  build([](player_health& p) { p.GameSettings = nullptr; });
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "no GameSettings record"));
  EXPECT_EQ(ph->currentHealth, 100);
  frames(1);
  ph->LoadSaveByName();  // nothing to copy into: the current level again
  EXPECT_EQ(LoadingScreenManager::sceneToLoad, 2);
}

TEST_F(PlayerHealthTest, RestoreAtLevelStartTakesHealthArmourAndObjectives) {
  // This flag chooses the restore over a fresh start; without it the health and texts below would
  // be ignored.
  record->restoreplayertransform = true;
  record->playerhealth = 40;
  record->playerarmor = 0;
  record->Objectivetemp1 = "Find the lift";
  record->Objectivetemp2 = "Open the hangar";
  record->Objectivetemp3 = " ";
  record->Obj1color = Color(0, 1, 0, 0.5f);
  record->Obj2color = Color(1, 0, 0, 1);
  record->Obj1Complete = true;
  // The scene puts armour on, but the restored value of 0 takes it off again, icon included.
  build([](player_health& p) { p.hasarmor = true; });  // the restore decides
  EXPECT_EQ(ph->currentHealth, 40);
  EXPECT_EQ(ph->currentArmor, 0);
  EXPECT_FALSE(ph->hasarmor);
  EXPECT_FALSE(armour_icon->enabled());
  EXPECT_FLOAT_EQ(health_bar->value, 40);
  EXPECT_EQ(lines[0]->text, "Find the lift");
  EXPECT_EQ(lines[1]->text, "Open the hangar");
  EXPECT_EQ(lines[0]->color, Color(0, 1, 0, 0.5f));
  EXPECT_EQ(lines[1]->color, Color(1, 0, 0, 1));
  EXPECT_TRUE(ph->Objective1Complete);
  EXPECT_FALSE(ph->Objective2Complete);

  // The scene start applies it again, here with armour.
  record->playerarmor = 25;
  // The record was changed after the creation steps, so the new 25 can only appear if the first
  // frame reads it again.
  frames(1);
  EXPECT_EQ(ph->currentArmor, 25);
  EXPECT_TRUE(ph->hasarmor);
  EXPECT_TRUE(armour_icon->enabled());
  EXPECT_FLOAT_EQ(armour_bar->value, 25);
  EXPECT_TRUE(record->restoreplayertransform);  // the rig clears it, not the display
}

// ---------------------------------------------------------------- HUD texts

TEST_F(PlayerHealthTest, SubtitleShowsWhatWasSetForItsTimeThenTurnsInvisible) {
  build();
  frames(1);
  // Only sets the words; ShowSubtitle then makes them visible and starts the time.
  ph->setSubtitleText("Keep moving.");
  ph->ShowSubtitle(3);
  EXPECT_EQ(subtitles->text, "Keep moving.");
  EXPECT_EQ(subtitles->color, ph->txtColour);
  EXPECT_TRUE(ph->isSubtitleShowing());
  // 191 frames are 2.98 s, so the text still stands; the next frame completes 3 s.
  frames(191);
  EXPECT_TRUE(ph->isSubtitleShowing());
  frames(1);
  EXPECT_FALSE(ph->isSubtitleShowing());
  EXPECT_EQ(subtitles->color, ph->txtClearColour);
  EXPECT_EQ(subtitles->text, "Keep moving.");  // kept, invisible
  EXPECT_EQ(ph->subtitletext, "Keep moving.");
}

TEST_F(PlayerHealthTest, AmmunitionTextsAndIconShowWhatTheViewsWrite) {
  build();
  ph->UpdateAmmoClipText(12);
  // A negative total is written as it is, with no lower limit at 0.
  ph->UpdateAmmoTotalText(-3);
  ph->UpdateAmmoIcon("u");
  EXPECT_EQ(clip->text, "12");
  EXPECT_EQ(total->text, "-3");
  EXPECT_EQ(icon->text, "u");
  ph->hideAmmoClipText();
  ph->hideAmmoTotalText();
  ph->hideAmmoIcon();
  EXPECT_FALSE(clip->enabled() || total->enabled() || icon->enabled());
  ph->showAmmoClipText();
  ph->showAmmoTotalText();
  ph->showAmmoIcon();
  EXPECT_TRUE(clip->enabled() && total->enabled() && icon->enabled());
}

TEST_F(PlayerHealthTest, ObjectiveLinesShowWhatWasSetAndACompletedOneFadesToABlank) {
  build();
  frames(1);
  // The Prep calls only store the texts. They reach the lines in the frame after the flag is
  // raised, which also lowers the flag, so one request replaces the lines once.
  ph->PrepObjective1Text("Find the lift");
  ph->PrepObjective2Text("Open the hangar");
  ph->PrepObjective3Text("Stay alive");
  ph->resetAndChangeObjText(true);
  EXPECT_EQ(lines[0]->text, "");  // applied in the next frame
  frames(1);
  EXPECT_FALSE(ph->resetandchangeobjtext);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i]->color, ph->objectivePendingTxtColour);
  EXPECT_EQ(lines[0]->text, "Find the lift");
  EXPECT_EQ(lines[1]->text, "Open the hangar");
  EXPECT_EQ(lines[2]->text, "Stay alive");
  // Unlike the Prep calls, this writes to the line at once.
  ph->SetObjective3Text("Stay hidden");
  EXPECT_EQ(lines[2]->text, "Stay hidden");

  // The second argument is the wait in seconds before the fade, here 2 s or 128 frames; the mark
  // and the green colour are set immediately.
  ph->ChangeObjectiveToComplete(lines[1], 2);
  EXPECT_TRUE(ph->Objective2Complete);
  EXPECT_EQ(lines[1]->color, Color(0, 1, 0, 1));
  frames(128);  // the 2 s wait
  EXPECT_EQ(lines[1]->color, Color(0, 1, 0, 1));
  // Two frames, because the first frame of the fade may still show full alpha.
  frames(2);
  EXPECT_LT(lines[1]->color.a, 1.0f);
  frames(640);  // the 10 s fade
  EXPECT_EQ(lines[1]->text, " ");
  EXPECT_FALSE(ph->ObjectiveToFade);
  EXPECT_EQ(lines[0]->text, "Find the lift");  // the others stay

  // A replacement keeps a completed line's colour and re-colours the others.
  ph->PrepObjective1Text("Next");
  // Raising the flag directly has the same effect as the call used above.
  ph->resetandchangeobjtext = true;
  frames(1);
  EXPECT_EQ(lines[0]->text, "Next");
  EXPECT_EQ(lines[0]->color, ph->objectivePendingTxtColour);
  EXPECT_NE(lines[1]->color, ph->objectivePendingTxtColour);
}

// ---------------------------------------------------------------- interludes

TEST_F(PlayerHealthTest, InterludeDarkensActsAtBlackAndClearsAgain) {
  // Type 0 moves the player when the screen is black, type 1 sets LoadNextScene instead; each case
  // also checks that the other action did not happen.
  struct Case {
    int typeoftrigger;
    bool teleports, releases;
  };
  for (const Case c : {Case{0, true, false}, Case{1, false, true}}) {
    SCOPED_TRACE(c.typeoftrigger);
    LoadingScreenManager::reset_statics();
    build();
    auto& target = world.create_object("Target");
    frames(1);
    ph->teleporttarget = &target.transform();
    ph->typeoftrigger = c.typeoftrigger;
    ph->fadeintime = 2;
    ph->fadeouttime = 1;
    ph->Interlude = true;
    // Interlude switches the whole sequence on, and this flag picks the darkening half to begin
    // with.
    ph->InterludeFadeIn = true;
    frames(64);  // halfway
    EXPECT_GT(overlay->color.a, 0.2f);
    EXPECT_LT(overlay->color.a, 0.95f);
    EXPECT_EQ(rig->teleports, 0);
    EXPECT_FALSE(ph->LoadNextScene);
    // 64 + 66 = 130 frames, two more than the 2 s of darkening need, so the turn at black has just
    // happened.
    frames(66);
    EXPECT_GT(overlay->color.a, 0.95f);
    EXPECT_TRUE(ph->InterludeFadeOut);
    EXPECT_FALSE(ph->InterludeFadeIn);
    // A count and not a flag, so acting again on a later black frame would fail.
    EXPECT_EQ(rig->teleports, c.teleports ? 1 : 0);
    if (c.teleports) {
      EXPECT_EQ(rig->teleported_to.get(), &target.transform());
    }
    EXPECT_EQ(ph->LoadNextScene, c.releases);
    // The clearing takes 1 s or 64 frames; 80 leave room for it to finish and reset the timer.
    frames(80);
    EXPECT_LT(overlay->color.a, 0.01f);
    EXPECT_FALSE(ph->Interlude);
    EXPECT_EQ(ph->timeelapsedinsecs, 0);
    // This case does not load another scene, so the level has to be removed by hand before the
    // next build() creates a new one with the same name.
    world.unload_scene(*world.find_scene("level"));
  }
}

TEST_F(PlayerHealthTest, LevelOpensInBlackWithItsTitleAndBothFadeOut) {
  build([](player_health& p) {
    p.Interlude = true;
    // Starts with the clearing half alone, so the level must open already black without a
    // darkening first.
    p.InterludeFadeOut = true;
    p.InterludeText = true;
    p.fadeouttext = "Hangar, 06:00";
    p.fadeouttime = 1;
    p.fadeouttexttime = 2;
  });
  frames(1);
  EXPECT_EQ(restart->text, "Hangar, 06:00");
  EXPECT_GT(overlay->color.a, 0.9f);
  EXPECT_GT(restart->color.a, 0.9f);
  // Four seconds, well past the 1 s screen fade and the 2 s title fade.
  frames(64 * 4);
  EXPECT_LT(overlay->color.a, 0.01f);
  EXPECT_FALSE(ph->Interlude);
  // The title fades once more as a level-start title, then clears for good.
  frames(64 * 2);
  EXPECT_FALSE(ph->InterludeText);
  EXPECT_EQ(restart->color, ph->txtClearColour);
}

TEST_F(PlayerHealthTest, FadeColorRoutineEndsOnItsColourAndCallsBack) {
  build();
  ph->flashSpeed = 0;  // keep the per-frame decay out of it
  overlay->color = Color(1, 1, 1, 1);
  int called = 0;
  // Runs as a routine over several frames; the callback counts its calls so that a repeated one
  // would be caught.
  ph->start_routine(ph->FadeColor(Color(0, 0, 1, 0.5f), 0.5f, [&] { ++called; }));
  world.run_seconds(0.25f, kDt);
  EXPECT_EQ(called, 0);
  EXPECT_GT(overlay->color.r, 0.2f);
  EXPECT_LT(overlay->color.r, 0.8f);
  // A frame is 0.0156 s, short of a 0.02 s wait, so a wait ends on the second frame at 0.031 s.
  // The fade therefore takes longer than its 0.5 s, and the extra second gives it time to end.
  world.run_seconds(1.0f, kDt);  // each 0.02 s wait takes two frames here
  EXPECT_EQ(called, 1);
  // Compared exactly: the routine has to finish on the target colour itself, not merely near it.
  EXPECT_EQ(overlay->color, Color(0, 0, 1, 0.5f));
}

// ---------------------------------------------------------------- eye cameras

TEST_F(PlayerHealthTest, EyeCameraTextsReportThePositions) {
  host::ui::Text *left = nullptr, *right = nullptr, *both = nullptr;
  build();
  auto& hud = *world.find("HUD");
  left = ui<host::ui::Text>("L", hud.transform());
  right = ui<host::ui::Text>("R", hud.transform());
  // Only the two single-eye texts are wired at first; the combined one is added for the second
  // half.
  ph->leftcameye = left;
  ph->rightcameye = right;
  auto& eye = world.create_object("LeftEye");
  eye.transform().set_position({1, 2, 3});
  eye.add<host::Camera>()->stereo_target = host::StereoTarget::Left;
  frames(1);
  EXPECT_EQ(left->text, "Cam Left Eye Pos: " + host::Vec3(1, 2, 3).str());
  // There is no camera for the right eye yet, so its text stays untouched.
  EXPECT_EQ(right->text, "");

  both = ui<host::ui::Text>("B", hud.transform());
  ph->bothcameyes = both;
  auto& head = world.create_object("Head");
  head.tag = "MainCamera";
  head.transform().set_position({0, 1.5f, 0});
  // The eyes sit half the separation to each side of the head: 0.064 / 2 = 0.032, so x is -0.032
  // on the left and 0.032 on the right.
  head.add<host::Camera>()->stereo_separation = 0.064f;
  // Takes the left-eye camera out of the running, so the positions must now be worked out from the
  // main camera.
  eye.get<host::Camera>()->stereo_target = host::StereoTarget::None;
  frames(1);
  // The spacing differs between the left and right texts and is compared character for character,
  // so a change to either format has to be made here too.
  EXPECT_EQ(left->text, "Cam Left Eye Pos: X:-0.032Y: 1.5Z: 0");
  EXPECT_EQ(right->text, "Cam Right Eye Pos: X: 0.032 Y:1.5 Z:0");
  EXPECT_EQ(both->text, "Cam Eyes Both Pos: 0.064");
}

}  // namespace
}  // namespace health_test
