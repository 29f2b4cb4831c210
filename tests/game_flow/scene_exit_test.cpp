// The scene-exit volume in the two levels of fixtures/exit_levels: the hangar
// (build index 2) with two guards on paths, a door and the exit to the lab
// (build index 3), which holds the same guards and door by name and an exit
// back. Levels load through the scene manager, as in play.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "characters/enemy_npc.h"
#include "tests/game_flow/local_time.h"
#include "tests/log_count.h"
#include "tests/temp_folder.h"
#include "characters/navpath_manager.h"
#include "game_flow/game_save.h"
#include "game_flow/game_settings.h"
#include "game_flow/loading_screen_manager.h"
#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "game_flow/save_format.h"
#include "game_flow/save_load.h"
#include "game_flow/scene_load_trigger.h"
#include "game_flow/settings.h"
#include "host/app/build_list.h"
#include "host/io/files.h"
#include "host/app/scene_manager.h"
#include "host/data/asset_store.h"
#include "host/render/image.h"
#include "host/render/render_world.h"
#include "host/render/texture.h"
#include "host/scene/world.h"
#include "weapons/hitscan_gun.h"
#include "weapons/weapon_manager.h"
#include "world/door.h"
#include "world/physics_light_model.h"

namespace {
using namespace game;
namespace fs = std::filesystem;

// Serves both as the fixed physics step and as the frame time, so 50 frames make one simulated
// second.
constexpr float kStep = 0.02f;
// Positions in the build list, used to load a level and compared with the level number stored in a
// save.
constexpr int kLoading = 1, kHangar = 2, kLab = 3;

// Inside the hangar's exit volume, and clear of it.
const host::Vec3 kInHangarExit{1, 1.931334f, 19};
// Walking here from inside the volume also serves as the way to leave it.
const host::Vec3 kBesideHangarExit{0, 1.931334f, 10};
// Here the exit volume that leads back to the hangar is met.
const host::Vec3 kInLabExit{0, 1.931334f, -49};

::testing::AssertionResult near(host::Vec3 a, host::Vec3 b, float tol = 1e-3f) {
  // Compares the length of the difference, not each axis: being 0.0008 off in both x and y is a
  // distance of about 0.00113 and fails the default tolerance of 0.001.
  if ((a - b).length() <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "[" << a.x << ", " << a.y << ", " << a.z << "] is not [" << b.x << ", "
                                       << b.y << ", " << b.z << "]";
}

// Gives each test its own folder, world and freshly reset game statics. Member order matters:
// members are destroyed in reverse, so the world goes before the asset store its scene manager was
// given, and the folder goes last.
struct SceneExit : ::testing::Test {
  test::TempFolder dir{"scene_exit_"};
  // Holds the file roots that were in force before the test, so that TearDown can put them back.
  host::Files previous;
  host::AssetStore store{std::string(PROJECT_SOURCE_DIR) + "/tests/game_flow/fixtures/exit_levels"};
  host::World world;
  // A reference into the world's services, so it must be declared after the world.
  host::SceneManager& scenes = world.service<host::SceneManager>();

  void SetUp() override {
    // Saves now land in the temporary folder's persistent directory, the same place saved() looks
    // in.
    previous = host::set_files(host::Files(dir / "persistent", dir / "data"));
    // These statics live as long as the process, so records or settings from an earlier test would
    // otherwise show up in this one.
    SaveLoadGame::reset();
    // A fixed time makes the name of a player's save predictable: 2024-03-05 07:08:09 becomes
    // save_20240305_070809.
    SaveLoadGame::clock = [] { return local_time(2024, 3, 5, 7, 8, 9); };
    Settings::reset_statics();
    LoadingScreenManager::reset_statics();
    world.set_fixed_step(kStep);
    // The store has to be set before levels are opened, as the scene manager takes their assets
    // from it.
    scenes.set_store(store);
    auto list = host::BuildList::read("build_list.json", store);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // build list.
    ASSERT_TRUE(list) << list.error();
    scenes.set_build_list(list.value());
  }
  void TearDown() override {
    // The world still exists at this point; it is destroyed with the fixture, after the statics
    // are cleared and the file roots are back.
    SaveLoadGame::reset();
    Settings::reset_statics();
    LoadingScreenManager::reset_statics();
    host::set_files(previous);
  }

  // Loads a level now; its objects get their start step in the next frame.
  void open(int level) {
    // ASSERT_TRUE returns from this helper only. The calling test carries on with the failure
    // recorded, so later checks in it may fail as a consequence.
    auto r = scenes.load_now(level);
    ASSERT_TRUE(r) << r.error();
  }
  // Each round is one frame of kStep, so step(5) advances the game by 0.1 seconds.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world.frame(kStep);
  }
  std::string level() const { return scenes.active_scene_name(); }

  template <class T>
  T* in(const std::string& object) const {
    // The lookup is by name on each call, so after a level change the same name finds the new
    // level's object. A pointer taken before the change must not be used after it.
    host::SceneObject* o = world.find(object);
    return o ? o->get<T>() : nullptr;
  }
  // This and the next three helpers dereference the result at once, so they are for objects the
  // open level is known to hold; for one that may be absent, use in() and check the pointer.
  host::SceneObject& player() const { return *world.find("Player"); }
  SceneLoadTrigger& volume(const char* name) const { return *in<SceneLoadTrigger>(name); }
  enemy_npc& guard(const char* name) const { return *in<enemy_npc>(name); }
  door& lab_door() const { return *in<door>("LabDoor"); }
  // The record outlives a level change: tests keep this reference across an exit and read what was
  // captured afterwards.
  GameSettings& record() const { return *Settings::s; }

  // Puts the player at `at` facing `yaw` and runs one frame (one physics step).
  void walk_to(host::Vec3 at, float yaw = 0) {
    // The player is placed directly, not moved along a path, so volumes between the old and new
    // place are not crossed. The frame that follows is what lets the volume notice the new
    // position.
    player().transform().set_position(at);
    player().transform().set_euler_angles({0, yaw, 0});
    step();
  }

  fs::path saved(const std::string& name) const { return dir / "persistent" / name; }
  // Decodes the file from disk instead of looking at the list in memory, so a check on the result
  // covers writing and reading as well.
  std::vector<std::shared_ptr<GameSave>> saves_in(const std::string& name) const {
    return read_saves(host::files().read_bytes(saved(name)));
  }
  // The const_cast lets the const helpers reach the world's log, which is only read here.
  size_t errors() const { return test::errors(const_cast<host::World&>(world).log()); }
  size_t logged(const std::string& text) const { return const_cast<host::World&>(world).log().count(text); }

  // A hangar in play, with a state worth carrying: hurt, armoured, two
  // objectives, guns with counts, guards moved and hurt, the door open and
  // locked, a path advanced.
  void play_hangar() {
    open(kHangar);
    // The objects have their start step in this frame, before their state is changed by hand
    // below.
    step();
    auto* display = player().get<player_health>();
    display->currentHealth = 73;
    display->currentArmor = 40;
    display->Objective1->text = "Find the lab";
    display->Objective1->color = {1, 0, 0, 1};
    display->Objective2->text = "Talk to the scientist";
    display->Objective2->color = {0, 1, 0, 1};
    display->Objective2Complete = true;
    auto* rig = player().get<PlayerMovement>();
    rig->active_weapon = 1;
    rig->hasWedge = true;
    rig->weaponmanager->pistol->setClipAmount(5);
    rig->weaponmanager->pistol->setCarryAmount(20);
    rig->weaponmanager->M4->setClipAmount(17);
    rig->weaponmanager->M4->setCarryAmount(44);
    guard("Guard1").transform().set_position({7, 0, 9});
    guard("Guard1").transform().set_euler_angles({0, 45, 0});
    guard("Guard1").npc_currentHealth = 55;
    guard("Guard2").npc_currentHealth = 80;
    // Taking the second guard off its path makes the two guards differ, so hasnavpaths must come
    // out as true, false.
    guard("Guard2").shouldfollowpath = false;
    // Only this path is advanced; the other stays at node 0, which gives the 1, 0 expected for the
    // nodes.
    in<navpath_manager>("GuardPath")->nextNode = 1;
    lab_door().DOOR_STATE = door::DOOR_OPEN;
    // Open and locked at once, so a restore that derives one state from the other would be
    // noticed.
    lab_door().LockDoor();
  }
};

// ---------------------------------------------------------------- the exit

TEST_F(SceneExit, AnExitCapturesPlayerAndNpcsIntoBothRecordsWritesTheAutosaveAndTheNextSceneRestoresThem) {
  play_hangar();
  // One frame clear of the volume comes first, to show that the file appears because of the entry
  // and not because the level runs.
  walk_to(kBesideHangarExit);
  EXPECT_FALSE(fs::exists(saved("autosave.gsd")));

  walk_to(kInHangarExit, 30);
  // The load ran at the end of that frame; the lab's objects start next frame.
  ASSERT_EQ(level(), "lab");
  const GameSettings& g = record();
  EXPECT_TRUE(near(g.playerpos, kInHangarExit));
  EXPECT_NEAR(g.playerangles.y, 30, 1e-3);
  EXPECT_EQ(g.playerhealth, 73);
  EXPECT_EQ(g.playerarmor, 40);
  EXPECT_EQ(g.Objectivetemp1, "Find the lab");
  EXPECT_EQ(g.Objectivetemp2, "Talk to the scientist");
  // Only two objectives were set, so the third is captured as empty text.
  EXPECT_EQ(g.Objectivetemp3, "");
  EXPECT_EQ(g.Obj1color, host::Color(1, 0, 0, 1));
  EXPECT_EQ(g.Obj2color, host::Color(0, 1, 0, 1));
  EXPECT_FALSE(g.Obj1Complete);
  EXPECT_TRUE(g.Obj2Complete);
  EXPECT_EQ(g.activeweap, 1);
  EXPECT_TRUE(g.hasPistol);
  EXPECT_TRUE(g.hasM4);
  EXPECT_TRUE(g.hasWedge);
  EXPECT_FALSE(g.hasSHOTGUN);
  EXPECT_EQ(g.pistol_ammo_clip, 5);
  EXPECT_EQ(g.pistol_ammo, 20);
  EXPECT_EQ(g.M4_ammo_clip, 17);
  EXPECT_EQ(g.M4_ammo, 44);
  EXPECT_TRUE(g.restoreplayertransform);
  EXPECT_TRUE(g.restoreplayerinventory);
  // The title belongs to the exit volume and names the level being entered, not the one being
  // left.
  EXPECT_EQ(g.maptitle, "Laboratory");

  EXPECT_EQ(g.enemynpcnames, (std::vector<std::string>{"Guard1", "Guard2"}));
  ASSERT_EQ(g.npcspos.size(), 2u);
  EXPECT_TRUE(near(g.npcspos[0], {7, 0, 9}));
  EXPECT_NEAR(g.npcsangles[0].y, 45, 1e-3);
  EXPECT_EQ(g.npcshealth, (std::vector<int>{55, 80}));
  EXPECT_EQ(g.hasnavpaths, (std::vector<bool>{true, false}));
  EXPECT_EQ(g.restorenpctransforms, (std::vector<bool>{true, true}));
  EXPECT_TRUE(g.restorenpctransform);
  // The single fields repeat one guard and one path beside the lists; here they match the first
  // list entries.
  EXPECT_EQ(g.enemynpcname, "Guard1");
  EXPECT_EQ(g.npchealth, 55);
  EXPECT_EQ(g.navpathmannames, (std::vector<std::string>{"GuardPath", "ScientistPath"}));
  EXPECT_EQ(g.nodestorestore, (std::vector<int>{1, 0}));
  EXPECT_TRUE(g.restorenavpathnode);
  EXPECT_EQ(g.navpathmanname, "GuardPath");
  EXPECT_EQ(g.nodetorestore, 1);
  EXPECT_EQ(g.doornames, std::vector<std::string>{"LabDoor"});
  EXPECT_EQ(g.doorslocked, std::vector<bool>{true});
  EXPECT_EQ(g.DOORS_STATE, std::vector<int>{door::DOOR_OPEN});

  // The new record is the current one and the autosave's only record; it
  // holds what the record holds.
  ASSERT_TRUE(GameSave::current);
  // The comparison with the file's record below is a full round trip: the object in memory must
  // equal what is decoded from the autosave.
  const GameSave& s = *GameSave::current;
  auto file = saves_in("autosave.gsd");
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(*file[0], s);
  // An exit stores the level it leads to, so loading this save continues in the lab.
  EXPECT_EQ(s.playersavedlevel, kLab);
  // The save has its own vector and colour types, so the record's values are converted before
  // comparing.
  EXPECT_EQ(s.playerpos, SerializableVector3(g.playerpos));
  EXPECT_EQ(s.playerhealth, 73);
  EXPECT_EQ(s.Obj2color, SerializableColor(g.Obj2color));
  EXPECT_EQ(s.M4_ammo, 44);
  EXPECT_EQ(s.enemynpcnames, g.enemynpcnames);
  EXPECT_EQ(s.npcspos[0], SerializableVector3(g.npcspos[0]));
  EXPECT_EQ(s.npcshealth, g.npcshealth);
  EXPECT_EQ(s.enemynpcname, "Guard1");
  EXPECT_EQ(s.nodestorestore, g.nodestorestore);
  EXPECT_EQ(s.doorsnames, g.doornames);
  EXPECT_TRUE(s.restoreplayertransform);
  EXPECT_TRUE(s.restoreplayerinventory);
  EXPECT_FALSE(s.restoreplayerweaponstoremodule);
  // The name is optional, and having no value is a different state from holding empty text.
  EXPECT_FALSE(s.playerweaponstoremodulename.has_value());
  EXPECT_EQ(s.maptitle, "Laboratory");

  // The lab's objects take the state over at their start.
  step();
  EXPECT_TRUE(near(player().transform().position(), kInHangarExit));
  EXPECT_NEAR(player().transform().euler_angles().y, 30, 1e-3);
  EXPECT_EQ(player().get<player_health>()->currentHealth, 73);
  EXPECT_EQ(player().get<player_health>()->currentArmor, 40);
  EXPECT_EQ(player().get<PlayerMovement>()->hasWedge, true);
  EXPECT_TRUE(near(guard("Guard1").transform().position(), {7, 0, 9}));
  EXPECT_NEAR(guard("Guard1").transform().euler_angles().y, 45, 1e-3);
  EXPECT_EQ(guard("Guard1").npc_currentHealth, 55);
  EXPECT_EQ(guard("Guard2").npc_currentHealth, 80);
  EXPECT_FALSE(guard("Guard2").shouldfollowpath);
  EXPECT_TRUE(near(lab_door().transform().position(), {10, 1.5f, 0}));
  EXPECT_TRUE(lab_door().isLocked());
  EXPECT_TRUE(lab_door().isOpen());
  // The restore flags are used up at the start: both guards' slots and the player's flag are false
  // again, so the poses are not applied a second time.
  EXPECT_EQ(record().restorenpctransforms, (std::vector<bool>{false, false}));
  EXPECT_FALSE(record().restoreplayertransform);
}

// A lamp shot down in the hangar comes up broken in the lab: where it was,
// unlit, with its health, and it does not break again.
TEST_F(SceneExit, ALampShotDownStaysDownInTheNextLevel) {
  open(kHangar);
  step();
  auto* lamp = in<PhysicsLightModel>("CeilingLamp");
  ASSERT_TRUE(lamp);
  // The damage exceeds the lamp's health and the result is not cut off at zero, which is why -1 is
  // expected further down.
  world.send(lamp->object(), "TakeDamage", 3);
  step(5);  // breaks and starts to fall
  ASSERT_FALSE(lamp->isAlive());
  // Copied now, because the lamp belongs to the hangar and cannot be asked after the level change.
  const host::Vec3 fell_to = lamp->transform().position();
  walk_to(kInHangarExit);
  ASSERT_EQ(level(), "lab");
  const GameSettings& g = record();
  EXPECT_EQ(g.physlightnames, std::vector<std::string>{"CeilingLamp"});
  EXPECT_EQ(g.physlightsalive, std::vector<bool>{false});
  EXPECT_EQ(g.physlighthealth, std::vector<int>{-1});
  // Stays true although the lamp is broken: this flag is stored apart from the alive flag, and the
  // restored light must still be off.
  EXPECT_EQ(g.physlightactiveandon, std::vector<bool>{true});
  EXPECT_EQ(g.restorephysicslighttransforms, std::vector<bool>{true});
  ASSERT_EQ(GameSave::current->physlightnames, g.physlightnames);
  EXPECT_EQ(GameSave::current->physlightsalive, g.physlightsalive);

  step();
  auto* again = in<PhysicsLightModel>("CeilingLamp");
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->isAlive());
  EXPECT_EQ(again->currentHealth(), -1);
  // The lamp goes on falling in the frames after fell_to was read, so the height gets a wide
  // tolerance, while x must match closely.
  EXPECT_NEAR(again->transform().position().y, fell_to.y, 0.1f);
  EXPECT_NEAR(again->transform().position().x, -10, 1e-3);
  EXPECT_FALSE(again->lightsource->enabled());
  EXPECT_TRUE(again->Rigidbody->use_gravity);
  // The flags stay for another lamp of the name.
  EXPECT_EQ(record().restorephysicslighttransforms, std::vector<bool>{true});
}

