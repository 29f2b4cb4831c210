/*
 * Runs a breakable prop by handing it to the shared breakable_start, breakable_frame and
 * breakable_contact functions at scene start, in each frame and on contact. TakeDamage only
 * changes prop_currenthealth. BreakProp plays a sound, spawns debris and clears alive, but does
 * not itself destroy the prop.
 */
#include "world/physics_breakable.h"

#include "host/physics/collider.h"
#include "host/reflect/registry.h"
#include "host/scene/scene_object.h"
#include "host/scene/world.h"
#include "world/breakable_rules.h"

namespace game {

void physics_breakable::on_start() { breakable_start(*this); }

void physics_breakable::on_frame() {
  if (GAMEOBJECTACTIVEANDON) breakable_frame(*this);
}

void physics_breakable::on_collision_enter(const host::Collision&) {
  // With the flag off, contacts are ignored just as frames are.
  if (GAMEOBJECTACTIVEANDON) breakable_contact(*this);
}

void physics_breakable::BreakProp() {
  play_break_sound(random(), breaksounds);
  // The upper bound is left out, so the draw is 0 or 1 and each template has an even chance. If
  // the drawn one is unset, no debris appears; the other is not tried instead.
  const auto& gib = random().range(0, 2) == 0 ? GibPrefab1 : GibPrefab2;
  if (gib) gib->instantiate(world(), transform().position(), transform().rotation()).set_active(true);
  alive = false;
}

HOST_REGISTER(physics_breakable, GameObjectBaseClass) {
  t.field("soundclank", &physics_breakable::soundclank, "impact sound (the object's own)");
  t.field("GibPrefab1", &physics_breakable::GibPrefab1, "debris template");
  t.field("GibPrefab2", &physics_breakable::GibPrefab2, "the other debris template");
  t.field("breaksounds", &physics_breakable::breaksounds, "break sounds, one played at random");
  t.field("alive", &physics_breakable::alive, "not yet broken");
  t.field("prop_health", &physics_breakable::prop_health, "starting health");
  t.field("prop_currenthealth", &physics_breakable::prop_currenthealth, "health");
  t.field("dist", &physics_breakable::dist, "world distance moved during the last frame");
  t.field("shouldplaysound", &physics_breakable::shouldplaysound, "moved at least 0.05 during the last frame");
  t.field("prevpos", &physics_breakable::prevpos, "world position at the last frame");
  t.op("TakeDamage", &physics_breakable::TakeDamage);
  t.op("BreakProp", &physics_breakable::BreakProp);
}

}  // namespace game
