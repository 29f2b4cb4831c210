/*
 * Ages and emits particles, and passes play, stop and clear requests from one system to those
 * below it. play() starts a cycle and fires the burst, simulate() then moves that cycle forward by
 * the frame's time, and both add particles through emit(), which respects cap(). A particle is
 * nothing but its age in ages_, so the vector's size is the particle count. Stopping ends emission
 * only; simulate() goes on ageing what is left.
 */
#include "host/render/effects.h"

#include <algorithm>
#include <cmath>

#include "host/scene/scene_object.h"

namespace host {

HOST_REGISTER(Light, Component) {
  t.field("type", &Light::type, "0 directional, 1 point, 2 spot");
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range, "reach of point and spot lights");
  t.field("spot_angle", &Light::spot_angle, "cone angle of spot lights, degrees");
  t.field("culling_mask", &Light::culling_mask, "layers lit");
}

HOST_REGISTER(ParticleSystem, Component) {
  t.field("duration", &ParticleSystem::duration, "seconds of emission per cycle");
  t.field("looping", &ParticleSystem::looping);
  t.field("start_lifetime", &ParticleSystem::start_lifetime, "seconds each particle lives");
  t.field("emission_rate", &ParticleSystem::emission_rate, "particles per second");
  t.field("burst_count", &ParticleSystem::burst_count, "particles emitted at once when played");
  t.field("max_particles", &ParticleSystem::max_particles);
  t.field("play_on_start", &ParticleSystem::play_on_start);
}

HOST_REGISTER(Skybox, Component) { t.field("material", &Skybox::material, "the camera's own sky"); }
HOST_REGISTER(FlareLayer, Component) {}

Vec3 Light::direction() const { return transform().forward(); }

// ---------------------------------------------------------------- ParticleSystem

namespace {
// The system itself, then (with children) those on its active descendants.
template <class Self, class Fn>
void each_system(Self& self, bool with_children, Fn&& fn) {
  fn(self);
  if (!with_children) return;
  // The search may return the starting system too; it has already had its turn, so it is skipped.
  for (ParticleSystem* p : self.object().template get_all_in_children<ParticleSystem>(false))
    if (p != &self) fn(*p);
}
}  // namespace

int ParticleSystem::cap() const { return std::clamp(max_particles, 0, kParticleCap); }

void ParticleSystem::emit(int n) {
  if (!(start_lifetime > 0)) return;
  // room goes negative when max_particles drops below the living count, and the loop then adds
  // none. With a cap of 1000 and 995 alive, a request for 10 adds 5.
  int room = cap() - particle_count();
  for (int i = 0; i < std::min(n, room); ++i) ages_.push_back(0.0f);
}

void ParticleSystem::play(bool with_children) {
  each_system(*this, with_children, [](ParticleSystem& p) {
    // A system already playing is left alone, so a repeated play() neither restarts the cycle nor
    // fires a second burst.
    if (p.playing_) return;
    p.playing_ = true;
    p.time_ = 0;
    p.pending_ = 0;
    p.emit(std::max(0, p.burst_count));
  });
}

void ParticleSystem::stop(bool with_children, bool clear) {
  each_system(*this, with_children, [clear](ParticleSystem& p) {
    p.playing_ = false;
    if (clear) p.ages_.clear();
  });
}

void ParticleSystem::clear(bool with_children) {
  each_system(*this, with_children, [](ParticleSystem& p) { p.ages_.clear(); });
}

bool ParticleSystem::is_alive(bool with_children) const {
  bool alive = false;
  each_system(*this, with_children, [&](const ParticleSystem& p) { alive |= p.playing_ || !p.ages_.empty(); });
  return alive;
}

void ParticleSystem::simulate(float dt) {
  if (!(dt > 0) || std::isinf(dt)) return;
  // Ageing comes before emission so that new particles end this step at age 0.
  for (float& a : ages_) a += dt;
  const float life = start_lifetime;
  ages_.erase(std::remove_if(ages_.begin(), ages_.end(), [life](float a) { return !(a < life); }), ages_.end());
  if (!playing_) return;
  const float cycle = duration > 0 && std::isfinite(duration) ? duration : 0.0f;
  const float rate = emission_rate > 0 && std::isfinite(emission_rate) ? emission_rate : 0.0f;
  float step = dt;
  // A one-shot system emits only for the rest of its cycle: with duration 5, time_ 4.5, dt 1 and
  // rate 10, step is 0.5 and 5 particles are owed.
  if (!looping) step = std::max(0.0f, std::min(dt, cycle - time_));
  pending_ += rate * step;
  if (pending_ >= 1) {
    // The fraction stays owed: 2.5 emits 2 and keeps 0.5. Clamping before the cast keeps the value
    // within int range.
    int n = static_cast<int>(std::min(pending_, static_cast<float>(kParticleCap)));
    pending_ -= static_cast<float>(n);
    emit(n);
  }
  if (looping) {
    time_ = cycle > 0 ? std::fmod(time_ + dt, cycle) : 0.0f;
  } else {
    time_ += step;
    if (time_ >= cycle - 1e-5f) playing_ = false;  // the cycle is over; living particles fade on
  }
}

void ParticleSystem::on_enable() {
  if (play_on_start) play(false);
}

}  // namespace host