TEST_F(SceneExit, AnExitAPlayersSaveAndAnotherExitWriteFilesOfTwoAndThreeRecordsInOrder) {
  open(kHangar);
  step();
  walk_to(kInHangarExit);
  ASSERT_EQ(level(), "lab");
  // Lets the lab's objects start before its volume is used.
  step();
  EXPECT_EQ(saves_in("autosave.gsd").size(), 1u);

  // This only marks the volume as triggered; the capture and the file follow in its next frame,
  // which the checks around the step show.
  volume("ExitToHangar").PlayerInitiatedSave(nullptr);
  EXPECT_TRUE(volume("ExitToHangar").triggered);
  EXPECT_FALSE(fs::exists(saved("save_20240305_070809.gsd")));  // in the volume's next frame
  step();
  EXPECT_FALSE(volume("ExitToHangar").triggered);
  EXPECT_EQ(level(), "lab");
  EXPECT_EQ(SaveLoadGame::filename, "save_20240305_070809");
  auto save = saves_in("save_20240305_070809.gsd");
  // The list in memory grows with each save and is written whole, so this file holds the exit's
  // record followed by the player's.
  ASSERT_EQ(save.size(), 2u);

  walk_to(kInLabExit);
  ASSERT_EQ(level(), "hangar");
  auto autosave = saves_in("autosave.gsd");
  // The autosave held one record when last written. It now has three, since it takes in the
  // player's save from between the two exits.
  ASSERT_EQ(autosave.size(), 3u);

  // Reduces a record to its level, its title and whether the inventory flag is set, for example "3
  // Laboratory +inv", so that order and kind can be compared in one line.
  auto summary = [](const std::vector<std::shared_ptr<GameSave>>& list) {
    std::vector<std::string> out;
    for (const auto& r : list)
      out.push_back(std::to_string(r->playersavedlevel) + " " + r->maptitle + (r->restoreplayerinventory ? " +inv" : ""));
    return out;
  };
  // The hangar's exit, the player's save in the lab (its level; no inventory
  // flag), the lab's exit.
  EXPECT_EQ(summary(save), (std::vector<std::string>{"3 Laboratory +inv", "3 Hangar"}));
  // The middle entry pairs level 3 with the title Hangar: a player's save stores the level being
  // played but takes the title from the volume, which leads to the hangar.
  EXPECT_EQ(summary(autosave), (std::vector<std::string>{"3 Laboratory +inv", "3 Hangar", "2 Hangar +inv"}));
  // Records written earlier must come through the later write unchanged.
  EXPECT_EQ(*autosave[0], *save[0]);
  EXPECT_EQ(*autosave[1], *save[1]);
}

