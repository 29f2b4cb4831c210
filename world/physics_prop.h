#pragma once
// A loose physics object that clanks when it hits something while moving.
#include "game_flow/game_object_base_class.h"
#include "host/audio/audio.h"
#include "host/core/math.h"
#include "host/core/object.h"

namespace game {

class PhysicsProp : public GameObjectBaseClass {
  HOST_TYPE(PhysicsProp)
 public:
  host::Ref<host::SpatialAudioSource> soundclank;  // own, looked up at scene start
  bool shouldplaysound = true;  // moved at least 0.05 during the last frame
  host::Vec3 prevpos;

  void on_start() override;
  void on_frame() override;
  void on_collision_enter(const host::Collision& c) override;
};

}  // namespace game
