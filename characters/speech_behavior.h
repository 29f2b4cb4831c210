#pragma once
// The speech driver of an NPC: plays the flex files of its current flex
// library (`flexeditorobject`) one after another while the NPC's animator is
// in its speech state (the state named `animstate`). The state's callbacks
// arrive through SendQuorvelEvents, under its `_name`:
//
//   enter:  the state's speed ("animlength") becomes 1 / the line's duration
//           (file end - start, doubled for a later file in a state passed as
//           "speech", times the duration factors); gestures whose start has
//           come are raised; every curve's value goes to "<shape>_weight".
//   update: time moves on by the frame; gestures and curves as on enter.
//   exit:   the face floats are cleared (the 32 mouth ones after a line with
//           "ismouth", else the 16 others), "is_speech" and "ismouth" drop,
//           the finish triggers fire, and the next frame loads the next file.
//
// A line whose file has no curves or no duration (a missing flex file) is
// reported and ends at once: the NPC stays silent and the story goes on.
// Every frame the eyes follow the target and the command flag
// `updateflexfile` writes the current curves back through the library.
#include <string>
#include <vector>

#include "characters/flexeditor.h"
#include "characters/quorvel_events.h"
#include "host/anim/animation_curve.h"
#include "host/render/material.h"
#include "host/scene/component.h"

namespace game {

class enemy_npc;
class flex_scene_player;
class SceneTrigger;
class SceneLoadTrigger;

class SpeechBehavior : public host::Component,
                       public IQuorvelEvent_OnStateEnter,
                       public IQuorvelEvent_OnStateUpdate,
                       public IQuorvelEvent_OnStateExit {
  HOST_TYPE(SpeechBehavior)
 public:
  SpeechBehavior();

  // ---- Editor-set fields ----
  bool lookatplayer = true;  // head and eyes follow the target until the first speech state ends
  host::Ref<host::Transform> npc_head_bone;
  host::Ref<enemy_npc> npcscript;
  host::Ref<host::SceneObject> npcGo;
  std::vector<host::Ref<host::SceneObject>> flexsceneplayerGO;
  std::vector<host::Ref<flex_scene_player>> flexscenescript;
  std::string animstate;  // the speech state's name
  bool usemanualstartendtime = false;
  std::vector<float> startendtimes;
  float cliplength_multiplier = 1;
  std::vector<float> clip_length_multiplier;  // per file index
  std::vector<std::string> flexfilenames;
  bool loadcurvesfromfile = false;  // play flex files; else the manual curves
  bool manualcurvesonnextevent = false;
  std::vector<std::string> curvenames;
  std::vector<host::AnimationCurve> manualcurve;
  float mouthweight = 0.25f;
  std::vector<std::string> flexnames;
  std::vector<host::AnimationCurve> curve;
  std::vector<bool> combostate;
  bool updateflexfile = false;
  std::shared_ptr<host::Material> LEye, REye;
  host::Vec2 eyetexoffset;
  float ST_Angle = 0;
  bool shouldclamp = false;
  host::Ref<host::Transform> eyerot;
  host::Ref<flexeditor> flexeditorobject;  // the current flex library
  bool randomize = false;
  int sceneindex = 0;
  host::Ref<SceneTrigger> scenetotriggeronfinish;
  host::Ref<SceneLoadTrigger> sceneloadtriggeronfinish;
  std::vector<std::string> flexnodevarstoreset;
  std::vector<std::string> flexmouthnodevarstoreset;

  // ---- Internal state ----
  int flexfileindex = 0;
  bool iteratetonextflexfile = false;
  uint32_t _myAnimatorState = 0;
  float time = 0, starttime = 0, currenttime = 0, speedmultiplier = 0;
  std::vector<std::string> eventnames;
  int eventindex = 0;
  std::vector<float> eventtimes{0, 0};
  int numgestseqevents = 0;
  std::vector<std::string> gestseqeventnames, gestseqparamnames;
  std::vector<float> gestseqstarttimes, gestseqendtimes;
  std::vector<bool> shouldplaygest;

  // ---- Operations ----
  void SetFlexFileArrayToLoad(const std::vector<std::string>& names) {
    flexfilenames = names;
    flexfileindex = 0;
  }
  void SetFlexFileToLoad(const std::string& name) { flexfilenames = {name}; }
  void SetFlexFileClipLengthMultiplierArrayToLoad(const std::vector<float>& factors) { clip_length_multiplier = factors; }
  // Rebuilds the library and takes file `index`'s curves, names, times and
  // gestures; the duration factor goes back to 1. The file index stays.
  void LoadNextFlexTextResource(int index);
  void UpdateFlexFileData(const std::string& name, const std::vector<host::AnimationCurve>& curves,
                          const std::vector<std::string>& names);
  void PopulateFlexFilesArray(int index);
  static host::Vec2 Rotate(host::Vec2 v, float degrees);
  void DoSomething();

  void Animator_OnStateEnter(host::Animator& animator, host::AnimatorStateInfo state, int layer,
                             const std::string& name) override;
  void Animator_OnStateUpdate(host::Animator& animator, host::AnimatorStateInfo state, int layer,
                              const std::string& name) override;
  void Animator_OnStateExit(host::Animator& animator, host::AnimatorStateInfo state, int layer,
                            const std::string& name) override;

  void on_start() override;
  void on_frame() override;

 private:
  bool in_file_list() const { return flexfileindex >= 0 && static_cast<size_t>(flexfileindex) < flexfilenames.size(); }
  bool is_speech_state(const host::AnimatorStateInfo& state) const { return state.short_name_hash == _myAnimatorState; }
  void load_file(int index);
  // Gestures due, then every curve at `time`.
  void apply_face(host::Animator& animator);
  void look_at_target();
  void finish_line(host::Animator& animator, const std::string& name);
};

}  // namespace game