// ---------------------------------------------------------------- the paths

TEST_F(SceneExit, AStayVolumeWatchingADoorWaitsForItToCloseAndCapturesOnceWhileTheLoadRuns) {
  open(kHangar);
  // Turns the volume from reacting on entry to reacting while the player stays inside, and makes
  // it wait for the door.
  SceneLoadTrigger& v = volume("ExitToLab");
  v.ontriggerenter = false;
  v.ontriggerstay = true;
  v.loadasync = true;
  v.doorscript.reset(&lab_door());
  step();
  lab_door().DOOR_STATE = door::DOOR_OPEN;

  walk_to(kInHangarExit);
  // Several frames inside with the door open, so a volume that ignored the door would have fired
  // by now.
  step(5);
  EXPECT_FALSE(fs::exists(saved("autosave.gsd")));
  EXPECT_FALSE(v.level_requested());

  // The player has not moved; closing the door is the only change, so it must be what releases the
  // exit.
  lab_door().DOOR_STATE = door::DOOR_CLOSED;
  // The old scene runs on while the lab loads, with the player inside.
  for (int i = 0; i < 60 && level() == "hangar"; ++i) step();
  ASSERT_EQ(level(), "lab");
  // A stay volume has a chance to fire in each frame of the asynchronous load, so exactly one
  // record shows that the request is made once.
  EXPECT_EQ(saves_in("autosave.gsd").size(), 1u);
  EXPECT_EQ(SaveLoadGame::savedGames.size(), 1u);
  EXPECT_EQ(scenes.loaded_scene_count(), 1);
  // Extra frames would bring out a second load that finishes late.
  step(10);
  EXPECT_EQ(level(), "lab");
  EXPECT_EQ(scenes.loaded_scene_count(), 1);
}

