#pragma once
// Sound without a device: clips with a length, sources that play them as the
// world's time passes, and a listener. Nothing is mixed or heard; what a
// listener would hear is computed on request (heard_volume).
//
// Playback advances by the frame time before the rest of the frame runs
// (audio keeps real time: the time scale does not slow it down), so every
// component sees the same playback state during a frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/object.h"
#include "host/scene/world.h"

namespace host {

class AudioClip : public Asset {
 public:
  float length = 0;  // seconds
  int frequency = 44100;
  int channels = 1;

  static std::shared_ptr<AudioClip> make(std::string name, float length_seconds);
};

// What plain and spatial sources share.
class SoundSource : public Component {
  HOST_TYPE(SoundSource)
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1 (values outside count as the nearest end)
  float pitch = 1;   // playback speed; below 0 counts as 0
  bool loop = false;
  bool mute = false;
  bool play_on_start = false;

  // Starts the clip: from the beginning when it is playing or waiting out a
  // delay, otherwise from the playback time (0 unless set). No clip: nothing.
  void play();
  // Starts after `seconds` (of the same clock); stop() cancels the wait. A
  // playing source stops now and starts again after the delay.
  void play_delayed(float seconds);
  void stop();
  void pause();
  void unpause();

  // Playing, or waiting out a delay (and not paused).
  bool is_playing() const;
  bool is_delayed() const { return delay_ > 0; }
  bool paused() const { return paused_; }
  // Seconds into the clip.
  float playback_time() const { return position_; }
  // Clamped to the clip; NaN counts as 0.
  void set_playback_time(float seconds);
  void set_volume(float v);

  // What the enabled listener would hear: 0 when not sounding or when no
  // listener is on; a spatial source also fades with distance.
  virtual float heard_volume() const;

  // Moves playback on by `seconds` (the audio system calls this each frame).
  void advance(float seconds);

  void on_enable() override;
  void on_disable() override;
  void on_start() override;

 private:
  friend class AudioSystem;
  float position_ = 0;
  float delay_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool in_system_ = false;
};

// A source without position.
class AudioSource : public SoundSource {
  HOST_TYPE(AudioSource)
};

// A source in the world, heard less with distance from the listener.
class SpatialAudioSource : public SoundSource {
  HOST_TYPE(SpatialAudioSource)
 public:
  int TYPE = 0;               // sound kind the game's volume options read (0 effects, 1 music)
  float min_distance = 1;     // full volume inside this
  float max_distance = 500;   // silent beyond this

  float heard_volume() const override;
  // The world's start hook (the game's volume options), then play on start.
  void on_start() override;
};

// The ears. Only an enabled listener on an active object hears anything.
class AudioListener : public Component {
  HOST_TYPE(AudioListener)
};

class AudioSystem : public WorldService {
 public:
  using SpatialStartHook = std::function<void(SpatialAudioSource&)>;

  explicit AudioSystem(World& w) : WorldService(w) {}
  int order() const override { return -40; }

  // The first enabled listener on an active object, or null.
  AudioListener* listener() const;
  // Sources currently registered (enabled, on active objects).
  std::vector<SoundSource*> sources() const;

  // Runs at every spatial source's start, before it plays on start. A world
  // without its own hook uses the process-wide default, which game code sets
  // once (pass nullptr to clear either).
  void set_spatial_start_hook(SpatialStartHook hook) { hook_ = std::move(hook); }
  static void set_default_spatial_start_hook(SpatialStartHook hook);
  const SpatialStartHook& spatial_start_hook() const;

  void on_frame_begin() override;

 private:
  friend class SoundSource;
  void add(SoundSource& s);
  std::vector<Ref<SoundSource>> sources_;
  SpatialStartHook hook_;
};

}  // namespace host
