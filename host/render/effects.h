#pragma once
// Lights, particle systems and skyboxes.
#include <memory>
#include <vector>

#include "host/render/material.h"
#include "host/scene/component.h"

namespace host {

enum class LightType { Directional, Point, Spot };

// A light; it shines along its transform's forward axis.
class Light : public Component {
  HOST_TYPE(Light)
 public:
  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;       // point and spot lights
  float spot_angle = 30.0f;  // degrees, spot lights
  int culling_mask = -1;     // layers it lights

  Vec3 direction() const;
};

// A particle emitter simulated by count and age only: it emits at a rate
// (and a burst when played), particles live a fixed time. Time advances with
// the world's frames while the component is enabled on an active object.
class ParticleSystem : public Component {
  HOST_TYPE(ParticleSystem)
 public:
  static constexpr int kParticleCap = 100000;

  float duration = 5.0f;        // seconds of emission per cycle
  bool looping = true;          // start a new cycle after each one
  float start_lifetime = 5.0f;  // seconds each particle lives
  float emission_rate = 10.0f;  // particles per second
  int burst_count = 0;          // particles emitted at once when played
  int max_particles = 1000;
  bool play_on_start = true;    // plays when enabled

  // With children, the particle systems of the active descendants as well.
  void play(bool with_children = true);
  // Stops emitting; with `clear` the living particles vanish too.
  void stop(bool with_children = true, bool clear = false);
  void clear(bool with_children = true);
  bool is_playing() const { return playing_; }
  // Emitting or still holding living particles (with children: any of them;
  // an inactive descendant's frozen particles do not count).
  bool is_alive(bool with_children = true) const;
  int particle_count() const { return static_cast<int>(ages_.size()); }
  float time() const { return time_; }  // seconds into the current cycle

  // Advances the simulation; the render world calls it once a frame.
  void simulate(float dt);

  void on_enable() override;

 private:
  void emit(int n);
  int cap() const;
  bool playing_ = false;
  float time_ = 0;
  float pending_ = 0;  // fractional particles owed to the rate
  std::vector<float> ages_;
};

// A camera's own sky, used in place of the scene's when it clears to the sky.
class Skybox : public Component {
  HOST_TYPE(Skybox)
 public:
  std::shared_ptr<Material> material;
};

// Draws the lens flares of the lights a camera on this object sees.
class FlareLayer : public Component {
  HOST_TYPE(FlareLayer)
};

}  // namespace host
