#pragma once
// A hanging lamp model: breaks when its health is used up (light off, the
// off material, falling when gravityonbreak is set), hurts the player once
// when it lands on them, and loses its contact box once it lies still. The
// scene exit saves it; the next scene's lamp of the same name takes the
// saved state back at its start.
#include <memory>

#include "game_flow/game_object_base_class.h"
#include "game_flow/settings.h"
#include "host/audio/audio.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"
#include "host/render/effects.h"
#include "host/render/material.h"
#include "world/damage.h"

namespace game {

class PhysicsLightModel : public GameObjectBaseClass {
  HOST_TYPE(PhysicsLightModel)
 public:
  host::Ref<Settings> GameSettings;  // unset: no restore
  int default_health = 2;
  int health = 0;  // default_health (or the restored health) from scene start
  host::Ref<host::Light> lightsource;
  host::Ref<host::Rigidbody> Rigidbody;
  host::Ref<host::BoxCollider> boxcollider;   // switched off once the broken lamp lies still
  host::Ref<host::MeshCollider> meshcollider;  // looked up; nothing reads it
  bool alive = true;
  host::Ref<host::SpatialAudioSource> break1, break2, break3;
  bool gravityonbreak = false;
  int damage = 10;  // dealt to the player on contact
  bool canhurtplayer = true;
  bool collidedwithplayer = false;
  host::Vec3 prevpos;
  std::shared_ptr<host::Material> OffMaterial;
  bool shoulddisableboxcollider = false;

  void on_start() override;
  void on_frame() override;
  void on_collision_enter(const host::Collision& c) override;

  void TakeDamage(int amount) { subtract_damage(health, amount); }
  void BreakLight();
  bool isAlive() const { return alive; }
  int currentHealth() const { return health; }
  void ApplyForce(float /*velocity*/, host::Vec3 /*direction*/) {}

 private:
  void find_parts();
  bool restore();
  void show_off();

  // The broken lamp has moved since it broke: a falling lamp that has not yet
  // gathered speed is not lying still.
  bool moved_since_break_ = false;
};

}  // namespace game
