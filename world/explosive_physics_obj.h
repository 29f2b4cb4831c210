#pragma once
// A barrel or canister that explodes when its health is used up: it writes
// the blast damage into the guards, hurts the player and pushes every body
// in range. Its trigger sphere, once a scene switches it on, hurts the
// first player or NPC that touches it.
#include "game_flow/game_object_base_class.h"
#include "host/audio/audio.h"
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/render/effects.h"
#include "world/damage.h"

namespace game {

class player_health;
class enemy_npc;

class ExplosivePhysicsObj : public GameObjectBaseClass {
  HOST_TYPE(ExplosivePhysicsObj)
 public:
  int prop_health = 20;
  int explosion_damage = 400;
  bool explosive = true;  // read by nothing
  float explosion_force = 200;
  float explosion_radius = 50;
  float explosion_lift = 150;
  bool alive = true;
  host::Ref<host::ParticleSystem> explosionParticle;
  int prop_currenthealth = 0;
  float explosionradius = 0;
  int damagedealtbyexplosion = 0;
  host::Ref<host::SphereCollider> explosionspheretrigger;  // the contact sphere
  host::Ref<player_health> playerhealthscript;
  host::Ref<host::SpatialAudioSource> explodesound;
  host::Ref<enemy_npc> npcscript;  // the NPC being processed
  float distance = 0;
  float dividebyfactor = 0;  // read by nothing

  void on_start() override;
  void on_frame() override;
  void on_collision_enter(const host::Collision& c) override;
  void on_volume_enter(host::Collider& other) override;

  void TakeDamage(int amount) { subtract_damage(prop_currenthealth, amount); }
  void Explode();
};

}  // namespace game
