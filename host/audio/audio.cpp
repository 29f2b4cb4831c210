/*
 * Tracks playback as a position in each source's clip and works out how loud the source is heard;
 * no samples are handled here. A source joins AudioSystem when it is enabled. At the start of a
 * frame the system drops sources that are gone or inactive and advances the rest by the real frame
 * time. A source waits on delay_, plays or is stopped, and paused_ freezes the first two. Without
 * a listener the heard volume is 0.
 */
#include "host/audio/audio.h"

#include <algorithm>
#include <cmath>

namespace host {

HOST_REGISTER(SoundSource, Component) {
  t.field("clip", &SoundSource::clip);
  t.field("volume", &SoundSource::volume, "0 to 1");
  t.field("pitch", &SoundSource::pitch, "playback speed");
  t.field("loop", &SoundSource::loop);
  t.field("mute", &SoundSource::mute);
  t.field("play_on_start", &SoundSource::play_on_start, "plays when the scene starts");
  t.op("play", &SoundSource::play);
  t.op("play_delayed", &SoundSource::play_delayed, TakesInts);
  t.op("stop", &SoundSource::stop);
}
HOST_REGISTER(AudioSource, SoundSource) {}
HOST_REGISTER(SpatialAudioSource, SoundSource) {
  t.field("TYPE", &SpatialAudioSource::TYPE, "sound kind: 0 sound effects, 1 music");
  t.field("min_distance", &SpatialAudioSource::min_distance, "full volume inside this distance");
  t.field("max_distance", &SpatialAudioSource::max_distance, "silent beyond this distance");
}
HOST_REGISTER(AudioListener, Component) {}

std::shared_ptr<AudioClip> AudioClip::make(std::string name, float length_seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->length = std::isfinite(length_seconds) && length_seconds > 0 ? length_seconds : 0.0f;
  return c;
}

namespace {
// length is a public field, so it is checked again here and not only in make.
float clip_length(const std::shared_ptr<AudioClip>& c) {
  if (!c || !std::isfinite(c->length) || c->length < 0) return 0;
  return c->length;
}

AudioSystem::SpatialStartHook& default_hook() {
  static AudioSystem::SpatialStartHook hook;
  return hook;
}
}  // namespace

// ---------------------------------------------------------------- SoundSource

void SoundSource::play() {
  if (!clip) return;
  // A playing or waiting source starts over; a stopped one keeps a position given by
  // set_playback_time, unless that is the clip's end.
  if (playing_ || delay_ > 0 || position_ >= clip_length(clip)) position_ = 0;
  playing_ = true;
  delay_ = 0;
  paused_ = false;
}

void SoundSource::play_delayed(float seconds) {
  // The negated test also catches NaN, which plays at once, as zero and negative delays do.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    if (std::isinf(seconds) && seconds > 0) stop();  // never starts
    else play();
    return;
  }
  if (!clip) return;
  if (playing_ || delay_ > 0) position_ = 0;
  playing_ = false;
  paused_ = false;
  delay_ = seconds;
}

void SoundSource::stop() {
  playing_ = false;
  paused_ = false;
  delay_ = 0;
  position_ = 0;
}

void SoundSource::pause() {
  if (playing_ || delay_ > 0) paused_ = true;
}

void SoundSource::unpause() { paused_ = false; }

bool SoundSource::is_playing() const { return (playing_ || delay_ > 0) && !paused_; }

void SoundSource::set_playback_time(float seconds) {
  float len = clip_length(clip);
  if (!std::isfinite(seconds) || seconds < 0) seconds = std::isinf(seconds) && seconds > 0 ? len : 0.0f;
  position_ = std::min(seconds, len);
}

void SoundSource::set_volume(float v) { volume = std::isnan(v) ? 0.0f : clamp01(v); }

float SoundSource::heard_volume() const {
  if (!playing_ || paused_ || mute || !active_and_enabled()) return 0;
  AudioSystem* sys = world().find_service<AudioSystem>();
  if (!sys || !sys->listener()) return 0;
  return std::isnan(volume) ? 0.0f : clamp01(volume);
}

