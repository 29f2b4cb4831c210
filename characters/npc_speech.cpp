// The NPC's speech, gesture and subtitle hooks: how story code, path nodes,
// the flex scene sequencer and the NPC's clips make it speak, gesture, show
// subtitles and hand things over. Starting a scene only raises animator
// bools and starts the voice; the speech states then drive SpeechBehavior.
#include "characters/enemy_npc.h"

namespace game {

namespace {

// A scene name must equal this exactly to be voice only, while kGesture is searched for anywhere
// in the name.
constexpr std::string_view kAudioOnly = "-";
constexpr std::string_view kGesture = "g-";
constexpr float kGestureLength = 0.625f;

}  // namespace

bool enemy_npc::PlayFlexScene(const std::string& flexscenename, host::SpatialAudioSource* soundclip, float delay,
                              bool ismouth) {
  // The overloads differ in the member that keeps the source. The audio queries below look at
  // vraudioclip alone, never at audioclip.
  vraudioclip.reset(soundclip);
  return play_flex_scene(flexscenename, soundclip, delay, ismouth);
}

bool enemy_npc::PlayFlexScene(const std::string& flexscenename, host::AudioSource* soundclip, float delay,
                              bool ismouth) {
  audioclip.reset(soundclip);
  return play_flex_scene(flexscenename, soundclip, delay, ismouth);
}

bool enemy_npc::play_flex_scene(const std::string& name, host::SoundSource* source, float delay, bool ismouth) {
  flexscenestarted = true;
  if (name == kAudioOnly) {
    playingaudioonlyflexscene = true;
    audioonlyflexscenestarted = true;
  } else if (size_t g = name.find(kGesture); g != std::string::npos) {
    playinggestureflexscene = true;
    // What follows the marker names the animator bool: "g-wave" raises "wave". A bare "g-" raises
    // is_gesture alone.
    if (name.size() > kGesture.size()) {
      set_anim_float("animlength", kGestureLength);
      set_anim_bool(std::string_view(name).substr(g + kGesture.size()), true);
    }
    set_anim_bool("is_gesture", true);
  } else {
    // This one line waves and speaks together, so it raises the gesture bools and then falls
    // through to the speech bools.
    if (name == "overherebythedesk_final") {
      set_anim_float("animlength", kGestureLength);
      set_anim_bool("Sit_Chair_wave", true);
      set_anim_bool("is_gesture", true);
    }
    set_anim_bool("is_speech", true);
    set_anim_bool("ismouth", ismouth);
    if (!source || !source->clip)
      log().warning("NPC " + object().name + ": the line '" + name + "' has no voice clip", object().name);
  }
  // A source that is already sounding is left alone, so starting a scene twice does not restart
  // its voice.
  if (source && !source->is_playing()) {
    if (delay > 0)
      source->play_delayed(delay);
    else
      source->play();
  }
  return true;
}

bool enemy_npc::FlexSceneisPlaying() const { return get_anim_bool("is_speech") && get_anim_bool("ismouth"); }

bool enemy_npc::FlexSceneAudioIsPlaying() const {
  // The animator bools answer only while no spatial source is held; once one is, its playback
  // alone decides.
  return vraudioclip ? vraudioclip->is_playing() : FlexSceneisPlaying();
}

bool enemy_npc::AudioOnlyFlexSceneisPlaying() const { return vraudioclip && vraudioclip->is_playing(); }

void enemy_npc::ShowSubtitle(const std::string& txt, float length) {
  if (!playerhealth) return;
  playerhealth->setSubtitleText(txt);
  playerhealth->ShowSubtitle(length);
}

// Only stores the queue, replacing one still in progress and starting from its first line.
// subtitle_queue_step does the showing.
void enemy_npc::ShowSubtitle(const std::vector<std::string>& txt, const std::vector<float>& length) {
  subtitlearry = txt;
  subtitleduration = length;
  indx = 0;
}

void enemy_npc::subtitle_queue_step() {
  if (!playerhealth || subtitlearry.empty() || subtitleduration.empty()) return;
  const size_t i = static_cast<size_t>(indx);
  // The queue ends at the shorter list: three texts with two durations show two lines. The index
  // then rests past the end until a new queue resets it.
  if (indx < 0 || i >= subtitlearry.size() || i >= subtitleduration.size()) return;
  // Waits for the current subtitle to go, so each call shows at most one line and the lines never
  // overwrite each other.
  if (playerhealth->isSubtitleShowing()) return;
  playerhealth->setSubtitleText(subtitlearry[i]);
  playerhealth->ShowSubtitle(subtitleduration[i]);
  ++indx;
}

void enemy_npc::resetAllFlexStates() { reset_flex_states(flexanimparams); }

void enemy_npc::reset_flex_states(const std::vector<std::string>& shapes) {
  // Exactly one name is raised rather than lowered: "reference", if the list contains it.
  for (const std::string& b : shapes) set_anim_bool(b, b == "reference");
}

// Lowers a fixed list of bools. A gesture started through a "g-" name is lowered here only if its
// bool is listed, so a new gesture needs an entry.
void enemy_npc::resetGestureBool() {
  for (const char* b : {"is_gesture", "Sit_Chair_wave", "zonek7_briefingroom_wavehi", "zonek7_briefingroom_handsgesture",
                        "give_briefing_document", "give_briefing_document_finish", "G_righthandpoint", "g_punctuate",
                        "GestureButton"})
    set_anim_bool(b, false);
  playinggestureflexscene = false;
}

void enemy_npc::hideItem() {
  if (item) item->set_active(false);
  // The item is hidden even without a player; the canvas and the pickup need one.
  if (!playermovement) return;
  playermovement->briefingcanvasvisible = true;
  playermovement->PickupWeapon(7, 0);
}

void enemy_npc::finishGiveBriefingDocument() {
  set_anim_bool("give_briefing_document", false);
  set_anim_bool("give_briefing_document_finish", true);
}

void enemy_npc::UnAlignNPCRightHandToPlayerLeftHand() {
  attachmentlook = false;
  set_anim_bool("give_player_shot", false);
  set_anim_int("give_player_shot_state", 0);
}

}  // namespace game
