#pragma once
// The scene-exit volume and save point of a level. When the player walks
// into it (or stays in it, or an event or the story fires it) it captures the
// state that the next scene takes over into the carried-over record and into
// a new GameSave, asks for the next level by build index, and writes the save
// list to "autosave.gsd" in the same frame. It also makes the save the player
// asks for from a control: the same capture in its next frame, without
// loading, into "save_" + "yyyyMMdd_HHmmss" + ".gsd".
//
// Once an exit of this volume has requested its level, the volume neither
// captures, writes nor requests again: the old scene may run on for several
// frames (an asynchronous load, the loading screen) while the player still
// stands inside or a fired exit is still pending.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "game_flow/settings.h"
#include "game_flow/trigger.h"
#include "host/core/object.h"
#include "host/scene/routine.h"
#include "host/scene/scene_object.h"

namespace host {
class Texture;
}

namespace game {

class GameSave;
class player_health;
class PlayerMovement;
class weapon_manager;
class navpath_manager;
class enemy_npc;
class door;
class PhysicsLightModel;
class PlayerWeaponStoreModule;
class GameMusic;

class SceneLoadTrigger : public trigger {
  HOST_TYPE(SceneLoadTrigger)
 public:
  // ---- Scene fields, in declaration order ----
  host::Ref<Settings> GameSettings;  // required
  host::Ref<GameMusic> gamemusic;     // the object named "GameMusic" when unset at start
  int sceneindex = 0;                // build index of the level to load
  // Carries player_health and PlayerMovement; required.
  host::Ref<host::SceneObject> playerobj;
  // Required by the timed start and the player's save.
  host::Ref<player_health> playerhealthscript;
  host::Ref<PlayerMovement> playermovementscript;  // read by nothing
  host::Ref<weapon_manager> weaponmanagerscript;   // read by nothing
  bool ontriggerenter = false, ontriggerstay = false, ontriggerexit = false;
  // Work waits for the volume's next frame step.
  bool triggered = false;
  int typeoftrigger = 1;  // read by nothing
  bool useloadingscreenmanager = false;  // load through the loading screen
  bool loadasync = false;                // otherwise: load asynchronously
  std::string maptitletext;              // " " when empty at scene start
  host::Ref<navpath_manager> navpathtorestore;              // nav path single entry
  std::vector<host::Ref<navpath_manager>> navpathstorestore;  // nav path list
  host::Ref<PlayerWeaponStoreModule> playerweapstoremoduletorestore;  // the weapon store captured
  std::vector<host::Ref<PlayerWeaponStoreModule>> playerweapstoremodulestorestore;  // read by nothing
  host::Ref<enemy_npc> enemynpctorestore;                   // NPC single entry
  std::vector<host::Ref<enemy_npc>> enemynpcstorestore;     // NPC list
  std::vector<host::Ref<door>> doorstorestore;              // door list
  std::vector<host::Ref<PhysicsLightModel>> physlightmodelstorestore;  // lamp list
  std::vector<host::Ref<door>> doors;                       // read by nothing
  bool doorisheadsettrigger = false;  // answer EventTriggerStart
  host::Ref<door> doorscript;         // the door the volume watches
  // Restore flags that the event copy and the timed exit pass on.
  bool RestorePlyrTransform = false, RestorePlyrInventory = false;
  // Found by type for the player's save.
  std::vector<host::Ref<enemy_npc>> npcscripts;
  std::vector<host::Ref<door>> doorscripts;
  std::vector<host::Ref<PhysicsLightModel>> physlightscripts;

  void on_start() override;
  void on_frame() override;
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

  // The story's exit: starts the player display's interlude fade; the
  // capture and the load request follow at this volume's next frame step.
  // `other` is not used.
  void TimedTriggerStart(host::SceneObject* other);
  // A save made by the player, at this volume's next frame step. `other` is
  // not used.
  void PlayerInitiatedSave(host::SceneObject* other);
  // Captures at once when the volume answers events and `other` bears the
  // watched door's object name.
  void EventTriggerStart(host::SceneObject* other);
  // Through the loading screen, or asynchronously, or directly, as the
  // volume's flags say.
  void LoadSceneByIndex(int index);

  // Screenshot routines, started by nothing in the game. TakeScreenShot
  // stores the screen's raw bytes as ssname + ".t2D" in the persistent data
  // folder; LoadScreenShot reads such a file back into a texture and writes
  // it as ssname + ".png". File work runs on worker threads.
  void TakeScreenShot(std::string ssname);
  void LoadScreenShot(std::string ssname);
  // The texture of the last screenshot routine (null before one ran).
  const std::shared_ptr<host::Texture>& screenshot_texture() const { return shot_; }
  // Waits for the screenshot file work still running.
  void on_destroy() override;

  // Whether an exit of this volume has requested its level.
  bool level_requested() const { return level_requested_; }

 private:
  enum class Copy { TimedExit, Enter, Stay, Event, PlayerSave };

  game::GameSettings* record() const;
  void capture(Copy copy, host::SceneObject* player_source);
  void collect_for_player_save();
  void capture_nav_paths(game::GameSettings& g, GameSave& save) const;
  void capture_physics_lights(game::GameSettings& g, GameSave& save) const;
  void capture_doors(game::GameSettings& g, GameSave& save) const;
  void capture_npcs(game::GameSettings& g, GameSave& save) const;
  void capture_single_entries(game::GameSettings& g, GameSave& save) const;
  void capture_weapon_store(game::GameSettings& g, GameSave& save) const;
  void capture_player(game::GameSettings& g, GameSave& save, host::SceneObject& source);
  void write_save(bool autosave);
  void exit_contact(host::Collider& other, Copy copy);
  // Logs a scene error, not again while it repeats.
  void scene_error(const std::string& what);

  host::Routine take_screenshot(std::string ssname);
  host::Routine load_screenshot(std::string ssname);
  // The file's place in the persistent folder; empty (with an error logged)
  // for a name that is not a plain file name.
  std::string screenshot_path(const std::string& ssname, const char* extension);
  // Writes the file on a worker thread, after a short delay.
  void write_later(std::string path, std::vector<uint8_t> bytes);
  // Reports the failures of finished file work and drops it; `wait` waits
  // for all of it first.
  void finish_file_work(bool wait);

  std::shared_ptr<host::Texture> shot_;
  std::vector<std::future<void>> file_work_;

  bool level_requested_ = false;
  std::string last_error_;
};

}  // namespace game
