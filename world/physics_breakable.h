#pragma once
// A loose physics object that takes damage and, at zero health or after a
// hard impact, breaks into one of two debris templates. The break happens in
// the prop's own frame, once; the frame after, the prop is destroyed.
#include <memory>
#include <vector>

#include "game_flow/game_object_base_class.h"
#include "host/audio/audio.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/data/template.h"
#include "world/damage.h"

namespace game {

class physics_breakable : public GameObjectBaseClass {
  HOST_TYPE(physics_breakable)
 public:
  host::Ref<host::SpatialAudioSource> soundclank;  // own, at scene start
  std::shared_ptr<host::Template> GibPrefab1, GibPrefab2;
  std::vector<host::Ref<host::SpatialAudioSource>> breaksounds;  // at least one
  bool alive = false;  // true from scene start until the break
  int prop_health = 5;
  int prop_currenthealth = 0;
  float dist = 0;               // world distance moved during the last frame
  bool shouldplaysound = true;  // dist was at least 0.05 at the last frame
  host::Vec3 prevpos;

  void on_start() override;
  void on_frame() override;
  void on_collision_enter(const host::Collision& c) override;

  void TakeDamage(int amount) { subtract_damage(prop_currenthealth, amount); }
  void BreakProp();
};

}  // namespace game
