/*
 * Carries the state of a level into the next one and into saved games. Volume contacts and door
 * events capture at once, while the timed exit and the player's save only set flags that on_frame
 * picks up. A capture fills two records in parallel: the GameSettings record for the coming level
 * and a new GameSave for the file. It then either saves, or requests the level and autosaves, with
 * level_requested_ blocking further contacts, events and pending requests. Separate routines turn
 * the screen into picture files, writing them on worker threads whose futures wait in file_work_.
 */
#include "game_flow/scene_load_trigger.h"

#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include "characters/enemy_npc.h"
#include "characters/navpath_manager.h"
#include "game_flow/game_music.h"
#include "game_flow/game_save.h"
#include "game_flow/loading_screen_manager.h"
#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "game_flow/save_load.h"
#include "host/io/files.h"
#include "host/app/scene_manager.h"
#include "host/render/image.h"
#include "host/render/render_world.h"
#include "host/render/texture.h"
#include "host/scene/world.h"
#include "weapons/player_weapon_store_module.h"
#include "weapons/hitscan_gun.h"
#include "weapons/weapon_manager.h"
#include "world/door.h"
#include "world/physics_light_model.h"

namespace game {

namespace {

// A gun view's magazine and carried ammunition; a view the scene left unset
// reads as empty.
void gun_counts(const HitScanGun* view, int& clip, int& carried) {
  clip = view ? view->GetClipAmmoAmount() : 0;
  carried = view ? view->GetAmmoTotalAmount() : 0;
}

// A missing line yields empty text and a fully transparent colour, so text from an earlier capture
// does not linger in the record.
void objective_line(const host::ui::Text* line, std::string& text, host::Color& colour) {
  text = line ? line->text : std::string();
  colour = line ? line->color : host::Color(0, 0, 0, 0);
}

}  // namespace

// Null when either the GameSettings reference or the record inside it is unset; capture treats
// both cases alike and refuses.
game::GameSettings* SceneLoadTrigger::record() const {
  return GameSettings ? GameSettings->_settings.get() : nullptr;
}

// Suppresses only a repeat of the latest message, which keeps a refused stay contact from filling
// the log. The sequence A, A, B, A is logged as A, B, A.
void SceneLoadTrigger::scene_error(const std::string& what) {
  if (what == last_error_) return;
  last_error_ = what;
  log().error("SceneLoadTrigger " + object().name + ": " + what, name());
}

// ---------------------------------------------------------------- start-up

void SceneLoadTrigger::on_start() {
  start_trigger();
  if (!gamemusic)
    if (host::SceneObject* o = world().find("GameMusic")) gamemusic.reset(o->get<GameMusic>());
  // From here on the title is at least one space, and that is what the loading screen and both
  // records receive for an untitled level.
  if (maptitletext.empty()) maptitletext = " ";
}

// ---------------------------------------------------------------- entry points

void SceneLoadTrigger::on_frame() {
  // Polls without blocking and comes before the triggered check, so finished writes are collected,
  // and their errors logged, even in frames with no pending request.
  if (!file_work_.empty()) finish_file_work(false);
  if (!triggered) return;
  // Cleared on both branches: a pending exit runs once, and a refused one is
  // not retried every frame.
  triggered = false;
  if (!playerhealthscript) {
    scene_error("playerhealthscript is unset: the pending exit or save is dropped");
    return;
  }
  if (level_requested_) return;
  // The kind of capture is read from the display now, not when the request was made, so the latest
  // change to LoadNextScene before this frame decides it.
  capture(playerhealthscript->LoadNextScene ? Copy::TimedExit : Copy::PlayerSave, playerobj.get());
}

// Captures nothing itself: it sets the display's flags, and the next on_frame sees LoadNextScene
// true and runs the TimedExit copy.
void SceneLoadTrigger::TimedTriggerStart(host::SceneObject* /*other*/) {
  if (!playerhealthscript) {
    scene_error("playerhealthscript is unset: TimedTriggerStart does nothing");
    return;
  }
  playerhealthscript->LoadNextScene = true;
  playerhealthscript->Interlude = true;
  playerhealthscript->InterludeFadeIn = true;
  triggered = true;
}

void SceneLoadTrigger::PlayerInitiatedSave(host::SceneObject* /*other*/) {
  if (!playerhealthscript) {
    scene_error("playerhealthscript is unset: PlayerInitiatedSave does nothing");
    return;
  }
  // Must be false by the next frame, otherwise on_frame would take the request for a timed exit
  // and load a level.
  playerhealthscript->LoadNextScene = false;
  triggered = true;
}

void SceneLoadTrigger::EventTriggerStart(host::SceneObject* other) {
  if (!doorisheadsettrigger || !other || !doorscript) return;
  // The door is matched by object name, not identity. Since the event's argument is the door, the
  // player state comes from playerobj instead.
  if (other->name != doorscript->object().name) return;
  if (level_requested_) return;
  capture(Copy::Event, playerobj.get());
}

// The object that made contact becomes the source of the player's pose and health, whereas the
// other entry points pass playerobj. Once a level is requested, further contacts are ignored, so a
// stay contact does not capture again while the load is under way.
void SceneLoadTrigger::exit_contact(host::Collider& other, Copy copy) {
  if (!armed() || !is_player_contact(other) || level_requested_) return;
  capture(copy, &other.object());
}

void SceneLoadTrigger::on_volume_enter(host::Collider& other) {
  if (ontriggerenter) exit_contact(other, Copy::Enter);
}

void SceneLoadTrigger::on_volume_stay(host::Collider& other) {
  if (!ontriggerstay) return;
  // With a door assigned, the exit waits until that door is closed; without one, the first stay
  // contact is enough.
  if (doorscript && !doorscript->isClosed()) return;
  exit_contact(other, Copy::Stay);
}

void SceneLoadTrigger::on_volume_exit(host::Collider& other) {
  if (!ontriggerexit || !armed() || !is_player_contact(other) || level_requested_) return;
  // No capture runs here, so both records keep whatever an earlier capture left in them. The flag
  // is set after the call, so a load that throws leaves the trigger able to try again.
  LoadSceneByIndex(sceneindex);
  level_requested_ = true;
}

// The loading screen takes precedence: loadasync matters only when useloadingscreenmanager is
// false. This method does not set level_requested_; its callers in this class do that, so a direct
// call through the registered operation leaves the trigger armed.
void SceneLoadTrigger::LoadSceneByIndex(int index) {
  auto& scenes = world().service<host::SceneManager>();
  if (useloadingscreenmanager) {
    LoadingScreenManager::SetMapTitle(maptitletext);
    LoadingScreenManager::LoadScene(scenes, index);
  } else if (loadasync) {
    scenes.load_async(index, host::LoadMode::Single);  // activation allowed
  } else {
    scenes.load(index, host::LoadMode::Single);
  }
}

// ---------------------------------------------------------------- the capture

void SceneLoadTrigger::capture(Copy copy, host::SceneObject* source) {
  // Everything the capture needs is checked first, so a refused capture
  // changes neither record.
  game::GameSettings* g = record();
  if (!g) return scene_error("GameSettings gives no record: nothing is captured");
  if (!playerobj) return scene_error("playerobj is unset: nothing is captured");
  if (!source) return scene_error("no player object to capture");
  if (!source->get<player_health>())
    return scene_error(source->name + " carries no player_health: nothing is captured");
  // Both objects are checked because capture_player dereferences the PlayerMovement of each
  // without testing it, and they may be different objects.
  if (!source->get<PlayerMovement>() || !playerobj->get<PlayerMovement>())
    return scene_error(source->name + " or playerobj carries no PlayerMovement: nothing is captured");

  // A new record is needed for each capture. The helpers append to its lists, so old entries would
  // otherwise remain, and SaveLoadGame keeps a shared pointer to each record saved, so refilling
  // one would change a save already in the list.
  auto save = std::make_shared<GameSave>();
  GameSave::current = save;

  // Has to run before the helpers below, since it replaces the lists and single references that
  // they read.
  if (copy == Copy::PlayerSave) collect_for_player_save();
  capture_nav_paths(*g, *save);
  capture_physics_lights(*g, *save);
  capture_doors(*g, *save);
  capture_npcs(*g, *save);
  capture_single_entries(*g, *save);
  // For a player's save the weapon store members of the GameSettings record stay as they were, and
  // those of the new GameSave keep their initial values.
  if (copy != Copy::PlayerSave) capture_weapon_store(*g, *save);
  // A level without music leaves the track and position as they were.
  if (gamemusic) {
    g->trackindex = gamemusic->trackindex;
    g->trackpos = gamemusic->playbackposition;
  }
  capture_player(*g, *save, *source);

  // Sets the flags on the GameSettings record first; the lines after the switch copy them to the
  // save. A door event with RestorePlyrTransform false and RestorePlyrInventory true passes on
  // exactly that pair, while a volume contact forces both to true.
  switch (copy) {
    case Copy::TimedExit:
      g->restoreplayertransform = false;
      g->restoreplayerinventory = RestorePlyrInventory;
      break;
    case Copy::Enter:
    case Copy::Stay:
      g->restoreplayertransform = true;
      g->restoreplayerinventory = true;
      break;
    case Copy::Event:
      g->restoreplayertransform = RestorePlyrTransform;
      g->restoreplayerinventory = RestorePlyrInventory;
      break;
    case Copy::PlayerSave:
      g->restoreplayertransform = true;  // the inventory flag stays as it was
      break;
  }
  save->restoreplayertransform = g->restoreplayertransform;
  // The player's save records the inventory flag clear.
  if (copy != Copy::PlayerSave) save->restoreplayerinventory = g->restoreplayerinventory;
  g->maptitle = maptitletext;
  save->maptitle = g->maptitle;

  if (copy == Copy::PlayerSave) {
    host::Scene* active = world().active_scene();
    // The player's save names the level being played, or -1 when no scene is active; the exits
    // below name the level being entered.
    save->playersavedlevel = active ? active->build_index : -1;
    write_save(false);
  } else {
    save->playersavedlevel = sceneindex;
    // The level is requested before the file is written. As write_save catches standard
    // exceptions, a full disk or a bad path costs the autosave but not the change of level.
    LoadSceneByIndex(sceneindex);
    level_requested_ = true;
    write_save(true);
  }
}

void SceneLoadTrigger::write_save(bool autosave) {
  // Picks the file name inside SaveLoadGame::Save: true rewrites "autosave" each time, false makes
  // a name from the time stamp. It is set on every call because the flag is static and keeps its
  // last value.
  SaveLoadGame::isautosave = autosave;
  try {
    SaveLoadGame::Save();
  } catch (const std::exception& e) {
    // The record is in the save list all the same: the next save writes it.
    log().error(std::string("SceneLoadTrigger: the save could not be written: ") + e.what(), name());
  }
}

// Replaces the lists assigned in the scene with every NPC, door and lamp model that the world
// finds, so a player's save covers the whole level and not just what this trigger was given. The
// replaced lists stay in effect for later captures by this trigger.
void SceneLoadTrigger::collect_for_player_save() {
  npcscripts.clear();
  for (enemy_npc* npc : world().find_components<enemy_npc>()) npcscripts.emplace_back(npc);
  doorscripts.clear();
  for (door* d : world().find_components<door>()) doorscripts.emplace_back(d);
  physlightscripts.clear();
  for (PhysicsLightModel* lamp : world().find_components<PhysicsLightModel>()) physlightscripts.emplace_back(lamp);
  physlightmodelstorestore = physlightscripts;

  doorstorestore = doorscripts;
  enemynpcstorestore.assign(npcscripts.size(), nullptr);
  std::vector<host::Ref<navpath_manager>> paths;
  enemy_npc* nearest = nullptr;
  for (size_t i = 0; i < npcscripts.size(); ++i) {
    enemy_npc* npc = npcscripts[i].get();
    enemynpcstorestore[i] = npcscripts[i];
    if (!npc || !npc->shouldfollowpath) continue;
    // Only path followers add an entry, so path indices differ from NPC indices: if A stands still
    // and B follows a path, B is NPC 1 but path 0. A follower with no manager adds an empty
    // reference, which capture_nav_paths skips.
    paths.push_back(npc->navpathManagerScript);
    // Strictly nearer: of equal distances the first stays.
    if (!nearest || npc->playerDistance < nearest->playerDistance) nearest = npc;
  }
  navpathstorestore = std::move(paths);
  // With no path follower in the level, both single references keep their earlier values. With
  // followers at distances 12, 7 and 7, the second one is taken.
  if (nearest) {
    navpathtorestore = nearest->navpathManagerScript;
    enemynpctorestore.reset(nearest);
  }
}

// The two records are filled differently, here and in the three list helpers that follow. The
// GameSettings lists get one slot per source entry, with defaults for an unset one; the GameSave
// lists hold only the entries that exist. For three paths with the middle one unset, g has three
// slots with restorenavpathnodes[1] false, and save has two entries, so an index into one record
// does not fit the other.
void SceneLoadTrigger::capture_nav_paths(game::GameSettings& g, GameSave& save) const {
  const size_t n = navpathstorestore.size();
  g.navpathmannames.assign(n, std::string());
  g.nodestorestore.assign(n, 0);
  g.restorenavpathnodes.assign(n, false);
  for (size_t i = 0; i < n; ++i) {
    const navpath_manager* path = navpathstorestore[i].get();
    if (!path) continue;
    g.navpathmannames[i] = path->object().name;
    g.nodestorestore[i] = path->getNextNodeInPath();
    g.restorenavpathnodes[i] = true;
    save.navpathmannames.push_back(g.navpathmannames[i]);
    save.nodestorestore.push_back(g.nodestorestore[i]);
    save.restorenavpathnodes.push_back(true);
  }
}

void SceneLoadTrigger::capture_physics_lights(game::GameSettings& g, GameSave& save) const {
  const size_t n = physlightmodelstorestore.size();
  // All seven lists are resized together and must keep equal lengths, because one index addresses
  // the same lamp in each. Assigning also wipes the values of the previous capture, so a shorter
  // list leaves no stale lamps behind.
  g.restorephysicslighttransforms.assign(n, false);
  g.physlightnames.assign(n, std::string());
  g.physlightspos.assign(n, host::Vec3());
  g.physlightsangles.assign(n, host::Vec3());
  g.physlightsalive.assign(n, false);
  g.physlighthealth.assign(n, 0);
  g.physlightactiveandon.assign(n, false);
  for (size_t i = 0; i < n; ++i) {
    const PhysicsLightModel* lamp = physlightmodelstorestore[i].get();
    if (!lamp) continue;
    g.physlightnames[i] = lamp->object().name;
    g.physlightspos[i] = lamp->transform().position();
    g.physlightsangles[i] = lamp->transform().euler_angles();
    g.physlightsalive[i] = lamp->isAlive();
    g.physlighthealth[i] = lamp->currentHealth();
    g.physlightactiveandon[i] = lamp->getActiveAndOnState();
    // Marks the slot as filled; a slot whose lamp is unset keeps false here, which separates it
    // from a real lamp standing at the origin.
    g.restorephysicslighttransforms[i] = true;
    save.restorephysicslighttransforms.push_back(true);
    save.physlightnames.push_back(g.physlightnames[i]);
    // emplace_back constructs the element from the Vec3, which works even where the saved type has
    // only an explicit conversion from it.
    save.physlightspos.emplace_back(g.physlightspos[i]);
    save.physlightsangles.emplace_back(g.physlightsangles[i]);
    save.physlightsalive.push_back(g.physlightsalive[i]);
    save.physlighthealth.push_back(g.physlighthealth[i]);
    save.physlightactiveandon.push_back(g.physlightactiveandon[i]);
  }
}

void SceneLoadTrigger::capture_doors(game::GameSettings& g, GameSave& save) const {
  const size_t n = doorstorestore.size();
  g.doornames.assign(n, std::string());
  g.doorspos.assign(n, host::Vec3());
  g.doorsangles.assign(n, host::Vec3());
  g.doorslocked.assign(n, false);
  g.DOORS_STATE.assign(n, 0);
  g.restoredoortransforms.assign(n, false);
  for (size_t i = 0; i < n; ++i) {
    const door* d = doorstorestore[i].get();
    if (!d) continue;
    g.doornames[i] = d->object().name;
    g.doorspos[i] = d->transform().position();
    g.doorsangles[i] = d->transform().euler_angles();
    g.doorslocked[i] = d->isLocked();
    g.DOORS_STATE[i] = d->getDoorState();
    g.restoredoortransforms[i] = true;
    save.restoredoortransforms.push_back(true);
    // The name list is spelled doorsnames in the GameSave record but doornames in GameSettings;
    // the other door lists have the same name in both.
    save.doorsnames.push_back(g.doornames[i]);
    save.doorspos.emplace_back(g.doorspos[i]);
    save.doorsangles.emplace_back(g.doorsangles[i]);
    save.doorslocked.push_back(g.doorslocked[i]);
    save.DOORS_STATE.push_back(g.DOORS_STATE[i]);
  }
}

// Every NPC in the list is recorded, followers or not, and hasnavpaths tells them apart. Because
// the path list may hold fewer entries, a path belongs to an NPC by what the scene connects, not
// by equal index.
void SceneLoadTrigger::capture_npcs(game::GameSettings& g, GameSave& save) const {
  const size_t n = enemynpcstorestore.size();
  g.enemynpcnames.assign(n, std::string());
  g.npcspos.assign(n, host::Vec3());
  g.npcsangles.assign(n, host::Vec3());
  g.npcshealth.assign(n, 0);
  g.hasnavpaths.assign(n, false);
  g.restorenpctransforms.assign(n, false);
  for (size_t i = 0; i < n; ++i) {
    const enemy_npc* npc = enemynpcstorestore[i].get();
    if (!npc) continue;
    g.enemynpcnames[i] = npc->object().name;
    g.npcspos[i] = npc->transform().position();
    g.npcsangles[i] = npc->transform().euler_angles();
    g.npcshealth[i] = npc->npc_currentHealth;
    g.hasnavpaths[i] = npc->shouldfollowpath;
    g.restorenpctransforms[i] = true;
    save.enemynpcnames.push_back(g.enemynpcnames[i]);
    save.npcspos.emplace_back(g.npcspos[i]);
    save.npcsangles.emplace_back(g.npcsangles[i]);
    save.npcshealth.push_back(g.npcshealth[i]);
    save.hasnavpaths.push_back(g.hasnavpaths[i]);
    save.restorenpctransforms.push_back(true);
  }
}

// Records one path and one NPC apart from the lists. When a reference is unset only the restore
// flag is cleared: the name, pose and health in g remain from an earlier capture, so the flag must
// be read before them.
void SceneLoadTrigger::capture_single_entries(game::GameSettings& g, GameSave& save) const {
  if (const navpath_manager* path = navpathtorestore.get()) {
    g.navpathmanname = path->object().name;
    g.nodetorestore = path->getNextNodeInPath();
    g.restorenavpathnode = true;
    save.navpathmanname = g.navpathmanname;
    save.nodetorestore = g.nodetorestore;
  } else {
    g.restorenavpathnode = false;
  }
  // Copied after both branches, so the save states the flag explicitly whether or not there was a
  // path.
  save.restorenavpathnode = g.restorenavpathnode;

  if (const enemy_npc* npc = enemynpctorestore.get()) {
    g.enemynpcname = npc->object().name;
    g.npcpos = npc->transform().position();
    g.npcangles = npc->transform().euler_angles();
    g.npchealth = npc->npc_currentHealth;
    g.hasnavpath = npc->shouldfollowpath;
    g.restorenpctransform = true;
    save.enemynpcname = g.enemynpcname;
    save.npcpos = g.npcpos;
    save.npcangles = g.npcangles;
    save.npchealth = g.npchealth;
    save.hasnavpath = g.hasnavpath;
  } else {
    g.restorenpctransform = false;
  }
  save.restorenpctransform = g.restorenpctransform;
}

void SceneLoadTrigger::capture_weapon_store(game::GameSettings& g, GameSave& save) const {
  if (const PlayerWeaponStoreModule* m = playerweapstoremoduletorestore.get()) {
    g.playerweaponstoremodulename = m->object().name;
    save.playerweaponstoremodulename = g.playerweaponstoremodulename;
    // The stash is copied once into each record, directly from the module, and only then is the
    // flag raised. Without a module the flag is cleared and the stash in g stays as it was.
    m->copy_stash_to_record(g);
    m->copy_stash_to_record(save);
    g.restoreplayerweaponstoremodule = true;
  } else {
    g.restoreplayerweaponstoremodule = false;
  }
  save.restoreplayerweaponstoremodule = g.restoreplayerweaponstoremodule;
}

// Relies on the checks in capture: source must carry player_health and PlayerMovement, and
// playerobj must carry PlayerMovement. Each value is written to g first and copied from there to
// save, so the two records agree even when a getter would answer differently the second time.
void SceneLoadTrigger::capture_player(game::GameSettings& g, GameSave& save, host::SceneObject& source) {
  const player_health& display = *source.get<player_health>();
  const PlayerMovement& source_rig = *source.get<PlayerMovement>();
  const PlayerMovement& rig = *playerobj->get<PlayerMovement>();

  g.playerpos = source.transform().position();
  g.playerangles = source.transform().euler_angles();
  save.playerpos = g.playerpos;
  save.playerangles = g.playerangles;

  g.playerhealth = display.currentHealth;
  g.playerarmor = display.currentArmor;
  objective_line(display.Objective1.get(), g.Objectivetemp1, g.Obj1color);
  objective_line(display.Objective2.get(), g.Objectivetemp2, g.Obj2color);
  objective_line(display.Objective3.get(), g.Objectivetemp3, g.Obj3color);
  g.Obj1Complete = display.Objective1Complete;
  g.Obj2Complete = display.Objective2Complete;
  g.Obj3Complete = display.Objective3Complete;
  save.playerhealth = g.playerhealth;
  save.playerarmor = g.playerarmor;
  save.Objectivetemp1 = g.Objectivetemp1;
  save.Objectivetemp2 = g.Objectivetemp2;
  save.Objectivetemp3 = g.Objectivetemp3;
  save.Obj1color = g.Obj1color;
  save.Obj2color = g.Obj2color;
  save.Obj3color = g.Obj3color;
  save.Obj1Complete = g.Obj1Complete;
  save.Obj2Complete = g.Obj2Complete;
  save.Obj3Complete = g.Obj3Complete;

  // The slot in hand from the player source; ownership and counts from the
  // rig of playerobj and its weapon manager's views.
  g.activeweap = source_rig.active_weapon;
  // A missing weapon manager does not stop the capture. Each gun then reads 0 in the magazine and
  // 0 carried, while the ownership flags still come from the rig, so a player can be recorded as
  // having an M4 with no ammunition.
  const weapon_manager* views = rig.weaponmanager.get();
  if (!views) scene_error("the player rig has no weapon manager: the ammunition is captured as empty");
  g.hasPistol = rig.hasPistol;
  gun_counts(views ? views->pistol.get() : nullptr, g.pistol_ammo_clip, g.pistol_ammo);
  // Csk has an ownership flag only; no ammunition is recorded for it in either record.
  g.hasCsk = rig.hasCsk;
  g.hasM4 = rig.hasM4;
  gun_counts(views ? views->M4.get() : nullptr, g.M4_ammo_clip, g.M4_ammo);
  g.hasRZ4 = rig.hasRZ4;
  gun_counts(views ? views->RZ4.get() : nullptr, g.RZ4_ammo_clip, g.RZ4_ammo);
  g.hasMAC10 = rig.hasMAC10;
  gun_counts(views ? views->MAC10.get() : nullptr, g.MAC10_ammo_clip, g.MAC10_ammo);
  g.hasSHOTGUN = rig.hasSHOTGUN;
  gun_counts(views ? views->SHOTGUN.get() : nullptr, g.SHOTGUN_ammo_clip, g.SHOTGUN_ammo);
  // These three come from the source, like the active slot, and not from the rig of playerobj that
  // supplied the gun flags.
  g.hasWedge = source_rig.hasWedge;
  g.hasBriefingfolder = source_rig.hasBriefingfolder;
  g.isUnarmed = source_rig.isUnarmed;

  save.activeweap = g.activeweap;
  save.hasPistol = g.hasPistol;
  save.pistol_ammo_clip = g.pistol_ammo_clip;
  save.pistol_ammo = g.pistol_ammo;
  save.hasCsk = g.hasCsk;
  save.hasM4 = g.hasM4;
  save.M4_ammo_clip = g.M4_ammo_clip;
  save.M4_ammo = g.M4_ammo;
  save.hasRZ4 = g.hasRZ4;
  save.RZ4_ammo_clip = g.RZ4_ammo_clip;
  save.RZ4_ammo = g.RZ4_ammo;
  save.hasMAC10 = g.hasMAC10;
  save.MAC10_ammo_clip = g.MAC10_ammo_clip;
  save.MAC10_ammo = g.MAC10_ammo;
  save.hasSHOTGUN = g.hasSHOTGUN;
  save.SHOTGUN_ammo_clip = g.SHOTGUN_ammo_clip;
  save.SHOTGUN_ammo = g.SHOTGUN_ammo;
  save.hasWedge = g.hasWedge;
  save.hasBriefingfolder = g.hasBriefingfolder;
  save.isUnarmed = g.isUnarmed;
}

// ---------------------------------------------------------------- screenshots

namespace {

// Slept on the worker thread before each file access, so the delay holds up no frame.
constexpr auto kFileWorkDelay = std::chrono::milliseconds(100);

template <class T>
bool finished(const std::future<T>& f) {
  // valid() must be tested first, as waiting on a future without shared state is undefined. The
  // zero wait makes this a poll that returns at once.
  return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

// Returns an empty string when the name is refused, for example one that would leave the
// persistent folder. The error is already logged by then, so the routines simply end on an empty
// path.
std::string SceneLoadTrigger::screenshot_path(const std::string& ssname, const char* extension) {
  try {
    return host::files().persistent_path(ssname + extension).string();
  } catch (const std::exception& e) {
    log().error("SceneLoadTrigger " + object().name + ": no screenshot file for '" + ssname + "': " + e.what(),
                name());
    return {};
  }
}

// The future has to be stored: the destructor of one returned by std::async blocks until the task
// ends, so dropping it here would stall the frame for the delay plus the write. It also holds any
// exception until finish_file_work collects it.
void SceneLoadTrigger::write_later(std::string path, std::vector<uint8_t> bytes) {
  // The worker owns its path and bytes; the component waits for it before it
  // goes away.
  file_work_.push_back(std::async(std::launch::async, [path = std::move(path), bytes = std::move(bytes)] {
    std::this_thread::sleep_for(kFileWorkDelay);
    host::files().write_bytes(path, bytes);
  }));
}

void SceneLoadTrigger::TakeScreenShot(std::string ssname) {
  start_routine(take_screenshot(std::move(ssname)), "TakeScreenShot");
}

void SceneLoadTrigger::LoadScreenShot(std::string ssname) {
  start_routine(load_screenshot(std::move(ssname)), "LoadScreenShot");
}

// Takes the name by value because the routine outlives the call that started it; a reference could
// dangle after the first suspension.
host::Routine SceneLoadTrigger::take_screenshot(std::string ssname) {
  // The pixels are read once the frame has ended, so the picture holds the finished image and not
  // a partly drawn one.
  co_await host::wait_end_of_frame();
  auto& render = world().service<host::RenderWorld>();
  auto texture = std::make_shared<host::Texture>(render.screen_width(), render.screen_height());
  render.read_pixels(*texture, host::RectInt{0, 0, render.screen_width(), render.screen_height()});
  shot_ = texture;
  // Copying, applying, encoding and writing are spread out with 15 frames between them, 45 in all,
  // so that their costs do not fall on a single frame.
  co_await host::wait_frames(15);
  texture->apply();
  co_await host::wait_frames(15);
  std::vector<uint8_t> bytes = host::encode_raw(*texture);
  co_await host::wait_frames(15);
  const std::string path = screenshot_path(ssname, ".t2D");
  if (path.empty()) co_return;
  write_later(path, std::move(bytes));
}

host::Routine SceneLoadTrigger::load_screenshot(std::string ssname) {
  auto& render = world().service<host::RenderWorld>();
  auto texture = std::make_shared<host::Texture>(render.screen_width(), render.screen_height());
  shot_ = texture;
  const std::string raw_path = screenshot_path(ssname, ".t2D");
  if (raw_path.empty()) co_return;
  // The worker has its own copy of the path. If the routine is destroyed while suspended, the
  // future's destructor waits for this read to end before the frame's other locals go.
  std::future<std::vector<uint8_t>> reading = std::async(std::launch::async, [raw_path] {
    std::this_thread::sleep_for(kFileWorkDelay);
    return host::files().read_bytes(raw_path);
  });
  co_await host::wait_frames(9);
  // Waits for the worker without blocking the game. Capturing reading by reference works because
  // the future lives in the coroutine frame across the suspension.
  co_await host::wait_until([&reading] { return finished(reading); });
  std::vector<uint8_t> bytes;
  try {
    // An exception thrown on the worker surfaces at this get(), so a missing or unreadable file is
    // reported here and ends the routine.
    bytes = reading.get();
  } catch (const std::exception& e) {
    log().error("SceneLoadTrigger " + object().name + ": cannot read the screenshot: " + e.what(), name());
    co_return;
  }
  // The texture was made at the present screen size, so raw bytes from a shot taken at another
  // size may be refused.
  if (!texture->load_raw_data(bytes)) {
    log().error("SceneLoadTrigger " + object().name + ": the screenshot '" + raw_path +
                    "' does not fit the screen: " + texture->last_error(),
                name());
    co_return;
  }
  co_await host::wait_frames(9);
  texture->apply();
  co_await host::wait_frames(9);
  std::string error;
  std::vector<uint8_t> png = host::encode_png(*texture, &error);
  if (png.empty()) {
    log().error("SceneLoadTrigger " + object().name + ": cannot encode the screenshot: " + error, name());
    co_return;
  }
  co_await host::wait_frames(9);
  const std::string png_path = screenshot_path(ssname, ".png");
  if (png_path.empty()) co_return;
  // The result lands beside the raw file as a ".png", the extension that SavedGamesDropDown lists
  // for its thumbnails.
  write_later(png_path, std::move(png));
}

void SceneLoadTrigger::finish_file_work(bool wait) {
  for (auto& work : file_work_) {
    if (!work.valid() || (!wait && !finished(work))) continue;
    try {
      // get() empties the future whether it returns or throws, and the erase below relies on this:
      // collected writes are dropped, while unfinished ones are still valid and stay for a later
      // frame.
      work.get();
    } catch (const std::exception& e) {
      log().error("SceneLoadTrigger " + object().name + ": cannot write the screenshot: " + e.what(), name());
    }
  }
  std::erase_if(file_work_, [](const std::future<void>& f) { return !f.valid(); });
}

// Blocks until the pending writes are done, so none is cut off and a failure can still be logged
// under this object's name.
void SceneLoadTrigger::on_destroy() { finish_file_work(true); }

HOST_REGISTER(SceneLoadTrigger, trigger) {
  t.field("GameSettings", &SceneLoadTrigger::GameSettings, "gives the carried-over record; required");
  t.field("gamemusic", &SceneLoadTrigger::gamemusic, "the music whose track and time the exit carries");
  t.field("sceneindex", &SceneLoadTrigger::sceneindex, "build index of the level to load");
  t.field("playerobj", &SceneLoadTrigger::playerobj, "the player object; required");
  t.field("playerhealthscript", &SceneLoadTrigger::playerhealthscript,
          "the player display; required by the timed start and the player's save");
  t.field("playermovementscript", &SceneLoadTrigger::playermovementscript, "read by nothing");
  t.field("weaponmanagerscript", &SceneLoadTrigger::weaponmanagerscript, "read by nothing");
  t.field("ontriggerenter", &SceneLoadTrigger::ontriggerenter, "capture and load when the player enters");
  t.field("ontriggerstay", &SceneLoadTrigger::ontriggerstay, "capture and load while the player stays");
  t.field("ontriggerexit", &SceneLoadTrigger::ontriggerexit, "load (without capture) when the player leaves");
  // Registered like the other fields, so setting it from outside has the same effect as a request:
  // the next frame captures according to LoadNextScene.
  t.field("triggered", &SceneLoadTrigger::triggered, "work waits for the next frame");
  t.field("typeoftrigger", &SceneLoadTrigger::typeoftrigger, "read by nothing");
  t.field("useloadingscreenmanager", &SceneLoadTrigger::useloadingscreenmanager, "load through the loading screen");
  t.field("loadasync", &SceneLoadTrigger::loadasync, "without the loading screen: load asynchronously");
  t.field("maptitletext", &SceneLoadTrigger::maptitletext, "title for the loading screen");
  t.field("navpathtorestore", &SceneLoadTrigger::navpathtorestore, "path manager of the nav path single entry");
  t.field("navpathstorestore", &SceneLoadTrigger::navpathstorestore, "path managers of the nav path list");
  t.field("playerweapstoremoduletorestore", &SceneLoadTrigger::playerweapstoremoduletorestore,
          "the weapon store whose stash is captured");
  t.field("playerweapstoremodulestorestore", &SceneLoadTrigger::playerweapstoremodulestorestore, "read by nothing");
  t.field("enemynpctorestore", &SceneLoadTrigger::enemynpctorestore, "NPC of the NPC single entry");
  t.field("enemynpcstorestore", &SceneLoadTrigger::enemynpcstorestore, "NPCs of the NPC list");
  t.field("doorstorestore", &SceneLoadTrigger::doorstorestore, "doors of the door list");
  t.field("physlightmodelstorestore", &SceneLoadTrigger::physlightmodelstorestore, "lamp models of the lamp list");
  t.field("doors", &SceneLoadTrigger::doors, "read by nothing");
  t.field("doorisheadsettrigger", &SceneLoadTrigger::doorisheadsettrigger, "answer EventTriggerStart");
  t.field("doorscript", &SceneLoadTrigger::doorscript, "the door the volume watches");
  t.field("RestorePlyrTransform", &SceneLoadTrigger::RestorePlyrTransform, "pose flag passed on by the event copy");
  t.field("RestorePlyrInventory", &SceneLoadTrigger::RestorePlyrInventory,
          "inventory flag passed on by the event copy and the timed exit");
  // Refilled from the world on every player's save, so values assigned to these three lists last
  // only until then.
  t.field("npcscripts", &SceneLoadTrigger::npcscripts, "NPCs found for the player's save");
  t.field("doorscripts", &SceneLoadTrigger::doorscripts, "doors found for the player's save");
  t.field("physlightscripts", &SceneLoadTrigger::physlightscripts, "lamp models found for the player's save");
  t.op("TimedTriggerStart", &SceneLoadTrigger::TimedTriggerStart);
  t.op("PlayerInitiatedSave", &SceneLoadTrigger::PlayerInitiatedSave);
  t.op("EventTriggerStart", &SceneLoadTrigger::EventTriggerStart);
  t.op("LoadSceneByIndex", &SceneLoadTrigger::LoadSceneByIndex);
  t.op("TakeScreenShot", &SceneLoadTrigger::TakeScreenShot);
  t.op("LoadScreenShot", &SceneLoadTrigger::LoadScreenShot);
}

}  // namespace game
