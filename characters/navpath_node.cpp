/*
 * Runs the script of one path node on whichever follower is inside its volume. Entering starts the
 * clock and stores the path index; each stay step then sends an NPC through npc_stay and anything
 * else to craft_stay. For an NPC, shouldwait selects wait_step until the waiting is over, and from
 * the following step due_step either hands it on or ends the path. The clock, the scene index and
 * the played marks belong to the node, not to the follower, so followers inside at the same time
 * share them.
 */
#include "characters/navpath_node.h"

#include "characters/enemy_npc.h"
#include "characters/fixture_event.h"
#include "characters/flex_library_swap.h"
#include "characters/flexeditor.h"
#include "characters/navpath_manager.h"
#include "characters/scene_subtitles.h"
#include "characters/speech_behavior.h"
#include "game_flow/game_settings.h"
#include "game_flow/objective_complete_trigger.h"
#include "game_flow/scene_trigger.h"
#include "game_flow/settings.h"
#include "host/physics/collider.h"
#include "host/scene/world.h"
#include "world/ssp_craft.h"
#include "world/ufo_sportsmodel_fly.h"

namespace game {

namespace {

bool is_npc_root(const host::SceneObject& o) { return o.tag == "npc_enemy" || o.tag == "npc_scientist"; }

// A hyphen anywhere in the name selects the audio-only playing test in refresh_mark and keeps the
// scene from driving the mouth in wait_step.
bool is_sound_or_gesture(const std::string& name) { return name.find('-') != std::string::npos; }

}  // namespace

bool navpath_node::BoxColliderEnabled() const {
  auto* box = get<host::BoxCollider>();
  return box && box->enabled();
}

void navpath_node::EnableBoxCollider() {
  if (auto* box = get<host::BoxCollider>()) box->set_enabled(true);
}

void navpath_node::on_start() {
  start_trigger();
  if (!GameSettings) GameSettings.reset(world().find_component<Settings>());
  if (GameSettings && GameSettings->_settings) showsubtitle = GameSettings->_settings->ShowSubtitles;
  if (navpathName.empty()) navpathName = object().name;
  // With no event to await, the gate that wait_step tests before starting a scene is open from the
  // start; otherwise on_frame copies the event's state into it each frame.
  if (!scenetriggertowaitfor) sceneobjtriggered = true;
}

void navpath_node::on_frame() {
  if (audioclipdelay.empty() && !audioclip.empty()) audioclipdelay.assign(audioclip.size(), 0.0f);
  if (sceneanimplayed.size() < sceneanim.size()) sceneanimplayed.resize(sceneanim.size(), false);
  if (scenetriggertowaitfor) sceneobjtriggered = scenetriggertowaitfor->getTriggeredState();
}

// The match is by object name, so nodes of one path need distinct names: two with the same name
// would be due together. Without a manager the node is not due.
bool navpath_node::due() const {
  return navpathManagerScript &&
         navpathManagerScript->getNodeName(navpathManagerScript->getNextNodeInPath()) == object().name;
}

// Counts from the index stored on entry, so entry at index 2 makes 3 the next node; past the last
// node the manager goes back to 0. Callers must have checked navpathManagerScript.
void navpath_node::hand_on() { navpathManagerScript->setNextNodeInPath(thisnode + 1); }

void navpath_node::on_volume_enter(host::Collider& other) {
  const std::string& tag = other.object().tag;
  if (tag != "npc_enemy" && tag != "npc_scientist" && tag != "ufo_vehicle" && tag != "ssp_vehicle") return;
  starttime = world().time().time;
  thisnode = navpathManagerScript ? navpathManagerScript->getNextNodeInPath() : 0;
  end_done_ = false;
}

void navpath_node::on_volume_stay(host::Collider& other) {
  if (!navpathManagerScript) return;
  host::SceneObject& o = other.object();
  if (!is_npc_root(o)) {
    craft_stay(other);
    return;
  }
  // The component is fetched from the object the world finds under the collider's name, so an NPC
  // must not share its name with another object.
  host::SceneObject* found = world().find(o.name);
  enemy_npc* npc = found ? found->get<enemy_npc>() : nullptr;
  if (!npc) return;
  npcenemyscript.reset(npc);
  npc_stay(*npc);
}

// Within one step the library swaps come in a fixed order: the NPC's own libraries first, this
// node's flexeditorobj last. Clearing loadnextflexresource at the end keeps the swaps that depend
// on it from repeating on the next step.
void navpath_node::npc_stay(enemy_npc& npc) {
  if (shouldwait) {
    if (loadnextflexresource) {
      reloadflexfiles = true;
      swap_to(npc, npc.flexeditorobj3.get(), false);
    }
    if (shouldLookAtnextNode && due()) {
      if (IsEndNode) {
        reloadflexfiles = true;
        swap_to(npc, npc.flexeditorobj2.get(), false);
        if (shoulddisablenpcBoxCollider && npc.npcBoxCollider) npc.npcBoxCollider->set_enabled(false);
        if (npc.Target) npc.NPCLookAt(npc.Target->transform().position());
      } else {
        // Repeats on each waiting step while the node is due. reloadflexfiles isn't raised here,
        // so once a swap has cleared it, later ones change the library without a rebuild.
        swap_to(npc, npc.flexeditorobj2.get(), false);
        npc.NPCLookAt(navpathManagerScript->getNodePosition(thisnode + 1));
      }
    }
    if (faceplayer && npc.Target) npc.NPCLookAt(npc.Target->transform().position());
    // When wait_step clears shouldwait, the branch below is not taken until the next stay step.
    if (npc.velocity_magnitude < 0.05f) wait_step(npc);
  } else if (due()) {
    due_step(npc);
  }
  if (loadnextflexresource) {
    if (!sceneanim.empty() && flexeditorobj) {
      reloadflexfiles = true;
      swap_to(npc, flexeditorobj.get(), true);
    }
    loadnextflexresource = false;
  }
}

bool navpath_node::mark(int i) const {
  return i >= 0 && static_cast<size_t>(i) < sceneanimplayed.size() && sceneanimplayed[static_cast<size_t>(i)];
}

// Marks scene i as played as soon as nothing of its kind is playing. A scene that did not get
// going is marked as well, so it doesn't hold the script up.
void navpath_node::refresh_mark(enemy_npc& npc, int i) {
  if (i < 0 || static_cast<size_t>(i) >= sceneanim.size()) return;
  const bool playing =
      is_sound_or_gesture(sceneanim[static_cast<size_t>(i)]) ? npc.AudioOnlyFlexSceneisPlaying() : npc.FlexSceneisPlaying();
  if (playing) return;
  if (static_cast<size_t>(i) >= sceneanimplayed.size()) sceneanimplayed.resize(static_cast<size_t>(i) + 1, false);
  sceneanimplayed[static_cast<size_t>(i)] = true;
}

void navpath_node::fire_fixtures() { apply_fixture_events(gameobjecttoTrigger, eventtype); }

// A scene goes through stages over several steps: wait timetowaiton, start, then test for its end
// once per timetowaiton. Say that time is 2 and a scene plays from 2 to 7 seconds after entry: the
// tests at 2, 4 and 6 find it playing, the one at 8 marks it, and the next scene can start at 10.
void navpath_node::wait_step(enemy_npc& npc) {
  const float now = world().time().time;
  // Either list being empty means a plain wait: scenes without any audioclip entry are not played,
  // and sceneobjtriggered is not asked.
  if (sceneanim.empty() || audioclip.empty()) {
    // The test uses the time of the previous step.
    if (currenttime >= timetowaiton) {
      // With timetowaiton 3, a step that stores 3.01 changes nothing yet; the step after it fires
      // the fixtures and ends the wait.
      if (!gameobjecttoTrigger.empty()) fire_fixtures();
      shouldwait = false;
    } else {
      currenttime = now - starttime;
    }
    return;
  }
  const int i = playsceneindexonwait;
  const int last = static_cast<int>(sceneanim.size()) - 1;
  if (i < 0 || i > last) {
    shouldwait = false;  // an index beyond the scenes: nothing is left to play
    return;
  }
  if (mark(i)) {
    // Clearing the started flag lets the test further down start the next scene.
    npc.setFlexSceneStarted(false);
    if (i < last) {
      ++playsceneindexonwait;
    } else {
      // After the last scene one more timetowaiton must pass, counted from the test that marked
      // it.
      currenttime = now - starttime;
      if (currenttime >= timetowaiton) shouldwait = false;
    }
    return;
  }
  currenttime = now - starttime;
  if (currenttime < timetowaiton || !sceneobjtriggered) return;
  const std::string& name = sceneanim[static_cast<size_t>(i)];
  ismouth = mouth && !is_sound_or_gesture(name);
  if (!npc.FlexSceneStarted()) {
    const size_t k = static_cast<size_t>(i);
    npc.PlayFlexScene(name, k < audioclip.size() ? audioclip[k].get() : nullptr,
                      k < audioclipdelay.size() ? audioclipdelay[k] : 0.0f, ismouth);
    refresh_mark(npc, i);
    if (showsubtitle)
      show_scene_subtitles(npc, {shouldsplit, &subtitletext, &subtitledisplaylength,
                                 {&subtitle_subtext, &subtitle_subtext2, &subtitle_subtext3},
                                 {&subtitle_subdisplaylength, &subtitle_subdisplaylength2, &subtitle_subdisplaylength3}},
                           i);
    fire_fixtures();
  }
  // The clock restarts when a scene starts and again at each later test, which is what spaces the
  // tests timetowaiton apart.
  starttime = now;
  currenttime = 0;
  refresh_mark(npc, i);
}

void navpath_node::due_step(enemy_npc& npc) {
  if (IsEndNode) {
    // This branch leaves the path as it is, so it repeats on each step while the NPC stays in the
    // volume.
    if (finalnodeplayer) {
      if (shouldLookAtnextNode && npc.Target) npc.NPCLookAt(npc.Target->transform().position());
      npc.setPlayerAsLastNavPathNode(true);
    } else if (!end_done_) {
      // Once per arrival: a follower handed to another path stays in the
      // volume for a while, and the story event must not fire again.
      end_done_ = true;
      if (scenetriggerobj) scenetriggerobj->TimedTriggerStart(&object());
      if (flexeditorobj)
        swap_at_end(npc, flexeditorobj.get(), true);
      else if (npc.flexeditorobj)
        swap_at_end(npc, npc.flexeditorobj.get(), false);
      if (ObjectiveCompleteTriggerObj) ObjectiveCompleteTriggerObj->TimedTriggerStart(&object());
      if (triggertoenable) triggertoenable->Enable();
      // The NPC changes managers, but this path's index stays on this node, so due() can remain
      // true while the NPC is inside; end_done_ is what stops a second run.
      if (NextnavpathManagerScript) {
        npc.NavPathManagerObject = NextNavPathManagerObject;
        npc.navpathManagerScript = NextnavpathManagerScript;
      } else {
        npc.setHasNavPath(false);
        npc.shouldfollowpath = false;
        if (auto* box = get<host::BoxCollider>()) box->set_enabled(false);
      }
    }
    if (shoulddisablenpcBoxCollider && npc.npcBoxCollider) npc.npcBoxCollider->set_enabled(false);
    return;
  }
  if (scenetriggerobj) scenetriggerobj->TimedTriggerStart(&object());
  // Moving the index on makes due() false at the next step, as long as the next node has another
  // name, so the steps of a middle node run once.
  hand_on();
  if (triggertoenable) triggertoenable->Enable();
  // An unset newTarget leaves the NPC without a target; the look-at calls in this class test for
  // that.
  if (changenpctarget) npc.Target = newTarget;
  if (useElev) {
    npc.DisableNavMeshAgent();
    npc.DisableKinematic();
  }
  if (shouldmodifynpcshouldfollowpathvar) npc.shouldfollowpath = npcshouldfollowpath;
  // The next node's box may have been off until now, and a follower could not trigger its volume.
  // Past the last node thisnode + 1 finds nothing to switch on, although hand_on has gone back to
  // 0.
  if (host::SceneObject* next = navpathManagerScript->getNavPathNodeGO(thisnode + 1))
    if (auto* box = next->get<host::BoxCollider>(); box && !box->enabled()) box->set_enabled(true);
}

void navpath_node::craft_stay(host::Collider& other) {
  host::SceneObject& o = other.object();
  if (o.tag == "ufo_vehicle") {
    auto* craft = o.get_in_parents<ufo_sportsmodel_fly>();
    if (!craft || !due()) return;
    if (IsEndNode)
      craft->shouldfollowpath = false;
    else
      hand_on();
  } else if (o.tag == "ssp_vehicle") {
    auto* craft = o.get_in_parents<SSP_Craft>();
    if (!craft || !due()) return;
    if (IsEndNode) {
      craft->shouldfollowpath = false;
      craft->object().set_active(false);
    } else {
      hand_on();
      // Read after hand_on, so this is the new next node, or node 0 when the path has wrapped.
      if (shouldLookAtnextNode)
        craft->SSPCraft_LookAt(navpathManagerScript->getNodePosition(navpathManagerScript->getNextNodeInPath()));
    }
    if (scenetriggerobj) scenetriggerobj->TimedTriggerStart(&object());
  }
}

// An early return leaves reloadflexfiles raised, so a requested rebuild waits for the next swap
// that goes through.
void navpath_node::swap_to(enemy_npc& npc, flexeditor* library, bool factor_one) {
  if (!npc.speechbehaviorscript || !library) return;
  FlexLibrarySwap(npc.speechbehaviorscript.get(), library, factor_one ? std::optional<float>(1.0f) : std::nullopt,
                  reloadflexfiles ? FlexReload::Deferred : FlexReload::None);
  reloadflexfiles = false;
}

// own tells the node's library from the NPC's fallback: manual times and the forced rebuild go
// with the node's library alone. A rebuild here is Immediate, where swap_to asks for Deferred.
void navpath_node::swap_at_end(enemy_npc& npc, flexeditor* library, bool own) {
  if (!npc.speechbehaviorscript || !library) return;
  if (own && reloadflexfileswithgestures) reloadflexfiles = true;
  FlexLibrarySwap(npc.speechbehaviorscript.get(), library, 1.0f,
                  reloadflexfiles ? FlexReload::Immediate : FlexReload::None,
                  own && usemanualstartendtimes ? &startendtimes : nullptr, true);
  reloadflexfiles = false;
}

// Some of these fields are starting values that change as the node runs: shouldwait and
// loadnextflexresource are cleared, playsceneindexonwait counts up, and reloadflexfiles drops
// after a swap. The manager may raise IsEndNode and IsStartNode.
HOST_REGISTER(navpath_node, trigger) {
  t.field("GameSettings", &navpath_node::GameSettings, "found in the scene when unset");
  t.field("navpathName", &navpath_node::navpathName, "the path's name (the object name when empty)");
  t.field("IsEndNode", &navpath_node::IsEndNode, "last node of its path");
  t.field("IsStartNode", &navpath_node::IsStartNode, "first node of its path (not read)");
  t.field("shouldwait", &navpath_node::shouldwait, "hold the follower and run the waiting script");
  t.field("loadnextflexresource", &navpath_node::loadnextflexresource, "point the NPC's speech at another library");
  t.field("flexeditorobj", &navpath_node::flexeditorobj, "this node's flex library");
  t.field("usemanualstartendtimes", &navpath_node::usemanualstartendtimes,
          "hand startendtimes to the library and the speech driver at the end node");
  t.field("startendtimes", &navpath_node::startendtimes, "manual start and end times");
  t.field("playsceneindexonwait", &navpath_node::playsceneindexonwait, "the flex scene to play next");
  t.field("timetowaiton", &navpath_node::timetowaiton, "seconds to wait at the node and between scenes");
  t.field("NavPathManagerObject", &navpath_node::NavPathManagerObject, "the path's object");
  t.field("navpathManagerScript", &navpath_node::navpathManagerScript, "the path this node belongs to");
  t.field("NextNavPathManagerObject", &navpath_node::NextNavPathManagerObject, "the path taken over at this end node");
  t.field("NextnavpathManagerScript", &navpath_node::NextnavpathManagerScript, "its manager");
  t.field("gameobjecttoTrigger", &navpath_node::gameobjecttoTrigger, "fixtures given the fixture event code");
  t.field("shouldLookAtnextNode", &navpath_node::shouldLookAtnextNode, "while waiting, turn toward the next node");
  t.field("finalnodeplayer", &navpath_node::finalnodeplayer, "the NPC takes the player as its last node here");
  t.field("faceplayer", &navpath_node::faceplayer, "while waiting, turn the NPC toward its target");
  t.field("shoulddisablenpcBoxCollider", &navpath_node::shoulddisablenpcBoxCollider,
          "at this end node switch the NPC's body box off");
  t.field("sceneanim", &navpath_node::sceneanim, "flex scenes played while waiting");
  t.field("sceneanimplayed", &navpath_node::sceneanimplayed, "played marks (sized automatically)");
  t.field("audioclip", &navpath_node::audioclip, "the sound of each scene");
  t.field("audioclipdelay", &navpath_node::audioclipdelay, "each sound's start delay (sized automatically)");
  t.field("scenetriggerobj", &navpath_node::scenetriggerobj, "story event fired when the follower is handed on");
  t.field("scenetriggertowaitfor", &navpath_node::scenetriggertowaitfor, "story event awaited before a scene starts");
  t.field("ObjectiveCompleteTriggerObj", &navpath_node::ObjectiveCompleteTriggerObj, "objective completed at the end");
  t.field("triggertoenable", &navpath_node::triggertoenable, "volume armed when the follower is handed on");
  t.field("eventtype", &navpath_node::eventtype, "fixture event code: 0 unlock, 1 move, 2 lock");
  t.field("mouth", &navpath_node::mouth, "flex scenes played here drive the mouth");
  t.field("changenpctarget", &navpath_node::changenpctarget, "at a middle node give the NPC newTarget");
  t.field("newTarget", &navpath_node::newTarget, "the NPC's new target");
  t.field("useElev", &navpath_node::useElev, "at a middle node the NPC rides an elevator");
  t.field("shouldmodifynpcshouldfollowpathvar", &navpath_node::shouldmodifynpcshouldfollowpathvar,
          "at a middle node set the NPC's shouldfollowpath");
  t.field("npcshouldfollowpath", &navpath_node::npcshouldfollowpath, "the value given");
  t.field("reloadflexfiles", &navpath_node::reloadflexfiles, "the next library swap also rebuilds the library");
  t.field("reloadflexfileswithgestures", &navpath_node::reloadflexfileswithgestures,
          "at the end node, force that rebuild");
  t.field("showsubtitle", &navpath_node::showsubtitle, "copied from the subtitle option at start");
  t.field("shouldsplit", &navpath_node::shouldsplit, "show a scene's subtitles as a timed sequence");
  t.field("subtitletext", &navpath_node::subtitletext, "one line per scene, or a whole sequence (split)");
  t.field("subtitledisplaylength", &navpath_node::subtitledisplaylength, "seconds per line");
  t.field("subtitle_subtext", &navpath_node::subtitle_subtext, "split sequence of scene 0");
  t.field("subtitle_subdisplaylength", &navpath_node::subtitle_subdisplaylength, "its seconds");
  t.field("subtitle_subtext2", &navpath_node::subtitle_subtext2, "split sequence of scene 1");
  t.field("subtitle_subdisplaylength2", &navpath_node::subtitle_subdisplaylength2, "its seconds");
  t.field("subtitle_subtext3", &navpath_node::subtitle_subtext3, "split sequence of scene 2");
  t.field("subtitle_subdisplaylength3", &navpath_node::subtitle_subdisplaylength3, "its seconds");
  t.op("EnableBoxCollider", &navpath_node::EnableBoxCollider);
  t.op("PlayFlexSceneAnim", &navpath_node::PlayFlexSceneAnim);
}

}  // namespace game
