/*
 * Plays a level's tracks in a loop and changes their volume while an NPC speaks. on_start collects
 * the NPCs and calls StartMusic, which resumes the track and position held in the settings record;
 * on_step then polls speech, sets the volume and moves to the next track once the current one has
 * stopped. StartMusic and on_step fetch the record afresh and start nothing without it or at zero
 * volume.
 */
#include "game_flow/game_music.h"

#include "characters/enemy_npc.h"
#include "game_flow/settings.h"
#include "host/scene/world.h"

namespace game {

game::GameSettings* GameMusic::record() const { return GameSettings ? GameSettings->_settings.get() : nullptr; }

// Null for an index outside the list and for an empty slot alike, so callers need a single test.
host::SpatialAudioSource* GameMusic::track(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= musicaudio.size()) return nullptr;
  return musicaudio[static_cast<size_t>(i)];
}

void GameMusic::on_start() {
  npcscripts.clear();
  for (enemy_npc* npc : world().find_components<enemy_npc>()) npcscripts.emplace_back(npc);
  log().info("Found " + std::to_string(npcscripts.size()) + "active objects using enemy_npc class", object().name);
  StartMusic();
}

void GameMusic::StartMusic() {
  game::GameSettings* g = record();
  if (!g) {
    log().error("GameMusic: no GameSettings record; no music", object().name);
    return;
  }
  if (!(g->musicVolume > 0)) return;
  trackindex = g->trackindex;
  MusicVolume = g->musicVolume;
  host::SpatialAudioSource* t = track(trackindex);
  if (!t) {
    // A carried-over index past this level's tracks: its first track.
    log().warning("GameMusic: no track " + std::to_string(trackindex) + "; the first track plays", object().name);
    trackindex = 0;
    t = track(0);
    if (!t) return;
  } else {
    // Only a track found under the saved index resumes at trackpos; the fallback track is left at
    // its own position, because trackpos was saved for another one.
    t->set_playback_time(g->trackpos);
  }
  t->volume = MusicVolume;
  t->play();
}

bool GameMusic::getSpeechState() {
  for (enemy_npc* npc : npcscripts) {
    if (!npc) continue;
    const bool speaks = npc->FlexSceneisPlaying() || npc->FlexSceneAudioIsPlaying();
    log().info("speech state for " + npc->object().name + " is " + (speaks ? "True" : "False"), object().name);
    // The first speaker settles the answer, so later NPCs are neither asked nor logged in this
    // step.
    if (speaks) return true;
  }
  return false;
}

void GameMusic::on_step() {
  game::GameSettings* g = record();
  if (!g || !(g->musicVolume > 0) || musicaudio.empty()) return;
  g->speechdialogplaying = getSpeechState();
  const float target = g->speechdialogplaying ? g->musicVolume * kSpeechDuck : g->musicVolume;
  host::SpatialAudioSource* t = track(trackindex);
  if (t && t->is_playing()) {
    MusicVolume = target;
    if (t->volume != target) t->volume = target;
    playbackposition = t->playback_time();
    return;
  }
  // Reached when the track has stopped or its slot is empty. With three tracks, index 2 wraps to
  // 0; an empty slot starts nothing, so the next step moves on again.
  trackindex = trackindex + 1 < static_cast<int>(musicaudio.size()) ? trackindex + 1 : 0;
  MusicVolume = target;
  if (host::SpatialAudioSource* next = track(trackindex)) {
    if (next->volume != target) next->volume = target;
    next->play();
  }
}

HOST_REGISTER(GameMusic, host::Component) {
  t.field("GameSettings", &GameMusic::GameSettings, "gives the music volume and the carried-over track");
  t.field("musicaudio", &GameMusic::musicaudio, "the tracks, in playing order");
  t.field("trackindex", &GameMusic::trackindex, "the track playing now");
  t.field("MusicVolume", &GameMusic::MusicVolume, "the volume the current track should have");
  t.field("playbackposition", &GameMusic::playbackposition, "the current track's time, seconds");
  t.field("npcscripts", &GameMusic::npcscripts, "the NPCs polled for speech, found at start");
  t.op("StartMusic", &GameMusic::StartMusic);
}

}  // namespace game
