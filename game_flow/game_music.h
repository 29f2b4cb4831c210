#pragma once
// A level's background music: its tracks in a loop at the music volume
// option, lowered to 1/32 of it while any NPC speaks. The track and its
// playback time carry over into the next scene (the scene exit reads them
// from the object named "GameMusic"), so the music runs on across a load.
#include <vector>

#include "host/audio/audio.h"
#include "host/scene/component.h"

namespace game {

class Settings;
class enemy_npc;
class GameSettings;

class GameMusic : public host::Component {
  HOST_TYPE(GameMusic)
 public:
  static constexpr float kSpeechDuck = 0.03125f;  // 1/32

  host::Ref<Settings> GameSettings;  // required
  std::vector<host::Ref<host::SpatialAudioSource>> musicaudio;  // the tracks, in playing order
  int trackindex = 0;
  float MusicVolume = 0;
  float playbackposition = 0;  // the current track's time, kept while it plays
  std::vector<host::Ref<enemy_npc>> npcscripts;  // found at scene start

  // The music start, without finding the NPCs.
  void StartMusic();
  // Whether an NPC found at start plays a flex scene or its speech audio.
  bool getSpeechState();

  void on_start() override;
  void on_step() override;

 private:
  game::GameSettings* record() const;
  host::SpatialAudioSource* track(int i) const;
};

}  // namespace game