TEST_F(SceneExit, LeavingAnExitOnlyVolumeLoadsTheLevelWithoutCaptureOrFile) {
  open(kHangar);
  // With entry off and exit on, the volume must ignore the player coming in and act when the
  // player goes out.
  SceneLoadTrigger& v = volume("ExitToLab");
  v.ontriggerenter = false;
  v.ontriggerexit = true;
  step();
  // The frame inside is needed: without it the player was never in the volume and could not leave
  // it.
  walk_to(kInHangarExit);
  EXPECT_EQ(level(), "hangar");
  walk_to(kBesideHangarExit);
  EXPECT_EQ(level(), "lab");
  EXPECT_FALSE(fs::exists(saved("autosave.gsd")));
  // Neither a record in memory nor a file may exist; this kind of exit changes the level and
  // carries nothing over.
  EXPECT_FALSE(GameSave::current);
  EXPECT_TRUE(SaveLoadGame::savedGames.empty());
}

TEST_F(SceneExit, AnEventCapturesAtOnceOnlyForTheWatchedDoorsNameAndPassesTheVolumesFlags) {
  open(kHangar);
  // With the flag for the door set, the event's object must carry the watched door's name, and
  // entering the volume no longer counts.
  SceneLoadTrigger& v = volume("ExitToLab");
  v.ontriggerenter = false;
  v.doorisheadsettrigger = true;
  v.doorscript.reset(&lab_door());
  // The two flags are set to opposite values, so a mix-up between them would show in the record
  // and in the save.
  v.RestorePlyrTransform = false;
  v.RestorePlyrInventory = true;
  step();
  // Far from the exit volume, and no frame follows before the event, so the captured position has
  // to be read directly from the player object.
  player().transform().set_position({3, 1.931334f, 4});

  // A name that merely begins with the door's is not a match, and an event without an object is
  // ignored too.
  v.EventTriggerStart(world.find("LabDoor closed"));
  v.EventTriggerStart(nullptr);
  EXPECT_FALSE(GameSave::current);

  v.EventTriggerStart(&lab_door().object());
  ASSERT_TRUE(GameSave::current);  // at once, before the frame ends
  EXPECT_EQ(saves_in("autosave.gsd").size(), 1u);
  EXPECT_TRUE(near(record().playerpos, {3, 1.931334f, 4}));  // from playerobj
  EXPECT_FALSE(record().restoreplayertransform);
  EXPECT_TRUE(record().restoreplayerinventory);
  EXPECT_FALSE(GameSave::current->restoreplayertransform);
  EXPECT_TRUE(GameSave::current->restoreplayerinventory);

  // Already requested: neither another exit nor a player's save runs.
  v.EventTriggerStart(&lab_door().object());
  // With the request pending, the player's save is dropped instead of delayed: after the next
  // frame there is still one record and no dated file.
  v.PlayerInitiatedSave(nullptr);
  step();
  EXPECT_EQ(level(), "lab");
  EXPECT_EQ(SaveLoadGame::savedGames.size(), 1u);
  EXPECT_FALSE(fs::exists(saved("save_20240305_070809.gsd")));
}

