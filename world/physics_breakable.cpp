#include "world/physics_breakable.h"

#include "host/physics/collider.h"
#include "host/reflect/registry.h"
#include "host/scene/scene_object.h"
#include "host/scene/world.h"

namespace game {

namespace {
constexpr float kClankDistance = 0.05f;
constexpr float kShatterDistance = 0.8f;
}  // namespace

void physics_breakable::on_start() {
  prop_currenthealth = prop_health;
  soundclank.reset(get<host::SpatialAudioSource>());
  prevpos = transform().position();
  dist = 0;
  alive = true;
  if (breaksounds.empty()) log().error("physics_breakable has no break sound", name());
}

void physics_breakable::on_frame() {
  if (!GAMEOBJECTACTIVEANDON) return;
  if (alive) {
    shouldplaysound = dist >= kClankDistance;
    if (prop_currenthealth <= 0) BreakProp();
  } else {
    world().destroy(object());
  }
  const host::Vec3 p = transform().position();
  dist = host::distance(prevpos, p);
  prevpos = p;
}

void physics_breakable::on_collision_enter(const host::Collision&) {
  if (!GAMEOBJECTACTIVEANDON || !shouldplaysound) return;
  if (dist >= kShatterDistance)
    prop_currenthealth = 0;  // breaks in its next frame
  else if (soundclank && !soundclank->is_playing())
    soundclank->play();
}

void physics_breakable::BreakProp() {
  if (!breaksounds.empty()) {
    auto& s = breaksounds[static_cast<size_t>(random().range(0, static_cast<int>(breaksounds.size())))];
    if (s) s->play();
  }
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
