/*
 * Puts out a lamp when its health is used up: TakeDamage lowers health, and on_frame sees it at
 * zero or below and calls BreakLight. play_one_of also serves PhysicsLightModel.
 */
#include "world/physics_light.h"

#include "host/reflect/registry.h"
#include "host/scene/scene_object.h"

namespace game {

void play_one_of(host::Random& random, const host::Ref<host::SpatialAudioSource>& a,
                 const host::Ref<host::SpatialAudioSource>& b, const host::Ref<host::SpatialAudioSource>& c) {
  const host::Ref<host::SpatialAudioSource>* sounds[] = {&a, &b, &c};
  // The draw is 0, 1 or 2. An unset pick is not drawn again, so with only break1 set two breaks in
  // three are silent.
  if (const auto& s = *sounds[random.range(0, 3)]) s->play();
}

void PhysicsLight::on_start() {
  lightsource.reset(get_in_children<host::Light>());
  if (!lightsource) log().error("PhysicsLight has no light in its object or children", name());
  // Overwrites whatever health held before scene start.
  health = default_health;
}

void PhysicsLight::on_frame() {
  if (alive && health <= 0) BreakLight();
}

// Does not test alive or health itself; on_frame's alive test is what keeps the break from
// repeating.
void PhysicsLight::BreakLight() {
  play_one_of(random(), break1, break2, break3);
  if (lightsource) lightsource->set_enabled(false);
  alive = false;
}

HOST_REGISTER(PhysicsLight, host::Component) {
  t.field("default_health", &PhysicsLight::default_health, "starting health");
  t.field("health", &PhysicsLight::health);
  t.field("lightsource", &PhysicsLight::lightsource, "the lamp's light (found at scene start)");
  t.field("alive", &PhysicsLight::alive, "not yet broken");
  t.field("break1", &PhysicsLight::break1, "break sound");
  t.field("break2", &PhysicsLight::break2, "break sound");
  t.field("break3", &PhysicsLight::break3, "break sound");
  t.op("TakeDamage", &PhysicsLight::TakeDamage);
  t.op("BreakLight", &PhysicsLight::BreakLight);
}

}  // namespace game