TEST_F(SceneExit, ATimedExitStartsTheFadeCapturesInTheNextFrameAndCarriesNoPose) {
  open(kHangar);
  SceneLoadTrigger& v = volume("ExitToLab");
  v.ontriggerenter = false;
  v.RestorePlyrInventory = true;
  v.loadasync = true;
  step();
  // A value that differs from the starting health, so the last checks can tell whether it was
  // carried over.
  player().get<player_health>()->currentHealth = 12;
  player().get<PlayerMovement>()->hasSHOTGUN = true;

  // The fade flags are set within this call, but the capture waits for the volume's next frame.
  v.TimedTriggerStart(nullptr);
  auto* display = player().get<player_health>();
  EXPECT_TRUE(display->LoadNextScene);
  EXPECT_TRUE(display->Interlude);
  EXPECT_TRUE(display->InterludeFadeIn);
  EXPECT_TRUE(v.triggered);
  EXPECT_FALSE(GameSave::current);

  step();
  ASSERT_TRUE(GameSave::current);
  EXPECT_FALSE(v.triggered);
  EXPECT_TRUE(v.level_requested());
  EXPECT_FALSE(record().restoreplayertransform);
  EXPECT_TRUE(record().restoreplayerinventory);
  EXPECT_EQ(GameSave::current->playersavedlevel, kLab);
  // The health is captured although it is not handed to the lab's player, who starts with full
  // health below.
  EXPECT_EQ(record().playerhealth, 12);

  // The fade and the asynchronous load take several frames of the old scene;
  // a later fire of the same volume changes nothing.
  v.TimedTriggerStart(nullptr);
  // Bounded at 60 frames, so a load that never finishes ends in a failed check and not in an
  // endless loop.
  for (int i = 0; i < 60 && level() == "hangar"; ++i) step();
  ASSERT_EQ(level(), "lab");
  EXPECT_EQ(saves_in("autosave.gsd").size(), 1u);
  // The lab's player takes over what the record offers in this frame, so the checks must come
  // after it.
  step();
  // No pose and no health carried; the weapons are.
  EXPECT_TRUE(near(player().transform().position(), {0, 1.931334f, -30}));
  EXPECT_EQ(player().get<player_health>()->currentHealth, player().get<player_health>()->startingHealth);
  EXPECT_TRUE(player().get<PlayerMovement>()->hasSHOTGUN);
}

