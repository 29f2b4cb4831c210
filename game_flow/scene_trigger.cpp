/*
 * Runs one scripted story beat, reached by two ways: the player's contacts with the volume, and
 * TimedTriggerStart called from code. Enter and stay contacts must pass armed() and
 * is_player_contact and act on the story's surroundings; TimedTriggerStart has no such gate and
 * runs the longer list of steps, ending with arm_chain, which hands control to the next event. The
 * flag disableplayermovement works in opposite directions: contacts block walking, while a call
 * from code frees it again. Weapon ownership travels along the chain: take_weapons copies it into
 * the next event, whose give_weapons_back writes it to the player rig.
 */
#include "game_flow/scene_trigger.h"

#include "characters/enemy_npc.h"
#include "characters/flex_library_swap.h"
#include "characters/flex_scene_player.h"
#include "characters/flexeditor.h"
#include "characters/navpath_manager.h"
#include "characters/navpath_node.h"
#include "characters/npcnavagentresume.h"
#include "characters/speech_behavior.h"
#include "game_flow/nav_button.h"
#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "game_flow/player_size.h"
#include "game_flow/trigger_once.h"
#include "host/anim/animator.h"
#include "weapons/v_hands.h"
#include "weapons/w_wedge.h"
#include "weapons/weapon_manager.h"
#include "world/hangarwall_powerswitch.h"
#include "world/ufo_pilotseat.h"

