/*
 * Runs a breakable prop on the same shared breakable functions as the plain one and adds an
 * explosion. BreakProp plays a sound, spawns debris and, when explodable is set, calls Explode,
 * which looks up the walls and then works through the bodies in range one by one. The members
 * npcscript, distance, walldistance and rbinsideroom are working values for the body in hand.
 * distance must be set before blast() runs, because blast() takes the damage from it.
 */
#include "world/physics_exploding_breakable.h"

#include <algorithm>

#include "characters/enemy_npc.h"
#include "game_flow/player_health.h"
#include "host/nav/nav_agent.h"
#include "host/physics/physics.h"
#include "host/reflect/registry.h"
#include "host/scene/scene_object.h"
#include "host/scene/world.h"
#include "world/blast.h"
#include "world/breakable_rules.h"

namespace game {

namespace {
// The match is exact, case included; a root with another tag is never tested against the walls.
bool is_npc_tag(const std::string& tag) { return tag == "npc_enemy" || tag == "npc_scientist"; }

// Same order as the walls array, since find_walls uses one index for both.
const char* const kWallLogNames[] = {"leftwall: ", "rightwall: ", "frontwall: ", "backwall: "};
}  // namespace

void physics_exploding_breakable::on_start() {
  breakable_start(*this);
  // blast() works with these copies, while the searches for walls and bodies go on reading
  // explosion_radius. A change to explosion_radius after scene start therefore alters who is
  // found, not the radius given to the force.
  explosionradius = explosion_radius;
  damagedealtbyexplosion = explosion_damage;
  // The cast to unsigned lets one comparison catch both ends: -1 turns into a huge number and
  // fails just as a value above VelocityChange does.
  if (static_cast<unsigned>(forceMode) > static_cast<unsigned>(host::ForceMode::VelocityChange)) {
    log().error("forceMode " + std::to_string(static_cast<int>(forceMode)) + " is not a force mode; using a force",
                name());
    forceMode = host::ForceMode::Force;
  }
}

void physics_exploding_breakable::on_frame() {
  if (!GAMEOBJECTACTIVEANDON) return;
  breakable_frame(*this);
  // The effect has its own transform, so it is moved along by hand. Explode plays it without
  // placing it, so it bursts where the last active frame left it.
  if (explosionParticle) {
    explosionParticle->transform().set_position(transform().position());
    explosionParticle->transform().set_rotation(transform().rotation());
  }
}

// Unlike the plain breakable, whatever the room flag.
void physics_exploding_breakable::on_collision_enter(const host::Collision&) { breakable_contact(*this); }

// Both branches end with alive false, because Explode clears it as well.
void physics_exploding_breakable::BreakProp() {
  play_break_sound(random(), breaksounds);
  if (GibPrefab1) GibPrefab1->instantiate(world(), transform().position(), transform().rotation()).set_active(true);
  if (explodable)
    Explode();
  else
    alive = false;
}

std::vector<host::Collider*> physics_exploding_breakable::getStaticColliderArrayByName(
    const std::string& namesubstr, const std::vector<host::Collider*>& colliderarry) const {
  // Uses only its arguments; the explosion gets its walls from nearest_side_walls instead.
  return colliders_named(namesubstr, colliderarry);
}

void physics_exploding_breakable::find_walls() {
  const auto nearest = nearest_side_walls(world().service<host::Physics>(), transform().position(), explosion_radius);
  for (size_t side = 0; side < walls.size(); ++side) {
    // Also resets a side with no wall to null, so no wall from an earlier explosion lingers.
    walls[side].reset(nearest[side]);
    if (nearest[side]) log().info(kWallLogNames[side] + nearest[side]->object().name, name());
  }
}

// Farther from the blast than one of its room's walls.
bool physics_exploding_breakable::sheltered(float npc_distance) {
  // Starts afresh for each NPC, so the verdict on the one before does not carry over. With walls
  // at 10 and 30, an NPC at 12 is sheltered because 10 is less than 12, and one at 8 is not. An
  // equal distance counts as inside, and with no walls found nobody is sheltered.
  rbinsideroom = true;
  for (const auto& wall : walls) {
    if (!wall) continue;
    walldistance = host::distance(transform().position(), wall_position(*wall));
    if (walldistance < npc_distance) rbinsideroom = false;
  }
  return !rbinsideroom;
}

void physics_exploding_breakable::Explode() {
  if (explosionParticle) explosionParticle->play();
  // Cleared before any damage goes out, so whatever reads alive while handling that damage already
  // finds the prop broken.
  alive = false;
  if (explodesound) explodesound->play();
  rbinsideroom = true;
  // Must come before the loop, since sheltered() reads the walls found here.
  find_walls();
  const host::Vec3 at = transform().position();
  for (const BlastBody& b : bodies_in_blast(world().service<host::Physics>(), at, explosion_radius, &object())) {
    // Held as a Ref, not a plain pointer, so that the loop can tell after the messages whether the
    // body still exists.
    const host::Ref<host::Rigidbody> body(b.body);
    host::SceneObject& root = *b.root;
    const bool npc = is_npc_tag(root.tag);
    // Reset for every body, to null when the root is no NPC or has no enemy_npc. The null tests
    // below rely on this.
    npcscript.reset(npc ? root.get<enemy_npc>() : nullptr);
    distance = host::distance(at, root.transform().position());
    if (npc && !sheltered(distance)) {
      if (npcscript) {
        // The mark is set and the agent switched off before blast() sends the damage, so the NPC's
        // handler finds both already done.
        npcscript->diedfromexplosiveforce = true;
        if (npcscript->navagent) npcscript->navagent->set_enabled(false);
      }
      blast(*body);
    }
    // The player's damage goes straight to playerhealthscript and is not subject to the wall test.
    if (root.tag == "Player" && playerhealthscript)
      playerhealthscript->TakeDamage(blast_damage(damagedealtbyexplosion, distance));
    // The message above may have destroyed what it reached.
    if (!body || !damageotherphysicsobjects) continue;
    // The excluded tags count only from here on; they do not hold back the NPC and player steps
    // above.
    if (std::find(tagstoexclude.begin(), tagstoexclude.end(), root.tag) != tagstoexclude.end()) continue;
    if (npc && npcscript) {
      npcscript->diedfromexplosiveforce = true;
      if (npcscript->navagent) npcscript->navagent->set_enabled(false);
      // Added with OR so that constraints already on the body are kept.
      body->constraints |= host::FreezeRotation;
    }
    blast(*body);
  }
}

// Thrown and sent the damage at its distance.
void physics_exploding_breakable::blast(host::Rigidbody& body) {
  body.add_explosion_force(explosion_force, transform().position(), explosionradius, explosion_lift, forceMode);
  // The message goes to the body's own object, though distance was measured to its root. By the
  // registered formula, 2 x damage / distance, the default 400 gives 100 at distance 8.
  world().send(body.object(), "TakeDamage", blast_damage(damagedealtbyexplosion, distance));
  body.is_kinematic = false;
}

HOST_REGISTER(physics_exploding_breakable, GameObjectBaseClass) {
  using P = physics_exploding_breakable;
  t.field("soundclank", &P::soundclank, "impact sound (the object's own)");
  t.field("GibPrefab1", &P::GibPrefab1, "debris spawned when broken");
  t.field("breaksounds", &P::breaksounds, "break sounds, one played at random");
  t.field("explosion_force", &P::explosion_force, "force of the blast");
  t.field("explosion_radius", &P::explosion_radius, "radius of the wall search and of the blast");
  t.field("explosion_lift", &P::explosion_lift, "upward modifier of the blast");
  t.field("explosion_damage", &P::explosion_damage, "damage at distance 2 (2 x this / distance)");
  t.field("forceMode", &P::forceMode, "how the blast force is applied: 0 force, 1 acceleration, 2 impulse, 3 velocity change");
  t.field("explosionParticle", &P::explosionParticle, "the blast effect; follows the prop");
  t.field("explosionradius", &P::explosionradius, "radius given to the blast force");
  t.field("damagedealtbyexplosion", &P::damagedealtbyexplosion, "damage base");
  t.field("alive", &P::alive, "not yet broken");
  t.field("prop_health", &P::prop_health, "starting health");
  t.field("explodable", &P::explodable, "breaking makes it explode");
  t.field("damageotherphysicsobjects", &P::damageotherphysicsobjects, "the blast also damages and throws every other body");
  t.field("tagstoexclude", &P::tagstoexclude, "tags spared by the general blast");
  t.field("prop_currenthealth", &P::prop_currenthealth, "health");
  t.field("dist", &P::dist, "world distance moved during the last frame");
  t.field("shouldplaysound", &P::shouldplaysound, "moved at least 0.05 during the last frame");
  t.field("playerhealthscript", &P::playerhealthscript, "the player's health");
  t.field("explodesound", &P::explodesound, "the blast sound");
  t.field("npcscript", &P::npcscript, "NPC being processed");
  t.field("distance", &P::distance, "distance of the body being processed");
  t.field("walldistance", &P::walldistance, "distance of the wall being compared");
  t.field("rbinsideroom", &P::rbinsideroom, "the NPC being processed is in the blast's room");
  t.field("dividebyfactor", &P::dividebyfactor, "read by nothing");
  t.field("prevpos", &P::prevpos, "world position at the last frame");
  t.op("TakeDamage", &P::TakeDamage);
  t.op("BreakProp", &P::BreakProp);
  t.op("Explode", &P::Explode);
}

}  // namespace game
