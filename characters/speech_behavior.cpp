/*
 * Plays facial animation lines into an animator, from flex library files or from curves set by
 * hand. load_file fills the curves, shape names and gesture times of one line; state entry works
 * out the playback rate and writes the first pose; each update advances the clock and samples the
 * curves; the exit clears the shapes and raises a flag. on_frame answers that flag by moving to
 * the next file, so a line is never replaced in the middle of its own exit callback. Most steps
 * act only when the state is the speech state.
 */
#include "characters/speech_behavior.h"

#include <algorithm>
#include <cmath>

#include "characters/enemy_npc.h"
#include "characters/flex_scene_player.h"
#include "characters/npc_eyes.h"
#include "game_flow/scene_load_trigger.h"
#include "game_flow/scene_trigger.h"
#include "host/anim/animator.h"
#include "host/core/strings.h"
#include "host/scene/scene_object.h"

namespace game {

namespace {

// Seconds a manual line lasts before cliplength_multiplier is applied.
constexpr float kManualLength = 3.5f;
// A line that cannot play runs its state out within one frame.
constexpr float kSkipSpeed = 1000;

// Default reset list for lines without the mouth. The static local is built once, on first use,
// and the constructor copies it into a member.
const std::vector<std::string>& face_floats() {
  static const std::vector<std::string> names{
      "lip_puckerer_weight",      "jaw_dropped_weight",     "mouth_stretch_weight",  "brow_lowerer_weight",
      "inner_brow_raiser_weight", "outer_brow_raiser_weight", "cheek_raiser_weight", "lip_funneler_weight",
      "lip_bite_weight",          "lip_presser_weight",     "chin_raiser_weight",    "jaw_clencher_weight",
      "reference_weight",         "lips_part_weight",       "lip_stretcher_weight",  "lower_lip_down_weight",
  };
  return names;
}

// Default reset list for lines with the mouth; several names also stand in the face list.
const std::vector<std::string>& mouth_floats() {
  static const std::vector<std::string> names{
      "lip_raiser_weight",          "lip_corner_puller_weight",  "lip_corner_puller_extreme_weight",
      "frown_weight",               "chin_raiser_weight",        "lips_part_weight",
      "lip_puckerer_weight",        "pucker_lips_closed_weight", "lip_funneler_weight",
      "lip_stretcher_weight",       "lip_bite_weight",           "lip_presser_weight",
      "jaw_clencher_weight",        "jaw_dropped_weight",        "jaw_dropped_extreme_weight",
      "mouth_stretch_weight",       "mouth_stretch_extreme_weight", "open_mouth_smile_weight",
      "lower_lip_down_weight",      "brow_lowerer_weight",       "brow_raiser_weight",
      "cheek_raiser_weight",        "inner_brow_raiser_weight",  "lower_lid_lowerer_weight",
      "lower_lid_raiser_weight",    "nose_wrinkler_weight",      "nostril_dialator_weight",
      "outer_brow_raiser_weight",   "sneer_left_weight",         "upper_eyelids_half_closed_weight",
      "upper_lid_lowerer_weight",   "upper_lid_raiser_weight",
  };
  return names;
}

// Parameters the graph lacks are left alone (a face graph need not have every shape).
void set_float(host::Animator& a, const std::string& name, float v) {
  if (a.has_parameter(name)) a.set_float(name, v);
}
void set_bool(host::Animator& a, const std::string& name, bool v) {
  if (a.has_parameter(name)) a.set_bool(name, v);
}

template <class T>
T at(const std::vector<T>& list, int i) {
  // A negative or too large index gives an empty value, 0 for a float. Callers rely on this
  // instead of checking sizes themselves.
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : T{};
}

}  // namespace

SpeechBehavior::SpeechBehavior() : flexnodevarstoreset(face_floats()), flexmouthnodevarstoreset(mouth_floats()) {}

void SpeechBehavior::on_start() {
  // Hashed once, so a later change to animstate does not reach this value.
  _myAnimatorState = host::string_hash(animstate);
  if (loadcurvesfromfile) {
    if (!flexeditorobject)
      log().error("SpeechBehavior: no flex library (flexeditorobject) to play files from", object().name);
    load_file(flexfileindex);
  }
}

// Replaces the data of the current line with that of the file at this index. Entry i of curve
// drives shape i of flexnames, so the two must come from the same file. Without a library the
// previous data stays.
void SpeechBehavior::load_file(int index) {
  if (!flexeditorobject) return;
  flexeditor& lib = *flexeditorobject;
  lib.LoadFlexFiles();
  curve = lib.getCurveArrayFromListIndex(index);
  combostate = lib.getisComboStateFromListIndex(index);
  flexnames = lib.getFlexNamesArrayFromListIndex(index);
  eventnames = {lib.getEventNameFromListIndex(index)};
  eventindex = 0;
  numgestseqevents = lib.getNumGestSequenceEventsFromListIndex(index);
  // Cleared even when the new file has no gestures; otherwise apply_face would start those of the
  // previous line.
  gestseqeventnames.clear();
  gestseqparamnames.clear();
  gestseqstarttimes.clear();
  gestseqendtimes.clear();
  shouldplaygest.clear();
  if (numgestseqevents > 0) {
    gestseqeventnames = lib.getGestSequenceEventNamesFromListIndex(index);
    gestseqparamnames = lib.getGestSequenceParamNamesFromListIndex(index);
    gestseqstarttimes = lib.getGestSequenceStartTimesFromListIndex(index);
    gestseqendtimes = lib.getGestSequenceEndTimesFromListIndex(index);
    // One pending flag per gesture. apply_face lowers it on firing, so a gesture starts once per
    // load.
    shouldplaygest.assign(static_cast<size_t>(numgestseqevents), true);
  }
}

void SpeechBehavior::LoadNextFlexTextResource(int index) {
  load_file(index);
  // A factor set for an earlier line does not carry over to this one.
  cliplength_multiplier = 1;
  if (flexeditorobject) eventtimes = flexeditorobject->getEventStartEndTimesFromListIndex(index);
  for (const std::string& g : gestseqparamnames) log().info("gesture seq: " + g, object().name);
}

void SpeechBehavior::UpdateFlexFileData(const std::string& name, const std::vector<host::AnimationCurve>& curves,
                                        const std::vector<std::string>& names) {
  if (flexeditorobject) flexeditorobject->updateFlexFileData(name, curves, names);
}

void SpeechBehavior::PopulateFlexFilesArray(int index) {
  // Both lists need an entry at this index; if either lacks it, the file names stay as they are.
  if (at(flexsceneplayerGO, index) && at(flexscenescript, index))
    flexfilenames = flexscenescript[static_cast<size_t>(index)]->getFlexFileArray();
}

host::Vec2 SpeechBehavior::Rotate(host::Vec2 v, float degrees) { return rotate_degrees(v, degrees); }

void SpeechBehavior::DoSomething() { log().info("OnStateEnter Event Happened", object().name); }

void SpeechBehavior::look_at_target() {
  if (npc_head_bone && npcscript && npcscript->Target) npc_head_bone->look_at(npcscript->Target->transform().position());
}

void SpeechBehavior::on_frame() {
  // Death switches to the manual mode, which also stops the loading of further files below.
  if (npcscript && npcscript->isDead) loadcurvesfromfile = false;
  if (loadcurvesfromfile && iteratetonextflexfile) {
    // Normally index 2 is followed by 3; with randomize the index is whatever sceneindex holds.
    // Past the last file nothing is loaded but the index stays advanced, so the in_file_list
    // checks in the state callbacks turn further lines away.
    flexfileindex = randomize ? sceneindex : flexfileindex + 1;
    if (in_file_list()) load_file(flexfileindex);
    // Lowered even when nothing was loaded, so each finished line moves the index once.
    iteratetonextflexfile = false;
  }
  if (updateflexfile) {
    if (flexeditorobject && !flexfilenames.empty())
      flexeditorobject->updateFlexFileData(flexfilenames.front(), curve, flexnames);
    // The request is dropped even if there was no library or file name to write to.
    updateflexfile = false;
  }
  // The final true is skip_without_eyerot.
  move_eyes({lookatplayer, shouldclamp, ST_Angle, eyerot.get(), npcscript ? npcscript->Target.get() : nullptr,
             LEye.get(), REye.get(), true},
            eyetexoffset);
}

// Writes the pose for the current time and starts the gestures that are due. The caller sets time
// first.
void SpeechBehavior::apply_face(host::Animator& a) {
  for (size_t g = 0; g < shouldplaygest.size() && g < gestseqstarttimes.size() && g < gestseqparamnames.size(); ++g) {
    // A start time of 0 fires on state entry, because the entry callback calls this with time at
    // 0. A late frame still fires a gesture whose start it jumped over.
    if (!shouldplaygest[g] || !(gestseqstarttimes[g] <= time)) continue;
    set_bool(a, gestseqparamnames[g], true);
    set_bool(a, "is_gesture", true);
    shouldplaygest[g] = false;
  }
  // Shape "jaw_dropped" is written to the parameter "jaw_dropped_weight". Extra names or curves
  // without a partner are ignored.
  for (size_t i = 0; i < flexnames.size() && i < curve.size(); ++i)
    set_float(a, flexnames[i] + "_weight", curve[i].evaluate(time));
}

void SpeechBehavior::Animator_OnStateEnter(host::Animator& a, host::AnimatorStateInfo state, int /*layer*/,
                                           const std::string& name) {
  if (lookatplayer) look_at_target();
  // Noted for every relayed state, since the update callback works out currenttime before it looks
  // at the state.
  starttime = world().time().time;
  const bool speech_state = is_speech_state(state);
  if (!loadcurvesfromfile) {
    if (!speech_state) return;
    // The animator gets a rate, not a duration: a multiplier of 2 makes a line of 7 s, written as
    // about 0.143.
    speedmultiplier = 1 / (cliplength_multiplier * kManualLength);
    set_float(a, "animlength", speedmultiplier);
    if (name == "mouth") set_float(a, "mouth_weight", mouthweight);
    set_float(a, "tilt_head_weight", 1);
    time = 0;
    for (size_t i = 0; i < manualcurve.size() && i < curvenames.size(); ++i)
      set_float(a, curvenames[i] + "_weight", manualcurve[i].evaluate(0));
    return;
  }
  if (!in_file_list() || !speech_state) return;
  time = 0;
  // Manual times come first, then the library's. With neither, the span is 0 to 0 and the line is
  // skipped below.
  std::vector<float> span = usemanualstartendtime ? startendtimes
                            : flexeditorobject     ? flexeditorobject->getEventStartEndTimesFromListIndex(flexfileindex)
                                                   : std::vector<float>{0, 0};
  // Missing entries count as 0, so a span with only a start gives zero or a negative length for a
  // start of 0 or more, and is skipped as well.
  float d = at(span, 1) - at(span, 0);
  // Per-file factors replace the single one entirely. File 0 takes just its factor; later files
  // are also doubled in a state passed as "speech": a 4 s span with factor 1.5 gives 4 * 2 * 1.5 =
  // 12 s. A file beyond the end of the list gets factor 0 and so takes the skip path.
  if (!clip_length_multiplier.empty()) {
    if (flexfileindex == 0) {
      d *= clip_length_multiplier.front();
    } else {
      if (name == "speech") d *= 2;
      d *= at(clip_length_multiplier, flexfileindex);
    }
  } else {
    // The same doubling with the single factor: a 3 s span in file 1 at factor 1 runs 6 s as
    // "speech" and 3 s as "mouth".
    if (flexfileindex > 0 && name == "speech") d *= 2;
    d *= cliplength_multiplier;
  }
  // Written as a negated comparison so that NaN fails too; isfinite then rejects infinity, whose
  // reciprocal would be a rate of 0.
  if (!(d > 0) || !std::isfinite(d) || curve.empty()) {
    // Nothing to play (a missing file, or an event without length): end the
    // line now rather than hold the state at a speed of 1/0.
    log().error("SpeechBehavior: flex file " + std::to_string(flexfileindex) + " ('" +
                    flexfilenames[static_cast<size_t>(flexfileindex)] + "') has no curves or no length; the line is skipped",
                object().name);
    speedmultiplier = kSkipSpeed;
    set_float(a, "animlength", kSkipSpeed);
    // Both bools go down as they do at the end of a normal line. When the state exits, finish_line
    // still runs and moves on to the next file.
    set_bool(a, "is_speech", false);
    set_bool(a, "ismouth", false);
    return;
  }
  // A line of 5 s is written as 0.2. The check above guarantees a positive, finite divisor.
  speedmultiplier = 1 / d;
  set_float(a, "animlength", speedmultiplier);
  if (name == "mouth") set_float(a, "mouth_weight", mouthweight);
  // Writes the pose at time 0 now, so the face does not keep its old shape until the first update.
  apply_face(a);
}

void SpeechBehavior::Animator_OnStateUpdate(host::Animator& a, host::AnimatorStateInfo state, int /*layer*/,
                                            const std::string& name) {
  // Measured from state entry, unlike time, which adds up frame deltas in the speech state only.
  // The curves are sampled with time.
  currenttime = world().time().time - starttime;
  const bool speech_state = is_speech_state(state);
  if (!loadcurvesfromfile) {
    if (!speech_state) return;
    if (name == "mouth") set_float(a, "mouth_weight", mouthweight);
    set_float(a, "tilt_head_weight", 1);
    // Advanced before sampling, so the value at 0 comes from the entry callback and is not written
    // twice.
    time += world().time().delta;
    for (size_t i = 0; i < manualcurve.size() && i < curvenames.size(); ++i)
      set_float(a, curvenames[i] + "_weight", manualcurve[i].evaluate(time));
    return;
  }
  if (!in_file_list()) return;
  if (speech_state) {
    time += world().time().delta;
    if (name == "mouth") set_float(a, "mouth_weight", mouthweight);
    apply_face(a);
  }
  // Repeated here so the head follows a moving target in file mode. Manual mode returns above and
  // turns the head on entry only.
  if (lookatplayer) look_at_target();
}

void SpeechBehavior::finish_line(host::Animator& a, const std::string& name) {
  // Must be read before ismouth is lowered below, because it decides which reset list applies. A
  // graph without the parameter counts as a line without the mouth.
  const bool mouth = a.has_parameter("ismouth") && a.get_bool("ismouth");
  for (const std::string& f : mouth ? flexmouthnodevarstoreset : flexnodevarstoreset) set_float(a, f, 0);
  if (name == "mouth") set_float(a, "mouth_weight", 0);
  set_bool(a, "is_speech", false);
  set_bool(a, "ismouth", false);
  // Fired after the speech bools are down. In the other order, a line started at once by the
  // trigger would have its is_speech cleared again.
  if (scenetotriggeronfinish) scenetotriggeronfinish->TimedTriggerStart(&object());
  if (sceneloadtriggeronfinish) sceneloadtriggeronfinish->TimedTriggerStart(&object());
  // Only a request: on_frame loads the next file, so curve and flexnames stay valid for the rest
  // of this callback.
  iteratetonextflexfile = true;
}

void SpeechBehavior::Animator_OnStateExit(host::Animator& a, host::AnimatorStateInfo state, int /*layer*/,
                                          const std::string& name) {
  if (loadcurvesfromfile) {
    // Comes before the mode switch, so the file line that just ended still gets its reset and its
    // triggers.
    if (in_file_list() && is_speech_state(state)) finish_line(a, name);
    // Does not look at the state: the exit of any relayed state makes the switch. From the next
    // entry on, the manual branches run.
    if (manualcurvesonnextevent) loadcurvesfromfile = false;
  } else {
    // Clears just the shapes named in curvenames; the two reset lists belong to file lines. The
    // state is not checked here either.
    for (const std::string& n : curvenames) set_float(a, n + "_weight", 0);
    if (name == "mouth") set_float(a, "mouth_weight", mouthweight);
    set_bool(a, "is_speech", false);
    set_bool(a, "ismouth", false);
  }
  if (lookatplayer) {
    // Looking at the target lasts until one relayed state exits, and has to be requested again for
    // the next. The eyes stop following too, since on_frame passes them the same flag.
    lookatplayer = false;
    if (npc_head_bone && npcGo)
      npc_head_bone->look_at(npc_head_bone->position() + npcGo->transform().forward());
  }
}

HOST_REGISTER(SpeechBehavior, host::Component) {
  t.field("lookatplayer", &SpeechBehavior::lookatplayer, "head and eyes follow the NPC's target");
  t.field("npc_head_bone", &SpeechBehavior::npc_head_bone, "the head bone turned toward the target");
  t.field("npcscript", &SpeechBehavior::npcscript, "the NPC");
  t.field("npcGo", &SpeechBehavior::npcGo, "the NPC's object (its forward direction)");
  t.field("flexsceneplayerGO", &SpeechBehavior::flexsceneplayerGO, "the NPC's flex scene player objects");
  t.field("flexscenescript", &SpeechBehavior::flexscenescript, "the NPC's flex scene players");
  t.field("animstate", &SpeechBehavior::animstate, "name of the animator's speech state");
  t.field("usemanualstartendtime", &SpeechBehavior::usemanualstartendtime,
          "use startendtimes as every line's start and end");
  t.field("startendtimes", &SpeechBehavior::startendtimes, "manual start and end, seconds");
  t.field("cliplength_multiplier", &SpeechBehavior::cliplength_multiplier, "factor on a line's duration");
  // Once this list has an entry, cliplength_multiplier no longer counts for file lines, so the
  // list needs a factor for each file.
  t.field("clip_length_multiplier", &SpeechBehavior::clip_length_multiplier, "per-file factors, by file index");
  t.field("flexfilenames", &SpeechBehavior::flexfilenames, "the flex files to play, in order");
  t.field("loadcurvesfromfile", &SpeechBehavior::loadcurvesfromfile, "play flex files (else the manual curves)");
  t.field("manualcurvesonnextevent", &SpeechBehavior::manualcurvesonnextevent,
          "after the current speech state, switch to the manual curves");
  t.field("curvenames", &SpeechBehavior::curvenames, "manual mode: the shape of each curve");
  t.field("manualcurve", &SpeechBehavior::manualcurve, "manual mode: one curve per shape");
  t.field("mouthweight", &SpeechBehavior::mouthweight, "\"mouth_weight\" while a state passed as \"mouth\" runs");
  t.field("updateflexfile", &SpeechBehavior::updateflexfile, "write the current curves back to the first file");
  t.field("LEye", &SpeechBehavior::LEye, "left eye material");
  t.field("REye", &SpeechBehavior::REye, "right eye material");
  t.field("eyetexoffset", &SpeechBehavior::eyetexoffset, "eye texture offset");
  t.field("ST_Angle", &SpeechBehavior::ST_Angle, "degrees the eye offset is turned by");
  t.field("shouldclamp", &SpeechBehavior::shouldclamp, "clamp the eye offset (x to 0.15, y to 0)");
  t.field("eyerot", &SpeechBehavior::eyerot, "turned toward the target to measure the eye offset");
  t.field("flexeditorobject", &SpeechBehavior::flexeditorobject, "the current flex library");
  t.field("randomize", &SpeechBehavior::randomize, "the next file is sceneindex instead of the following one");
  t.field("sceneindex", &SpeechBehavior::sceneindex, "the next file when randomize is set");
  t.field("scenetotriggeronfinish", &SpeechBehavior::scenetotriggeronfinish, "story event fired after each line");
  t.field("sceneloadtriggeronfinish", &SpeechBehavior::sceneloadtriggeronfinish, "scene exit fired after each line");
  t.field("flexnodevarstoreset", &SpeechBehavior::flexnodevarstoreset, "floats cleared after a line without the mouth");
  t.field("flexmouthnodevarstoreset", &SpeechBehavior::flexmouthnodevarstoreset,
          "floats cleared after a line with the mouth");
  // With a flex library set, load_file overwrites these two, so stored values last only until the
  // first load.
  t.hidden("flexnames", &SpeechBehavior::flexnames);
  t.hidden("curve", &SpeechBehavior::curve);
  t.op("LoadNextFlexTextResource", &SpeechBehavior::LoadNextFlexTextResource);
  t.op("PopulateFlexFilesArray", &SpeechBehavior::PopulateFlexFilesArray);
  t.op("SetFlexFileToLoad", &SpeechBehavior::SetFlexFileToLoad);
  t.op("DoSomething", &SpeechBehavior::DoSomething);
}

}  // namespace game