namespace game {

// The set is keyed by the whole text and is not cleared, so messages that differ in a number count
// as different faults: entry 0 and entry 1 of GameObjectsToTrigger are each logged once. Returning
// void lets callers leave with "return report_once(...)".
void SceneTrigger::report_once(const std::string& what) {
  if (reported_.insert(what).second) log().error("SceneTrigger: " + what, object().name);
}

// ---------------------------------------------------------------- scene start

void SceneTrigger::on_start() {
  // A set npcGameObj overrides an npcscript assigned directly, even when the object carries no
  // NPC; the steps that need the NPC then report it.
  if (npcGameObj) npcscript.reset(npcGameObj->get<enemy_npc>());
  // The hand-over happens at scene start, and just for events whose playeranim is already set by
  // then. The hands view needs the next event because it fires that event itself when its
  // animation ends.
  if (playeranim && vhands) {
    vhands->pressbuttonmode = pressbuttonmode;
    vhands->pressomicronbuttonmode = pressomicronbuttonmode;
    vhands->setSceneObjTrigger(scenetriggerobj);
  }
}

// ---------------------------------------------------------------- contacts

void SceneTrigger::on_volume_enter(host::Collider& other) {
  if (!onTriggerEnter || !armed() || !is_player_contact(other)) return;
  triggered = true;
  if (triggerGOtoEnable) triggerGOtoEnable->Enable();
  npc_follow_path();
  flex_scene_on_contact(&other.object());
  switch_off_obstacle();
  // The order of the two nodes matters for the path's shape: with modify_Z_coord the first lands 2
  // units in depth past the player and the second level with the player. Without it both keep
  // their own depth.
  if (disableplayermovement) {
    block_movement();
    move_node(nodetomodify, modify_Z_coord, 2);
    move_node(nodetomodify2, modify_Z_coord, 0);
  }
  // The flag acts on enter and stay contacts as well as on exit, so with it set the volume's box
  // is already off before the player leaves.
  if (disableonexit) switch_off_own_collider();
  // Entering is the one contact that releases the wedge; a volume set up for stay alone does not.
  if (fuelwedgescript) fuelwedgescript->setPlayerCanPickup(true);
}

void SceneTrigger::on_volume_stay(host::Collider& other) {
  if (!onTriggerStay || !armed() || !is_player_contact(other)) return;
  // Each stay contact before the limit only adds its frame time. With a delay of 1 and frames of
  // 0.25 seconds, four contacts bring the sum to 1.0 and the fifth fires. The sum is kept when the
  // player leaves, so separate visits add up, and a delay of 0 fires on the first contact.
  if (elapsedtime < TriggerStayDelay) {
    elapsedtime += time().delta;
    return;
  }
  triggered = true;
  npc_follow_path();
  if (triggerGOtoEnable) triggerGOtoEnable->Enable();
  flex_scene_on_contact(&other.object());
  switch_off_obstacle();
  // Unlike on entering, modify_Z_coord is not consulted here: the nodes follow the player in x and
  // keep their depth.
  if (disableplayermovement) {
    block_movement();
    move_node(nodetomodify, false, 0);
    move_node(nodetomodify2, false, 0);
  }
  if (disableonexit) switch_off_own_collider();
}

// Leaving neither checks armed() nor sets triggered; all it can do is switch the collider off.
void SceneTrigger::on_volume_exit(host::Collider& other) {
  if (onTriggerExit && disableonexit && is_player_contact(other)) switch_off_own_collider();
}

void SceneTrigger::npc_follow_path() {
  if (!npcfollowpath) return;
  if (!npcscript) return report_once("npcfollowpath is set but there is no NPC (npcscript)");
  if (!npcscript->shouldfollowpath) npcscript->shouldfollowpath = true;
}

// The contact variant starts the scene with whatever flex library is in place; swapping libraries
// is left to flex_scene. The player display's typeoftrigger is set only after the sequencer was
// found and triggered.
void SceneTrigger::flex_scene_on_contact(host::SceneObject* cause) {
  if (!npcflexanimscene) return;
  if (!flexscenescript) return report_once("npcflexanimscene is set but there is no flex scene sequencer");
  flexscenescript->FlexSceneTriggerEvent(cause);
  if (usetypetrigger && playerhealthscript) playerhealthscript->typeoftrigger = 1;
}

void SceneTrigger::switch_off_obstacle() {
  if (!shoulddisableplayernavmeshobjstacle) return;
  if (!playernavmeshobst) return report_once("the player's navigation obstacle (playernavmeshobst) is unset");
  playernavmeshobst->set_enabled(false);
}

// The move button is the condition for the whole step: without it the collider is not shrunk
// either. free_movement follows the same rule for growing.
void SceneTrigger::block_movement() {
  if (!forwardbutton) return;
  forwardbutton->setDisabledOverride();
  if (shouldshrinkplayerboxcollider) resize_player(kShrinkSize);
}

// Looks for a box on this event's own object; a collider of another shape stays on.
void SceneTrigger::switch_off_own_collider() {
  if (auto* box = get<host::BoxCollider>()) box->set_enabled(false);
}

void SceneTrigger::resize_player(host::Vec3 size) {
  if (!playerBoxCollider || !playernavmeshobst)
    report_once("resizing the player needs playerBoxCollider and playernavmeshobst");
  // The qualified name reaches the free function; unqualified, the lookup would stop at this
  // one-argument member and not compile.
  game::resize_player(playerBoxCollider, playernavmeshobst, size);
}

// A null node is simply skipped, since both nodes are optional. For a player at (5, 1, 10) and a
// node at (0, 3, 4), true with offset 2 gives (5, 3, 12); false gives (5, 3, 4) and ignores the
// offset.
void SceneTrigger::move_node(navpath_node* node, bool to_player_depth, float depth_offset) {
  if (!node) return;
  if (!playermovementscript) return report_once("moving a path node needs the player rig (playermovementscript)");
  const host::Vec3 player = playermovementscript->transform().position();
  host::Transform& t = node->transform();
  const host::Vec3 p = t.position();
  t.set_position({player.x, p.y, to_player_depth ? player.z + depth_offset : p.z});
}

// ---------------------------------------------------------------- fired from code

void SceneTrigger::TimedTriggerStart(host::SceneObject* other) {
  // Nothing stops a second call: every call repeats the steps, except those whose own flag is
  // cleared after use, such as playeranim and restorePlayerWeapons.
  ++fired_count_;
  last_cause_.reset(other);
  triggered = true;
  // When the event frees movement, npcfollowpath applies to the second NPC instead, in second_npc.
  // The change of side is tied to the moment the NPC is put on its path, so an NPC already
  // following it stays an ally.
  if (!disableplayermovement && npcfollowpath) {
    if (!npcscript) {
      report_once("npcfollowpath is set but there is no NPC (npcscript)");
    } else if (!npcscript->shouldfollowpath) {
      npcscript->shouldfollowpath = true;
      if (changeallyval && npcscript->isally) npcscript->isally = false;
    }
  }
  // The reaction comes before the flex scene, so when both swap libraries the event's own
  // flexeditorobj is the one applied last.
  npc_reaction();
  flex_scene(other);
  if (hangarwallswitchscript) hangarwallswitchscript->Unlock();
  if (ufopilotseatscript) ufopilotseatscript->ActivateHUD();
  switch_off_obstacle();
  if (disableplayermovement) {
    free_movement();
    give_weapons_back();
    second_npc();
  }
  // Runs after give_weapons_back, so an event that does both notes the restored weapons, not the
  // state before.
  hands_animation();
  arm_chain();
}

void SceneTrigger::npc_reaction() {
  if (!loadnpcreactionflexanims) return;
  // The flag stays true if a missing NPC or library ends the step early; the swap in flex_scene
  // then reloads at once. After a completed swap it is false.
  reloadflexfiles = true;
  if (!npcscript) return report_once("loadnpcreactionflexanims is set but there is no NPC (npcscript)");
  flexeditor* library = npcscript->flexeditorobj;
  if (!library) return;
  if (library->flexfilenames.empty()) report_once("the NPC's flex library lists no files");
  FlexLibrarySwap(npcscript->speechbehaviorscript, library, 1.0f, FlexReload::Immediate);
  reloadflexfiles = false;
}

void SceneTrigger::flex_scene(host::SceneObject* other) {
  if (!npcflexanimscene) return;
  if (reloadflexfileswithgestures) reloadflexfiles = true;
  if (flexeditorobj) {
    if (!npcscript) {
      report_once("a flex library swap needs the NPC (npcscript)");
    } else {
      // One swap uses the reload request up. As reloadflexfiles starts out true, the first firing
      // swaps with Immediate and the second with None, unless reloadflexfileswithgestures or
      // npc_reaction raises it again.
      FlexLibrarySwap(npcscript->speechbehaviorscript, flexeditorobj, 1.0f,
                      reloadflexfiles ? FlexReload::Immediate : FlexReload::None);
      reloadflexfiles = false;
    }
  }
  if (!flexscenescript) return report_once("npcflexanimscene is set but there is no flex scene sequencer");
  // The speaker is the sequencer's NPC, which need not be this event's npcscript. Its started mark
  // is cleared before the trigger call, so that the sequencer meets it unset.
  enemy_npc* speaker = flexscenescript->npcscript;
  if (resetflexscenestartedvar && speaker && speaker->FlexSceneStarted()) speaker->setFlexSceneStarted(false);
  flexscenescript->FlexSceneTriggerEvent(other);
}

void SceneTrigger::free_movement() {
  if (!forwardbutton) return;
  forwardbutton->setEnabledOverride();
  if (shouldgrowplayerboxcollider) resize_player(kGrowSize);
}

void SceneTrigger::give_weapons_back() {
  if (!restorePlayerWeapons) return;
  PlayerMovement* rig = playermovementscript;
  // Returning here leaves restorePlayerWeapons set, so a later firing tries again.
  if (!rig) return report_once("giving the weapons back needs the player rig (playermovementscript)");
  // -1 means bare hands and 0 to 7 are slots. The check only reports; the value is still written
  // to the rig and passed on.
  if (activeweaptorestore < -1 || activeweaptorestore > 7)
    report_once("activeweaptorestore " + std::to_string(activeweaptorestore) +
                " is no weapon slot: the bare hands are drawn");
  // The flags overwrite the rig's rather than add to them: a weapon picked up since the snapshot
  // is lost again if its flag here is false.
  rig->hasPistol = hasPistol;
  rig->hasCsk = hasCsk;
  rig->hasM4 = hasM4;
  rig->hasMAC10 = hasMAC10;
  rig->hasRZ4 = hasRZ4;
  rig->hasSHOTGUN = hasSHOTGUN;
  rig->hasWedge = hasWedge;
  rig->hasBriefingfolder = hasBriefingfolder;
  rig->active_weapon = activeweaptorestore;
  rig->isUnarmed = false;
  if (rig->weaponmanager)
    rig->weaponmanager->SwitchToWeapon(activeweaptorestore);
  else
    report_once("the player rig has no weapon manager to draw the weapon given back");
  // Counterpart of the Hide call in take_weapons.
  rig->Show(rig->switchweapbutton);
  restorePlayerWeapons = false;
}

void SceneTrigger::second_npc() {
  if (!npc2GameObj) return;
  // Looked up anew on each firing, replacing any NPC assigned before.
  npc2script.reset(npc2GameObj->get<enemy_npc>());
  if (!npc2script) return report_once("npc2GameObj carries no NPC");
  // The path is put in place before setHasNavPath tells the NPC that it has one.
  npc2script->NavPathManagerObject = navpathmanager;
  npc2script->navpathManagerScript = navpathmanscript;
  FlexLibrarySwap(npc2script->speechbehaviorscript, npc2script->flexeditorobj2, 2.0f, FlexReload::Deferred);
  reloadflexfiles = false;
  if (npcfollowpath) npc2script->setHasNavPath(true);
}

void SceneTrigger::hands_animation() {
  if (!playeranim) return;
  // Cleared before the hands are checked, so an event without a hands view uses up its animation
  // too.
  playeranim = false;
  if (!vhands) return;
  v_hands& hands = *vhands;
  // The flags are tested in order, and each counts only if the one before is set. With
  // pressbuttonmode off the weapons are taken, whatever the Omicron flags say; with both modes on,
  // omicronbuttonglitchstate picks the glitching press.
  if (!pressbuttonmode) {
    take_weapons();
  } else if (!pressomicronbuttonmode) {
    hands.followcamerapantilt = false;
    hands.presshudButton();
  } else if (omicronbuttonglitchstate) {
    hands.setSceneObjTrigger(scenetriggerobj);
    hands.followcamerapantilt = false;
    hands.pressOmicronhudButtonglitch();
  } else {
    // The pose overrides apply to the ordinary Omicron press alone and are set before it starts.
    if (shouldsethandsangle) {
      hands.SetEulerAngles({-30, -45, 0});
      hands.shouldsethandsangle = true;
    }
    if (shouldsethandspos) {
      hands.SetPosition(HandsLocalPos);
      hands.shouldsethandspos = true;
    }
    hands.followcamerapantilt = false;
    hands.pressOmicronhudButton();
  }
}

// The injection hand-over: the weapons are noted here and on the next event,
// which gives them back, and the hands reach out for the shot.
void SceneTrigger::take_weapons() {
  // Expects vhands to be set, which hands_animation has checked. Without the rig the whole
  // hand-over is skipped, the hands and the NPC included.
  PlayerMovement* rig = playermovementscript;
  if (!rig) return report_once("taking the weapons needs the player rig (playermovementscript)");
  PlayerWeaponsInventory = rig->getWeaponsInInventory();
  hasPistol = rig->hasPistol;
  hasCsk = rig->hasCsk;
  hasM4 = rig->hasM4;
  hasMAC10 = rig->hasMAC10;
  hasRZ4 = rig->hasRZ4;
  hasSHOTGUN = rig->hasSHOTGUN;
  hasWedge = rig->hasWedge;
  hasBriefingfolder = rig->hasBriefingfolder;
  // Must be read before the switch to -1 below, or the bare hands would be noted as the weapon to
  // give back.
  activeweaptorestore = rig->getActiveWeapon();
  if (SceneTrigger* next = scenetriggerobj) {
    next->hasPistol = hasPistol;
    next->hasCsk = hasCsk;
    next->hasM4 = hasM4;
    next->hasMAC10 = hasMAC10;
    next->hasRZ4 = hasRZ4;
    next->hasSHOTGUN = hasSHOTGUN;
    next->hasWedge = hasWedge;
    next->hasBriefingfolder = hasBriefingfolder;
    next->activeweaptorestore = activeweaptorestore;
    // Only the next event is told to restore; this one keeps its copy without acting on it. The
    // next event must also have disableplayermovement set, since TimedTriggerStart calls
    // give_weapons_back only then.
    next->restorePlayerWeapons = true;
  }
  if (rig->weaponmanager)
    rig->weaponmanager->SwitchToWeapon(-1);
  else
    report_once("the player rig has no weapon manager to draw the bare hands");
  rig->Hide(rig->switchweapbutton);
  vhands->followcamerapantilt = false;
  vhands->ExtendArmForAllerginShot();
  // By now the weapons are gone and the arm is reaching out; a missing NPC only leaves out the
  // giver's side.
  if (!npcscript) return report_once("the hand-over needs the NPC that gives the shot (npcscript)");
  npcscript->DisableRightArmBoneColliders();
  npcscript->DisableLeftArmBoneColliders();
  if (host::Animator* a = npcscript->object().get<host::Animator>()) {
    a->set_bool("give_player_shot", true);
    a->set_int("give_player_shot_state", 1);
  }
}

// Without a hands view the next event runs completely inside this call, before the volumes below
// are armed. Links between such events must therefore not form a loop, or the calls would not end.
void SceneTrigger::arm_chain() {
  // With the hands set, the hands view fires the next event when its
  // animation ends.
  if (scenetriggerobj && !vhands) scenetriggerobj->TimedTriggerStart(&object());
  if (triggerobj) triggerobj->Enable();
  for (size_t i = 0; i < GameObjectsToTrigger.size(); ++i) {
    host::SceneObject* o = GameObjectsToTrigger[i];
    if (!o) {
      report_once("GameObjectsToTrigger entry " + std::to_string(i) + " is unset");
      continue;
    }
    // Objects without a Trigger_Once are passed over without a report, unlike unset entries.
    if (auto* once = o->get<Trigger_Once>()) once->Enable();
  }
}

// ---------------------------------------------------------------- registration

HOST_REGISTER(SceneTrigger, trigger) {
  t.field("npcscript", &SceneTrigger::npcscript, "the NPC the event acts on");
  t.field("npcGameObj", &SceneTrigger::npcGameObj, "object carrying that NPC");
  t.field("npc2script", &SceneTrigger::npc2script, "the second NPC, taken when the event fires");
  t.field("npc2GameObj", &SceneTrigger::npc2GameObj, "object carrying the second NPC");
  t.field("npcBoxCollider", &SceneTrigger::npcBoxCollider, "not read");
  t.field("fuelwedgescript", &SceneTrigger::fuelwedgescript, "fuel wedge the player may take once inside");
  t.field("navpathmanscript", &SceneTrigger::navpathmanscript, "path given to the second NPC");
  t.field("navpathmanager", &SceneTrigger::navpathmanager, "object of that path");
  t.field("playernavmeshobst", &SceneTrigger::playernavmeshobst, "the player rig's navigation obstacle");
  // A record only: give_weapons_back works from the separate weapon flags.
  t.field("PlayerWeaponsInventory", &SceneTrigger::PlayerWeaponsInventory, "slots owned when the weapons were taken");
  t.field("activeweaptorestore", &SceneTrigger::activeweaptorestore, "weapon slot to give back");
  t.field("onTriggerEnter", &SceneTrigger::onTriggerEnter, "act on the player entering");
  t.field("onTriggerStay", &SceneTrigger::onTriggerStay, "act on the player staying");
  t.field("onTriggerExit", &SceneTrigger::onTriggerExit, "act on the player leaving");
  t.field("npcfollowpath", &SceneTrigger::npcfollowpath, "put the NPC on its path");
  t.field("npc2followpath", &SceneTrigger::npc2followpath, "not read");
  t.field("npcflexanimscene", &SceneTrigger::npcflexanimscene, "start the flex scene");
  t.field("changeallyval", &SceneTrigger::changeallyval, "take the NPC off the player's side");
  t.field("loadnpcreactionflexanims", &SceneTrigger::loadnpcreactionflexanims, "point the NPC at its own flex library");
  t.field("shoulddisableplayernavmeshobjstacle", &SceneTrigger::shoulddisableplayernavmeshobjstacle,
          "switch off the player's navigation obstacle");
  t.field("disableplayermovement", &SceneTrigger::disableplayermovement,
          "contacts: walking off; fired from code: walking on, weapons back, second NPC");
  t.field("loadnextflexresource", &SceneTrigger::loadnextflexresource, "not read");
  t.field("playeranim", &SceneTrigger::playeranim, "play a scripted hands animation (cleared once played)");
  t.field("triggered", &SceneTrigger::triggered, "the event has fired");
  t.field("hasPistol", &SceneTrigger::hasPistol, "weapons to give back");
  // Starts out true, unlike the other weapon flags, so an event that restores without a snapshot
  // gives this weapon unless the scene clears it.
  t.field("hasCsk", &SceneTrigger::hasCsk);
  t.field("hasM4", &SceneTrigger::hasM4);
  t.field("hasRZ4", &SceneTrigger::hasRZ4);
  t.field("hasMAC10", &SceneTrigger::hasMAC10);
  t.field("hasSHOTGUN", &SceneTrigger::hasSHOTGUN);
  t.field("isUnarmed", &SceneTrigger::isUnarmed, "not read");
  t.field("hasWedge", &SceneTrigger::hasWedge);
  t.field("hasBriefingfolder", &SceneTrigger::hasBriefingfolder);
  // Set by the scene, or at run time by the preceding event's take_weapons.
  t.field("restorePlayerWeapons", &SceneTrigger::restorePlayerWeapons, "give the weapons back when fired");
  t.field("flexsceneplayerGO", &SceneTrigger::flexsceneplayerGO, "not read");
  t.field("flexsceneobjindex", &SceneTrigger::flexsceneobjindex, "not read");
  t.field("flexeditorobj", &SceneTrigger::flexeditorobj, "the event's own flex library");
  t.field("flexscenescript", &SceneTrigger::flexscenescript, "the flex scene sequencer to start");
  t.field("disableonexit", &SceneTrigger::disableonexit, "switch the own box collider off after a contact");
  t.field("forwardbutton", &SceneTrigger::forwardbutton, "the move button");
  t.field("playermovementscript", &SceneTrigger::playermovementscript, "the player rig");
  t.field("playerhealthscript", &SceneTrigger::playerhealthscript, "the player display");
  t.field("vhands", &SceneTrigger::vhands, "the hands view");
  t.field("pressbuttonmode", &SceneTrigger::pressbuttonmode, "hands animation: a display button");
  t.field("pressomicronbuttonmode", &SceneTrigger::pressomicronbuttonmode, "hands animation: the Omicron button");
  t.field("omicronbuttonglitchstate", &SceneTrigger::omicronbuttonglitchstate, "hands animation: its glitching press");
  t.field("scenetriggerobj", &SceneTrigger::scenetriggerobj, "the next story event");
  t.field("triggerobj", &SceneTrigger::triggerobj, "a volume to arm");
  t.field("GameObjectsToTrigger", &SceneTrigger::GameObjectsToTrigger, "objects whose Trigger_Once volumes to arm");
  t.field("hangarwallswitchscript", &SceneTrigger::hangarwallswitchscript, "power switch to unlock");
  t.field("ufopilotseatscript", &SceneTrigger::ufopilotseatscript, "seat whose cockpit display to turn on");
  t.field("nodetomodify", &SceneTrigger::nodetomodify, "path node moved to the player");
  t.field("nodetomodify2", &SceneTrigger::nodetomodify2, "second path node moved to the player");
  t.field("modify_Z_coord", &SceneTrigger::modify_Z_coord, "move the nodes in depth too");
  t.field("shouldgrowplayerboxcollider", &SceneTrigger::shouldgrowplayerboxcollider);
  t.field("shouldshrinkplayerboxcollider", &SceneTrigger::shouldshrinkplayerboxcollider);
  t.field("playerBoxCollider", &SceneTrigger::playerBoxCollider, "the player rig's box collider");
  t.field("reloadflexfiles", &SceneTrigger::reloadflexfiles, "reload flag of the flex library swap");
  t.field("reloadflexfileswithgestures", &SceneTrigger::reloadflexfileswithgestures);
  t.field("resetflexscenestartedvar", &SceneTrigger::resetflexscenestartedvar);
  t.field("usetypetrigger", &SceneTrigger::usetypetrigger, "the interlude releases the next scene");
  t.field("TriggerStayDelay", &SceneTrigger::TriggerStayDelay, "seconds of stay before a stay contact fires");
  // A starting value shortens the wait: 1.5 against a delay of 2 leaves half a second.
  t.field("elapsedtime", &SceneTrigger::elapsedtime, "stay time so far; never reset");
  t.field("triggerGOtoEnable", &SceneTrigger::triggerGOtoEnable, "resume volume to arm");
  t.field("shouldsethandsangle", &SceneTrigger::shouldsethandsangle);
  t.field("shouldsethandspos", &SceneTrigger::shouldsethandspos);
  t.field("HandsLocalPos", &SceneTrigger::HandsLocalPos, "hands position for the Omicron press");
  // The firing counter, the last cause and the set of reported faults are not registered; they are
  // run-time state.
  t.op("TimedTriggerStart", &SceneTrigger::TimedTriggerStart);
}

}  // namespace game
