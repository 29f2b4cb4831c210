#pragma once
// A breakable prop that, broken with `explodable` set, explodes: it finds the
// side walls of its room, throws and hurts the NPCs in the room (an NPC
// farther than a wall is sheltered), hurts the player by distance and, with
// `damageotherphysicsobjects`, every other body in range.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game_flow/game_object_base_class.h"
#include "host/audio/audio.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/data/template.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"
#include "host/render/effects.h"
#include "world/damage.h"

namespace game {

class player_health;
class enemy_npc;

class physics_exploding_breakable : public GameObjectBaseClass {
  HOST_TYPE(physics_exploding_breakable)
 public:
  host::Ref<host::SpatialAudioSource> soundclank;  // own, at scene start
  std::shared_ptr<host::Template> GibPrefab1;
  std::vector<host::Ref<host::SpatialAudioSource>> breaksounds;  // at least one
  float explosion_force = 200;
  float explosion_radius = 50;  // of the wall search and the blast
  float explosion_lift = 2;
  int explosion_damage = 400;   // at distance 2
  host::ForceMode forceMode = host::ForceMode::Force;
  host::Ref<host::ParticleSystem> explosionParticle;  // follows the prop
  float explosionradius = 0;    // explosion_radius from scene start
  int damagedealtbyexplosion = 0;  // explosion_damage from scene start
  bool alive = true;
  int prop_health = 5;
  bool explodable = false;
  bool damageotherphysicsobjects = false;
  std::vector<std::string> tagstoexclude;  // spared by the general blast
  int prop_currenthealth = 0;
  float dist = 0;
  bool shouldplaysound = true;
  host::Ref<player_health> playerhealthscript;
  host::Ref<host::SpatialAudioSource> explodesound;
  host::Ref<enemy_npc> npcscript;  // the NPC being processed
  float distance = 0;
  float walldistance = 0;
  bool rbinsideroom = true;  // the NPC being processed is in the blast's room
  float dividebyfactor = 0;
  host::Vec3 prevpos;

  // The last explosion's nearest left, right, front and back walls.
  std::array<host::Ref<host::Collider>, 4> walls;

  void on_start() override;
  void on_frame() override;
  void on_collision_enter(const host::Collision& c) override;

  void TakeDamage(int amount) { subtract_damage(prop_currenthealth, amount); }
  void BreakProp();
  void Explode();
  std::vector<host::Collider*> getStaticColliderArrayByName(const std::string& namesubstr,
                                                            const std::vector<host::Collider*>& colliderarry) const;

 private:
  void find_walls();
  bool sheltered(float npc_distance);
  void blast(host::Rigidbody& body);
};

}  // namespace game
