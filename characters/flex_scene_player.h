#pragma once
// The flex scene sequencer: plays a short list of flex scenes (spoken lines,
// sounds, gestures) on one NPC, in order or one at random, each after
// `timetowaiton` seconds from the previous start, with its subtitles; when
// the list is done it fires its story events and scene exit.
//
// Idle until armed (`FlexSceneTriggerEvent`: `eventtriggered` and
// `shouldwait`). A scene is done when its mark is set, which happens once
// the NPC's `FlexSceneisPlaying` is false after the scene started. In order
// mode the index stays at the last scene after the end; in random mode the
// end re-arms `shouldwait` for the next arming.
#include <string>
#include <vector>

#include "game_flow/settings.h"
#include "host/audio/audio.h"
#include "host/scene/scene_object.h"

namespace game {

class enemy_npc;
class SceneTrigger;
class SceneLoadTrigger;
class ufo_pilotseat;

class flex_scene_player : public host::Component {
  HOST_TYPE(flex_scene_player)
 public:
  // ---- Editor-set fields ----
  host::Ref<Settings> GameSettings;  // found in the scene at start
  bool shouldwait = false;
  int playsceneindexonwait = 0;
  float timetowaiton = 0;
  bool randomize = false;
  std::vector<std::string> sceneanim;
  std::vector<bool> sceneanimplayed;
  std::vector<host::Ref<host::SpatialAudioSource>> audioclip;
  std::vector<host::Ref<host::AudioSource>> audioclipsource;
  std::vector<float> audioclipdelay;
  host::Ref<enemy_npc> npcscript;
  host::Ref<enemy_npc> npcscript2;  // an NpcScript, used when npcscript is unset
  host::Ref<SceneTrigger> scenetriggerobj, scenetriggerobj2;
  host::Ref<SceneLoadTrigger> sceneloadtriggeronfinish;
  host::Ref<ufo_pilotseat> ufopilotseatscript;  // told when the sequence ends
  bool beginwarpeffect = false;
  bool showsubtitle = false;
  bool shouldsplit = false;
  std::vector<std::string> subtitletext;
  std::vector<float> subtitledisplaylength;
  std::vector<std::string> subtitle_subtext, subtitle_subtext2, subtitle_subtext3;
  std::vector<float> subtitle_subdisplaylength, subtitle_subdisplaylength2, subtitle_subdisplaylength3;

  // ---- Internal state ----
  bool eventtriggered = false;
  float starttime = 0, currenttime = 0;
  bool setstarttime = true;
  bool ismouth = false;
  int indextoplay = 0;

  // Arms the sequencer; the object that caused it is not used.
  void FlexSceneTriggerEvent(host::SceneObject* /*cause*/) {
    eventtriggered = true;
    shouldwait = true;
  }
  void SetFlexFileToLoad(const std::string& name) { sceneanim = {name}; }
  void SetFlexFileArrayToLoad(const std::vector<std::string>& names) {
    sceneanim = names;
    playsceneindexonwait = 0;
  }
  const std::vector<std::string>& getFlexFileArray() const { return sceneanim; }
  // The voice waits for the flex file's first event to start.
  void setAudioClipDelay(float seconds) { audioclipdelay = {seconds}; }
  // The sound sources of the object named like the file up to "_final".
  void setAudioClipToLoad(const std::string& flexfilename);
  void ExecuteEvent(const std::string& /*clip*/, float /*delay*/) {}

  void on_start() override;
  void on_frame() override;

 private:
  enemy_npc* npc() const;
  bool spatial() const { return !audioclip.empty(); }
  void launch(int i, bool mouth);
  void refresh_mark(int i);
  void set_mark(int i, bool value);
  bool mark(int i) const;
  void release_npc();
  void show_subtitles(int i);
  void order_step(enemy_npc& n);
  void random_step(enemy_npc& n);
  void finish();
  float since_start() const;
};

}  // namespace game