TEST_F(SceneExit, AnExitThroughTheLoadingScreenPassesTheLevelAndTheBlankTitle) {
  open(kHangar);
  SceneLoadTrigger& v = volume("ExitToLab");
  v.useloadingscreenmanager = true;
  // Set before the volume's start, which replaces the empty title with a single space.
  v.maptitletext = "";
  step();
  EXPECT_EQ(v.maptitletext, " ");

  walk_to(kInHangarExit);
  EXPECT_EQ(level(), "loading");
  // The target level and the title travel in statics, since the hangar's volume is gone once the
  // loading scene is active.
  EXPECT_EQ(LoadingScreenManager::sceneToLoad, kLab);
  EXPECT_EQ(LoadingScreenManager::maptxt, " ");
  EXPECT_EQ(record().maptitle, " ");
  // The autosave is already on disk while the loading screen is up; the later change to the lab
  // does not have to happen first.
  EXPECT_EQ(saves_in("autosave.gsd").size(), 1u);
  // Allows up to 500 frames, ten simulated seconds, for the loading scene to pass on to the lab.
  for (int i = 0; i < 500 && level() != "lab"; ++i) step();
  EXPECT_EQ(level(), "lab");
}

// ---------------------------------------------------------------- the player's save

TEST_F(SceneExit, APlayersSaveFindsTheSceneByTypeAndRecordsTheNearestPathFollower) {
  open(kHangar);
  step();
  SceneLoadTrigger& v = volume("ExitToLab");
  // With these lists emptied, the volume has to find the doors and guards in the scene on its own.
  v.doorstorestore.clear();
  v.enemynpcstorestore.clear();
  // The farther guard comes first, so picking the first one found instead of the nearest would
  // give Guard1 and fail.
  guard("Guard1").playerDistance = 9;
  guard("Guard2").playerDistance = 4;
  // Guard2 is the nearest, and its path is the one expected in the single fields, so this node
  // must come back as nodetorestore.
  in<navpath_manager>("ScientistPath")->nextNode = 1;
  // The record is set up as if the weapons came from a store. The save must not take this over,
  // and the record must not lose it.
  record().restoreplayerinventory = false;
  record().restoreplayerweaponstoremodule = true;
  record().playerweaponstoremodulename = "Store";

  v.PlayerInitiatedSave(nullptr);
  step();
  EXPECT_EQ(level(), "hangar");
  EXPECT_FALSE(v.level_requested());
  auto file = saves_in("save_20240305_070809.gsd");
  ASSERT_EQ(file.size(), 1u);
  const GameSave& s = *file[0];
  // Unlike an exit, the player's save stores the level being played, because no level change
  // follows.
  EXPECT_EQ(s.playersavedlevel, kHangar);
  EXPECT_EQ(s.navpathmannames, (std::vector<std::string>{"GuardPath", "ScientistPath"}));
  EXPECT_EQ(s.enemynpcnames, (std::vector<std::string>{"Guard1", "Guard2"}));
  EXPECT_EQ(s.doorsnames, std::vector<std::string>{"LabDoor"});
  EXPECT_EQ(s.enemynpcname, "Guard2");
  EXPECT_EQ(s.navpathmanname, "ScientistPath");
  EXPECT_EQ(s.nodetorestore, 1);
  EXPECT_TRUE(s.restoreplayertransform);
  EXPECT_FALSE(s.restoreplayerinventory);
  EXPECT_FALSE(s.restoreplayerweaponstoremodule);
  // The record keeps its inventory flag and weapon store entry.
  EXPECT_TRUE(record().restoreplayertransform);
  EXPECT_FALSE(record().restoreplayerinventory);
  EXPECT_TRUE(record().restoreplayerweaponstoremodule);
  EXPECT_EQ(record().playerweaponstoremodulename, "Store");
  // What it found stays in the volume.
  EXPECT_EQ(v.enemynpctorestore.get(), &guard("Guard2"));
  EXPECT_EQ(v.doorstorestore.size(), 1u);

  // Of equal distances the first stays; without a path follower the single
  // sources keep their values.
  guard("Guard2").playerDistance = 9;
  // Both distances are now 9, so the earlier guard in the list wins over the one chosen before.
  v.PlayerInitiatedSave(nullptr);
  step();
  EXPECT_EQ(GameSave::current->enemynpcname, "Guard1");
  // With no guard following a path there is no nearest one to choose, so the volume keeps Guard1
  // from the save before, while the list of paths becomes empty.
  guard("Guard1").shouldfollowpath = false;
  guard("Guard2").shouldfollowpath = false;
  v.PlayerInitiatedSave(nullptr);
  step();
  EXPECT_EQ(GameSave::current->enemynpcname, "Guard1");
  EXPECT_TRUE(GameSave::current->navpathmannames.empty());
  // One record for each of the three saves; a later one is added and does not replace an earlier
  // one.
  EXPECT_EQ(SaveLoadGame::savedGames.size(), 3u);
}

// ---------------------------------------------------------------- the lists

