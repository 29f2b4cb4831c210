/*
 * Runs a small per-frame state machine that launches flex scenes on an NPC and notices when they
 * end. on_frame passes control to order_step or random_step while shouldwait is set, and to finish
 * once a step has cleared it. The steps share the played marks, starttime and the NPC's started
 * flag: a launch is followed by polling, a mark, a release of the NPC and then the next scene or
 * the end.
 */
#include "characters/flex_scene_player.h"

#include "characters/enemy_npc.h"
#include "characters/scene_subtitles.h"
#include "characters/speech_behavior.h"
#include "game_flow/game_settings.h"
#include "game_flow/scene_load_trigger.h"
#include "game_flow/scene_trigger.h"
#include "host/scene/world.h"
#include "world/ufo_pilotseat.h"
#include "world/ufo_root_parent.h"

namespace game {

namespace {

// Lets the sound, delay and mark lists be shorter than the scene list: an index outside the list
// gives an empty reference, 0 or false.
template <class T>
T entry(const std::vector<T>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : T{};
}

}  // namespace

void flex_scene_player::on_start() {
  GameSettings.reset(world().find_component<Settings>());
  // Copied once, so a later change of the option does not reach this object; without settings the
  // editor's value stands.
  if (GameSettings && GameSettings->_settings) showsubtitle = GameSettings->_settings->ShowSubtitles;
}

void flex_scene_player::setAudioClipToLoad(const std::string& flexfilename) {
  audioclip.assign(1, {});
  audioclipsource.assign(1, {});
  // "guard_final.txt" gives "guard". Without "_final", find returns npos and the whole name is
  // used.
  const std::string owner = flexfilename.substr(0, flexfilename.find("_final"));
  if (host::SceneObject* o = world().find(owner)) {
    audioclip[0].reset(o->get<host::SpatialAudioSource>());
    audioclipsource[0].reset(o->get<host::AudioSource>());
  }
}

// npcscript wins when both are set; the result is null when neither is.
enemy_npc* flex_scene_player::npc() const { return npcscript ? npcscript.get() : npcscript2.get(); }

float flex_scene_player::since_start() const { return world().time().time - starttime; }

bool flex_scene_player::mark(int i) const { return entry(sceneanimplayed, i); }

// Grows the list to reach the index, and ignores a negative one.
void flex_scene_player::set_mark(int i, bool value) {
  if (i < 0) return;
  if (static_cast<size_t>(i) >= sceneanimplayed.size()) sceneanimplayed.resize(static_cast<size_t>(i) + 1, false);
  sceneanimplayed[static_cast<size_t>(i)] = value;
}

// Only ever sets the mark. It has to be called after a launch or while the started flag is up,
// because an idle NPC also reports that it is not playing.
void flex_scene_player::refresh_mark(int i) {
  if (enemy_npc* n = npc(); n && !n->FlexSceneisPlaying()) set_mark(i, true);
}

// Drops the started flag that both step methods test before launching.
void flex_scene_player::release_npc() {
  if (enemy_npc* n = npc()) n->setFlexSceneStarted(false);
}

// Needs an NPC and an index inside sceneanim, neither of which is checked here. The sound and
// delay may be missing and then default to empty and 0.
void flex_scene_player::launch(int i, bool mouth) {
  enemy_npc* n = npc();
  const std::string& name = sceneanim[static_cast<size_t>(i)];
  const float delay = entry(audioclipdelay, i);
  if (spatial())
    n->PlayFlexScene(name, entry(audioclip, i).get(), delay, mouth);
  else
    n->PlayFlexScene(name, entry(audioclipsource, i).get(), delay, mouth);
}

void flex_scene_player::show_subtitles(int i) {
  if (!showsubtitle) return;
  show_scene_subtitles(*npc(), {shouldsplit, &subtitletext, &subtitledisplaylength,
                                {&subtitle_subtext, &subtitle_subtext2, &subtitle_subtext3},
                                {&subtitle_subdisplaylength, &subtitle_subdisplaylength2, &subtitle_subdisplaylength3}},
                       i);
}

void flex_scene_player::on_frame() {
  if (audioclipdelay.empty()) {
    const size_t n = spatial() ? audioclip.size() : audioclipsource.size();
    audioclipdelay.assign(n, 0.0f);
  }
  // Only grows, so marks beyond a shortened scene list remain until they are cleared.
  if (sceneanimplayed.size() < sceneanim.size()) sceneanimplayed.resize(sceneanim.size(), false);
  if (!eventtriggered) return;

  enemy_npc* n = npc();
  if (shouldwait) {
    // Stays armed without an NPC, scenes or sounds, and starts once they are present.
    if (sceneanim.empty() || (audioclip.empty() && audioclipsource.empty()) || !n) return;
    if (randomize) {
      random_step(*n);
      return;
    }
    order_step(*n);
  }
  // In order mode the step above may have just cleared shouldwait, so finish runs in the same
  // frame. random_step returns first, so there it runs on the next frame.
  if (!shouldwait) finish();
}

// Does one stage per frame for the current scene: wait, launch, poll, then advance. With
// timetowaiton 5 and scene 0 launched at 10 s, its end sets the mark, the next frame releases the
// NPC and moves to index 1, and scene 1 launches no earlier than 15 s. If scene 0 runs until 18 s,
// the wait is already over and scene 1 follows almost at once.
void flex_scene_player::order_step(enemy_npc& n) {
  const int i = playsceneindexonwait;
  const int last = static_cast<int>(sceneanim.size()) - 1;
  if (i < 0 || i > last) {
    // An index a caller set beyond the list: the list is done.
    shouldwait = false;
    return;
  }
  if (mark(i)) {
    release_npc();
    if (i < last) {
      ++playsceneindexonwait;
      return;
    }
    // After the last scene, the end also waits until timetowaiton seconds have passed since that
    // scene's launch.
    currenttime = since_start();
    if (currenttime >= timetowaiton) shouldwait = false;
    return;
  }
  if (n.FlexSceneStarted()) {
    refresh_mark(i);
    return;
  }
  currenttime = since_start();
  if (currenttime >= timetowaiton) {
    // A scene name containing '-' is launched with the mouth flag off: "wave-1" gives false,
    // "wave" gives true.
    ismouth = sceneanim[static_cast<size_t>(i)].find('-') == std::string::npos;
    launch(i, ismouth);
    // If the NPC is not playing even right after the launch, the scene counts as done and the next
    // frame moves on.
    refresh_mark(i);
    show_subtitles(i);
    starttime = world().time().time;
  }
  currenttime = since_start();
}

// Waits, launches one random scene, and ends the wait once that scene is marked and timetowaiton
// has passed again.
void flex_scene_player::random_step(enemy_npc& n) {
  if (mark(indextoplay)) {
    // The marks are kept until the wait ends: cleared at once, the next
    // frame would find no finished scene and start another, without end.
    release_npc();
    currenttime = since_start();
    if (currenttime >= timetowaiton) {
      std::fill(sceneanimplayed.begin(), sceneanimplayed.end(), false);
      shouldwait = false;
    }
    return;
  }
  // Makes the first wait count from the first step. The flag is not raised again here, so a later
  // arming counts from the last starttime.
  if (setstarttime) {
    starttime = world().time().time;
    setstarttime = false;
  }
  currenttime = since_start();
  if (currenttime < timetowaiton) return;
  indextoplay = random().range(0, static_cast<int>(sceneanim.size()));
  if (n.FlexSceneStarted()) {
    refresh_mark(spatial() ? indextoplay : playsceneindexonwait);
  } else {
    if (n.speechbehaviorscript) {
      n.speechbehaviorscript->randomize = true;
      n.speechbehaviorscript->lookatplayer = true;
      n.speechbehaviorscript->sceneindex = indextoplay;
    }
    launch(indextoplay, true);
    // A plain sound on npcscript2 is marked as played at launch, without polling the NPC for its
    // end.
    if (spatial() || npcscript)
      refresh_mark(indextoplay);
    else
      set_mark(indextoplay, true);
    show_subtitles(indextoplay);
  }
  // Restarts the wait even if the NPC was busy and nothing was launched: after a try at 12 s with
  // timetowaiton 5, the next comes no earlier than 17 s.
  starttime = world().time().time;
}

// Random mode only resets its state and leaves before the story events, scene exit and craft seat,
// which belong to order mode.
void flex_scene_player::finish() {
  if (randomize) {
    eventtriggered = false;
    std::fill(sceneanimplayed.begin(), sceneanimplayed.end(), false);
    shouldwait = true;
    return;
  }
  if (scenetriggerobj) scenetriggerobj->TimedTriggerStart(&object());
  if (scenetriggerobj2) scenetriggerobj2->TimedTriggerStart(&object());
  if (sceneloadtriggeronfinish) sceneloadtriggeronfinish->TimedTriggerStart(&object());
  if (ufopilotseatscript) {
    // Either the HUD is activated or the warp is requested, not both; the warp request needs the
    // seat's root parent to be set.
    if (!beginwarpeffect)
      ufopilotseatscript->ActivateHUD();
    else if (ufopilotseatscript->uforootparentscript)
      ufopilotseatscript->uforootparentscript->playwarpeffect = true;
  }
  // Disarms the sequencer, so the calls above run once per arming. The marks are cleared so that
  // the scenes can play again.
  eventtriggered = false;
  std::fill(sceneanimplayed.begin(), sceneanimplayed.end(), false);
}

// The timing fields starttime, currenttime and setstarttime, as well as ismouth and indextoplay,
// are not registered, and neither is SetFlexFileArrayToLoad.
HOST_REGISTER(flex_scene_player, host::Component) {
  t.field("GameSettings", &flex_scene_player::GameSettings, "found in the scene at start");
  t.field("shouldwait", &flex_scene_player::shouldwait, "the sequence is running");
  t.field("playsceneindexonwait", &flex_scene_player::playsceneindexonwait, "the scene to play next in order");
  t.field("timetowaiton", &flex_scene_player::timetowaiton, "seconds from a scene's start before the next");
  t.field("randomize", &flex_scene_player::randomize, "play one scene at random instead of the list");
  t.field("sceneanim", &flex_scene_player::sceneanim, "the flex scene names");
  t.field("sceneanimplayed", &flex_scene_player::sceneanimplayed, "played marks, per scene");
  t.field("audioclip", &flex_scene_player::audioclip, "the scenes' spatial sounds");
  t.field("audioclipsource", &flex_scene_player::audioclipsource, "the scenes' plain sounds, when audioclip is empty");
  t.field("audioclipdelay", &flex_scene_player::audioclipdelay, "each sound's start delay, seconds");
  t.field("npcscript", &flex_scene_player::npcscript, "the NPC that plays the scenes");
  t.field("npcscript2", &flex_scene_player::npcscript2, "the scripted NPC used when npcscript is unset");
  t.field("scenetriggerobj", &flex_scene_player::scenetriggerobj, "story event fired at the end");
  t.field("scenetriggerobj2", &flex_scene_player::scenetriggerobj2, "second story event fired at the end");
  t.field("sceneloadtriggeronfinish", &flex_scene_player::sceneloadtriggeronfinish, "scene exit fired at the end");
  t.field("ufopilotseatscript", &flex_scene_player::ufopilotseatscript, "the craft seat told when the sequence ends");
  t.field("beginwarpeffect", &flex_scene_player::beginwarpeffect, "at the end, request the craft's warp");
  t.field("showsubtitle", &flex_scene_player::showsubtitle, "copied from the subtitle option at start");
  t.field("shouldsplit", &flex_scene_player::shouldsplit, "show a scene's subtitles as a timed sequence");
  t.field("subtitletext", &flex_scene_player::subtitletext, "one line per scene, or a whole sequence (split)");
  t.field("subtitledisplaylength", &flex_scene_player::subtitledisplaylength, "seconds per line");
  t.field("subtitle_subtext", &flex_scene_player::subtitle_subtext, "split sequence of scene 0");
  t.field("subtitle_subdisplaylength", &flex_scene_player::subtitle_subdisplaylength, "its seconds");
  t.field("subtitle_subtext2", &flex_scene_player::subtitle_subtext2, "split sequence of scene 1");
  t.field("subtitle_subdisplaylength2", &flex_scene_player::subtitle_subdisplaylength2, "its seconds");
  t.field("subtitle_subtext3", &flex_scene_player::subtitle_subtext3, "split sequence of scene 2");
  t.field("subtitle_subdisplaylength3", &flex_scene_player::subtitle_subdisplaylength3, "its seconds");
  t.hidden("eventtriggered", &flex_scene_player::eventtriggered);
  t.op("FlexSceneTriggerEvent", &flex_scene_player::FlexSceneTriggerEvent);
  t.op("SetFlexFileToLoad", &flex_scene_player::SetFlexFileToLoad);
  t.op("setAudioClipDelay", &flex_scene_player::setAudioClipDelay);
  t.op("setAudioClipToLoad", &flex_scene_player::setAudioClipToLoad);
}

}  // namespace game
