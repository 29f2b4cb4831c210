/*
 * Gives a prop an impact sound that plays only if it was moving: on_frame compares positions and
 * leaves the answer in shouldplaysound for on_collision_enter.
 */
#include "world/physics_prop.h"

#include "host/physics/collider.h"
#include "host/reflect/registry.h"
#include "host/scene/scene_object.h"

namespace game {

void PhysicsProp::on_start() {
  soundclank.reset(get<host::SpatialAudioSource>());
  prevpos = transform().position();
}

void PhysicsProp::on_frame() {
  // While the flag is off, shouldplaysound keeps its last value, and contacts still go by it.
  if (!GAMEOBJECTACTIVEANDON) return;
  const host::Vec3 p = transform().position();
  // Measured per frame: at 60 frames per second, 0.05 means 3 units per second.
  shouldplaysound = host::distance(prevpos, p) >= 0.05f;
  prevpos = p;
}

// Clanks whatever the room flag says.
void PhysicsProp::on_collision_enter(const host::Collision&) {
  if (shouldplaysound && soundclank) soundclank->play();
}

HOST_REGISTER(PhysicsProp, GameObjectBaseClass) {
  t.field("soundclank", &PhysicsProp::soundclank, "impact sound (the object's own)");
  t.field("shouldplaysound", &PhysicsProp::shouldplaysound, "moved enough in the last frame to clank");
  t.field("prevpos", &PhysicsProp::prevpos, "world position at the last frame");
}

}  // namespace game