TEST_F(SceneExit, RecordListsKeepTheSourceSlotsWhileTheSaveHoldsOnlyPresentObjects) {
  open(kHangar);
  step();
  SceneLoadTrigger& v = volume("ExitToLab");
  // The empty middle slot is the point of this test: the record keeps its place, the save leaves
  // it out.
  v.enemynpcstorestore = {host::Ref<enemy_npc>(&guard("Guard1")), nullptr, host::Ref<enemy_npc>(&guard("Guard2"))};
  v.navpathstorestore.clear();
  v.doorstorestore.clear();
  // A list whose only slot is empty gives one blank entry in the record and none in the save.
  v.physlightmodelstorestore = {nullptr};
  v.navpathtorestore.reset();
  v.enemynpctorestore.reset();
  GameSettings& g = record();
  // Leftovers from an earlier capture. They must be replaced, or the next level would try to
  // restore objects the volume does not list.
  g.doornames = {"Old"};
  g.restoredoortransforms = {true};
  g.physlightnames = {"Lamp"};
  g.restorephysicslighttransforms = {true};
  // Both single flags start as true with no single source set, so the capture has to switch them
  // off itself.
  g.restorenpctransform = true;
  g.restorenavpathnode = true;
  // Values that the capture must leave alone, chosen so that a reset to zero would be seen.
  g.trackindex = 2;
  g.trackpos = 30.5f;
  g.playersavedlevel = 7;

  walk_to(kInHangarExit);
  EXPECT_EQ(g.enemynpcnames, (std::vector<std::string>{"Guard1", "", "Guard2"}));
  // The flag of the empty slot is false, so its blank name and filler values are not meant for any
  // object.
  EXPECT_EQ(g.restorenpctransforms, (std::vector<bool>{true, false, true}));
  // The parallel lists keep the same length as the names, so index 2 is Guard2 in all of them.
  EXPECT_EQ(g.npcspos.size(), 3u);
  EXPECT_EQ(g.npcshealth.size(), 3u);
  EXPECT_TRUE(g.doornames.empty());
  EXPECT_TRUE(g.restoredoortransforms.empty());
  EXPECT_TRUE(g.DOORS_STATE.empty());
  EXPECT_TRUE(g.navpathmannames.empty());
  EXPECT_EQ(g.physlightnames, std::vector<std::string>{""});
  EXPECT_EQ(g.restorephysicslighttransforms, std::vector<bool>{false});
  EXPECT_FALSE(g.restorenpctransform);
  EXPECT_FALSE(g.restorenavpathnode);
  EXPECT_FALSE(g.restoreplayerweaponstoremodule);
  EXPECT_EQ(g.trackindex, 2);  // nothing to read the music from
  EXPECT_EQ(g.trackpos, 30.5f);
  EXPECT_EQ(g.playersavedlevel, 7);  // only the save records the level

  const GameSave& s = *GameSave::current;
  EXPECT_EQ(s.enemynpcnames, (std::vector<std::string>{"Guard1", "Guard2"}));
  // The save's lists shrink together: Guard2 moves from index 2 to index 1 in the names and in the
  // values that go with them.
  EXPECT_EQ(s.restorenpctransforms, (std::vector<bool>{true, true}));
  EXPECT_EQ(s.npcspos.size(), 2u);
  EXPECT_EQ(s.hasnavpaths.size(), 2u);
  EXPECT_TRUE(s.doorsnames.empty());
  EXPECT_TRUE(s.physlightnames.empty());
  EXPECT_FALSE(s.restorenpctransform);
  EXPECT_EQ(s.enemynpcname, "");
}

// ---------------------------------------------------------------- faults

TEST_F(SceneExit, AMissingRequiredReferenceIsReportedAndNothingIsCapturedOrLoaded) {
  // One row per failure: the text expected in the log, a step that takes a reference away, and a
  // way to set off the volume. Lambdas without captures convert to the plain function pointers.
  struct Case {
    const char* what;
    void (*unset)(SceneLoadTrigger&);
    void (*fire)(SceneExit&, SceneLoadTrigger&);
  };
  auto enter = [](SceneExit& t, SceneLoadTrigger&) { t.walk_to(kInHangarExit); };
  // The extra frame is part of the trigger, as a timed exit does its capture in the frame after
  // the call.
  auto timed = [](SceneExit& t, SceneLoadTrigger& v) {
    v.TimedTriggerStart(nullptr);
    t.step();
  };
  // Likewise, the player's save is only marked by the call and runs in the next frame.
  auto save = [](SceneExit& t, SceneLoadTrigger& v) {
    v.PlayerInitiatedSave(nullptr);
    t.step();
  };
  // The same missing reference appears with different triggers, because each takes its own way to
  // the capture. In the last row the reference is set, but to an object that lacks the needed
  // component.
  const Case cases[] = {
      {"GameSettings", [](SceneLoadTrigger& v) { v.GameSettings.reset(); }, enter},
      {"playerobj", [](SceneLoadTrigger& v) { v.playerobj.reset(); }, enter},
      {"playerobj", [](SceneLoadTrigger& v) { v.playerobj.reset(); }, timed},
      {"playerhealthscript", [](SceneLoadTrigger& v) { v.playerhealthscript.reset(); }, timed},
      {"playerhealthscript", [](SceneLoadTrigger& v) { v.playerhealthscript.reset(); }, save},
      {"no player_health", [](SceneLoadTrigger& v) { v.playerobj.reset(v.world().find("HUD")); }, save},
  };
  // Each row opens the hangar anew, so the references removed by the row before are back.
  for (const Case& c : cases) {
    // Adds the row's text to any failure message inside the loop, which otherwise would not tell
    // the rows apart.
    SCOPED_TRACE(c.what);
    open(kHangar);
    step();
    SceneLoadTrigger& v = volume("ExitToLab");
    c.unset(v);
    // Cleared after loading and start, so that only messages caused by the trigger are counted.
    world.log().clear();
    c.fire(*this, v);
    // More frames after the trigger: the problem must not be reported again in each one, nor may a
    // load begin late.
    step(3);
    EXPECT_EQ(level(), "hangar");
    EXPECT_EQ(errors(), 1u);
    EXPECT_EQ(logged(c.what), 1u);
    EXPECT_FALSE(GameSave::current);
    EXPECT_FALSE(v.level_requested());
    EXPECT_FALSE(fs::exists(saved("autosave.gsd")));
    // The pattern covers dated saves as well as the autosave, as some rows use the player's save.
    EXPECT_TRUE(host::files().list(dir / "persistent", "*.gsd").empty());
  }
}