void SoundSource::advance(float seconds) {
  if (paused_ || !(seconds > 0)) return;
  if (delay_ > 0) {
    delay_ -= seconds;
    if (delay_ > 0) return;
    // With 0.01 s left and a 0.016 s frame, delay_ becomes -0.006 and the clip plays for 0.006 s.
    seconds = -delay_;  // the part of the frame after the wait ended
    delay_ = 0;
    playing_ = true;
  }
  if (!playing_) return;
  float len = clip_length(clip);
  // A negative or non-finite pitch holds the position still.
  float speed = std::isfinite(pitch) ? std::max(pitch, 0.0f) : 0.0f;
  position_ += seconds * speed;
  if (position_ < len) return;
  // A zero-length clip ends even when looping, as fmod by 0 gives NaN. Position 2.5 in a 2 s clip
  // wraps to 0.5.
  if (loop && len > 0) {
    position_ = std::fmod(position_, len);
  } else {
    playing_ = false;
    position_ = 0;
  }
}

void SoundSource::on_enable() { world().service<AudioSystem>().add(*this); }

void SoundSource::on_disable() { stop(); }

void SoundSource::on_start() {
  if (play_on_start && !is_playing()) play();
}

// ---------------------------------------------------------------- SpatialAudioSource

float SpatialAudioSource::heard_volume() const {
  float v = SoundSource::heard_volume();
  if (v <= 0) return 0;
  // No null checks: a volume above 0 means the base found both the system and a listener.
  AudioListener* l = world().find_service<AudioSystem>()->listener();
  float d = distance(transform().position(), l->transform().position());
  // The floor avoids 0/0 when min_distance is 0 and the source sits on the listener.
  float near = std::max(min_distance, 1e-3f);
  if (d > max_distance) return 0;
  // With min_distance 2, a listener 8 away hears a quarter of v.
  return v * std::min(1.0f, near / std::max(d, near));
}

void SpatialAudioSource::on_start() {
  // The hook may destroy this source, so the reference is tested before the source is touched
  // again.
  Ref<Component> self(this);
  if (const auto& hook = world().service<AudioSystem>().spatial_start_hook()) hook(*this);
  if (self) SoundSource::on_start();
}

// ---------------------------------------------------------------- AudioSystem

void AudioSystem::add(SoundSource& s) {
  // A source disabled and enabled again within a frame is still listed; the flag keeps it from
  // being advanced twice.
  if (s.in_system_) return;
  s.in_system_ = true;
  sources_.emplace_back(&s);
}

void AudioSystem::set_default_spatial_start_hook(SpatialStartHook hook) { default_hook() = std::move(hook); }

const AudioSystem::SpatialStartHook& AudioSystem::spatial_start_hook() const {
  return hook_ ? hook_ : default_hook();
}

AudioListener* AudioSystem::listener() const {
  for (AudioListener* l : world().find_components<AudioListener>())
    if (l->enabled()) return l;
  return nullptr;
}

std::vector<SoundSource*> AudioSystem::sources() const {
  std::vector<SoundSource*> out;
  for (const auto& r : sources_)
    if (SoundSource* s = r.get(); s && s->active_and_enabled()) out.push_back(s);
  return out;
}

void AudioSystem::on_frame_begin() {
  float dt = world().time().real_delta;
  std::vector<Ref<SoundSource>> keep;
  keep.reserve(sources_.size());
  for (auto& r : sources_) {
    SoundSource* s = r.get();
    if (!s) continue;
    if (!s->active_and_enabled()) {
      // Lets add take the source back when it is enabled again.
      s->in_system_ = false;
      continue;
    }
    keep.push_back(r);
  }
  sources_ = std::move(keep);
  for (auto& r : std::vector<Ref<SoundSource>>(sources_))
    if (SoundSource* s = r.get()) s->advance(dt);
}

}  // namespace host
