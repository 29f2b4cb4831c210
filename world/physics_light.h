#pragma once
// A lamp whose light goes out, once, when its health is used up.
#include "host/audio/audio.h"
#include "host/core/object.h"
#include "host/render/effects.h"
#include "host/scene/component.h"
#include "world/damage.h"

namespace game {

class PhysicsLight : public host::Component {
  HOST_TYPE(PhysicsLight)
 public:
  int default_health = 8;
  int health = 0;                       // default_health from scene start
  host::Ref<host::Light> lightsource;   // first light in the object or its children
  bool alive = true;
  host::Ref<host::SpatialAudioSource> break1, break2, break3;

  void on_start() override;
  void on_frame() override;

  void TakeDamage(int amount) { subtract_damage(health, amount); }
  void BreakLight();
};

// One of three break sounds, each with equal chance; unset ones stay silent.
void play_one_of(host::Random& random, const host::Ref<host::SpatialAudioSource>& a,
                 const host::Ref<host::SpatialAudioSource>& b, const host::Ref<host::SpatialAudioSource>& c);

}  // namespace game