TEST_F(SceneExit, AnAutosaveThatCannotBeWrittenIsReportedAndTheLevelStillLoads) {
  // The parent folder must exist first, or the blocking file below could not be created in it.
  fs::create_directories(dir.path());
  {
    // The inner scope closes the file before the game tries to use that path as a folder.
    std::ofstream blocker(dir / "persistent");  // a file where the folder should be
  }
  open(kHangar);
  step();
  walk_to(kInHangarExit);
  EXPECT_EQ(level(), "lab");
  EXPECT_EQ(logged("the save could not be written"), 1u);
  // A failed write does not undo the capture: the record stays in the list, so the lab can still
  // take the state over.
  ASSERT_EQ(SaveLoadGame::savedGames.size(), 1u);
  // Compares pointers, so the list must hold the current record itself and not an equal copy.
  EXPECT_EQ(SaveLoadGame::savedGames[0], GameSave::current);
  EXPECT_EQ(SaveLoadGame::filename, "autosave");
}


// ---------------------------------------------------------------- screenshots

// Steps frames until `done` holds; the file work runs on worker threads, so
// real time passes between frames. Gives up after a few seconds.
template <class F>
bool run_until(SceneExit& t, F done) {
  // The condition is tested before each frame, so nothing runs if it already holds. With at least
  // one millisecond of sleep per round, 3000 rounds give the workers three seconds or more.
  for (int i = 0; i < 3000 && !done(); ++i) {
    t.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked once more after the loop, so a condition that came true in the last round still counts.
  return done();
}

// Narrows the count to errors that mention screenshots, so other messages from the level do not
// disturb the tests.
size_t screenshot_errors(SceneExit& t) { return test::errors(t.world.log(), "screenshot"); }

TEST_F(SceneExit, AScreenshotIsStoredRawAndComesBackAsAPng) {
  open(kHangar);
  auto& render = world.service<host::RenderWorld>();
  // A tiny screen keeps the data small and its size easy to work out; unequal sides help to show
  // swapped width and height.
  ASSERT_TRUE(render.set_screen_size(8, 4));
  step();
  SceneLoadTrigger& exit = volume("ExitToLab");

  exit.TakeScreenShot("shot");
  // The write finishes on a worker thread at no fixed frame, so the test waits for the file and
  // does not count steps.
  ASSERT_TRUE(run_until(*this, [&] { return fs::exists(saved("shot.t2D")); }));
  const std::vector<uint8_t> raw = host::files().read_bytes(saved("shot.t2D"));
  // Four bytes per pixel and no header: 8 x 4 x 4 = 128 bytes.
  EXPECT_EQ(raw.size(), 8u * 4u * 4u);

  exit.LoadScreenShot("shot");
  ASSERT_TRUE(run_until(*this, [&] { return fs::exists(saved("shot.png")); }));
  ASSERT_NE(exit.screenshot_texture(), nullptr);
  // The texture must hold exactly the bytes of the stored file, before anything is said about the
  // PNG.
  EXPECT_EQ(exit.screenshot_texture()->raw_data(), raw);
  host::Texture png;
  ASSERT_TRUE(host::decode_png(host::files().read_bytes(saved("shot.png")), png));
  // PNG is lossless, so the decoded pixels have to be equal and no tolerance is needed.
  EXPECT_EQ(png.get_pixels(), exit.screenshot_texture()->get_pixels());
  EXPECT_EQ(screenshot_errors(*this), 0u);
}

TEST_F(SceneExit, AScreenshotNameThatLeavesTheFolderOrAMissingFileIsReported) {
  open(kHangar);
  step();
  SceneLoadTrigger& exit = volume("ExitToLab");
  // Joined to the persistent folder, this name would point one level up, which is the path checked
  // below.
  exit.TakeScreenShot("../outside");
  // Nothing is expected to appear, so there is no condition to wait for; a fixed 50 frames pass
  // instead.
  step(50);
  EXPECT_FALSE(fs::exists(dir / "outside.t2D"));
  EXPECT_EQ(screenshot_errors(*this), 1u);

  exit.LoadScreenShot("never_taken");
  // The error from the first name is still in the log, so the missing file must bring the count to
  // two.
  ASSERT_TRUE(run_until(*this, [&] { return screenshot_errors(*this) == 2u; }));
  // A failed load must not leave a PNG behind.
  EXPECT_FALSE(fs::exists(saved("never_taken.png")));
}

}  // namespace
