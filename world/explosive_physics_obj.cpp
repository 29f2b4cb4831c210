/*
 * Runs a barrel from damage to blast to removal. Blade hits and `TakeDamage` only lower the
 * health; `on_frame` notices that it is used up, calls `Explode`, and destroys the object on a
 * later pass because `alive` is then false. The contact sphere is a separate path that hurts one
 * toucher without exploding the barrel. Both paths take their damage from `blast_damage` and share
 * `hurt_npc` for guards.
 */
#include "world/explosive_physics_obj.h"

#include "characters/enemy_npc.h"
#include "game_flow/player_health.h"
#include "game_flow/serializable.h"
#include "host/core/strings.h"
#include "host/physics/physics.h"
#include "host/physics/rigidbody.h"
#include "host/reflect/registry.h"
#include "host/scene/scene_object.h"
#include "host/scene/world.h"
#include "world/blast.h"

namespace game {

namespace {
// With the default health of 20, four touches of the blade tip use the barrel up.
constexpr int kBladeTipDamage = 5;

// Health falls by the damage truncated; a guard that survives was not killed
// by the blast.
void hurt_npc(enemy_npc& npc, float damage) {
  // At base 400 and distance 3 the damage is 2 x 400 / 3 = 266.67, so 266 is taken. Very small
  // distances give huge values, which the saturating conversion keeps within int range.
  subtract_damage(npc.npc_currentHealth, host::saturating_int(damage));
  if (npc.npc_currentHealth > 0) npc.diedfromexplosiveforce = false;
}
}  // namespace

void ExplosivePhysicsObj::on_start() {
  // The working copies are overwritten from the settings here, so scene values for them are lost
  // and later changes to `explosion_damage` do not reach the blast.
  prop_currenthealth = prop_health;
  explosionradius = explosion_radius;
  damagedealtbyexplosion = explosion_damage;
}

void ExplosivePhysicsObj::on_frame() {
  // While the flag is off, damage still adds up, but the explosion and the removal wait until it
  // is on again.
  if (!GAMEOBJECTACTIVEANDON) return;
  if (!alive)
    world().destroy(object());
  else if (prop_currenthealth <= 0)
    Explode();
}

void ExplosivePhysicsObj::on_collision_enter(const host::Collision& c) {
  if (c.object().tag == "csk_tip") subtract_damage(prop_currenthealth, kBladeTipDamage);
}

void ExplosivePhysicsObj::on_volume_enter(host::Collider& other) {
  // Once the sphere is off, neither it nor the barrel's own box hurts anyone.
  if (explosionspheretrigger && !explosionspheretrigger->enabled()) return;
  const std::string& tag = other.object().tag;
  const bool player = tag == "Player";
  if (!player && !host::contains(tag, "npc")) return;
  // Measured to the touching collider itself, whereas `Explode` measures to the root object.
  const float d = host::distance(transform().position(), other.transform().position());
  const float damage = blast_damage(damagedealtbyexplosion, d);
  if (player) {
    if (playerhealthscript) playerhealthscript->TakeDamage(damage);
  } else {
    host::SceneObject& root = other.transform().root().object();
    log().info(other.object().name + " " + root.name, name());
    npcscript.reset(root.get<enemy_npc>());
    if (npcscript) hurt_npc(*npcscript, damage);
    log().info("npc" + root.name + " took " + float_text(damage) + "Damage", name());
  }
  // The first player or NPC contact uses the sphere up, even when no health script was found to
  // hurt.
  if (explosionspheretrigger) explosionspheretrigger->set_enabled(false);
}

void ExplosivePhysicsObj::Explode() {
  if (explosionParticle) explosionParticle->play();
  // Makes the next active `on_frame` destroy the barrel instead of exploding it again.
  alive = false;
  if (explodesound) explodesound->play();
  const host::Vec3 at = transform().position();
  for (const BlastBody& b : bodies_in_blast(world().service<host::Physics>(), at, explosion_radius, &object())) {
    host::SceneObject& root = *b.root;
    distance = host::distance(at, root.transform().position());
    const float damage = blast_damage(damagedealtbyexplosion, distance);
    if (root.tag == "npc_enemy") {
      // Rotation is freed before the push at the end of the loop, so the blast can also turn the
      // guard over.
      b.body->constraints &= ~host::FreezeRotation;
      npcscript.reset(root.get<enemy_npc>());
      if (npcscript) {
        // Must be raised before `hurt_npc`, which takes it back from survivors. A guard with 100
        // health at distance 10 loses 80 and ends with the flag off; at distance 8 it loses 100
        // and keeps it.
        npcscript->diedfromexplosiveforce = true;
        hurt_npc(*npcscript, damage);
      }
    } else if (root.tag == "Player" && playerhealthscript) {
      playerhealthscript->TakeDamage(damage);
    }
    // The push goes to each body found, whatever its tag and whether or not it took damage.
    b.body->add_explosion_force(explosion_force, at, explosionradius, explosion_lift);
  }
}

// `Explode` called as an operation tests neither health nor the active flag.
HOST_REGISTER(ExplosivePhysicsObj, GameObjectBaseClass) {
  using E = ExplosivePhysicsObj;
  t.field("prop_health", &E::prop_health, "starting health");
  t.field("explosion_damage", &E::explosion_damage, "damage at distance 2 (2 x this / distance)");
  t.field("explosive", &E::explosive, "read by nothing");
  t.field("explosion_force", &E::explosion_force, "force of the blast");
  t.field("explosion_radius", &E::explosion_radius, "radius of the blast");
  t.field("explosion_lift", &E::explosion_lift, "upward modifier of the blast");
  t.field("alive", &E::alive, "not yet exploded");
  t.field("explosionParticle", &E::explosionParticle, "the blast effect");
  t.field("prop_currenthealth", &E::prop_currenthealth, "health");
  t.field("explosionradius", &E::explosionradius, "radius given to the blast force");
  t.field("damagedealtbyexplosion", &E::damagedealtbyexplosion, "damage base");
  t.field("explosionspheretrigger", &E::explosionspheretrigger, "contact sphere: hurts the first player or NPC touching it, then goes off");
  t.field("playerhealthscript", &E::playerhealthscript, "the player's health");
  t.field("explodesound", &E::explodesound, "the blast sound");
  t.field("npcscript", &E::npcscript, "NPC being processed");
  t.field("distance", &E::distance, "distance of the body being processed");
  t.field("dividebyfactor", &E::dividebyfactor, "read by nothing");
  t.op("TakeDamage", &E::TakeDamage);
  t.op("Explode", &E::Explode);
}

}  // namespace game
