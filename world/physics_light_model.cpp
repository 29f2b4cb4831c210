/*
 * Takes a lamp from lit to broken to lying still. on_start either restores the state carried over
 * in the settings record or begins with default health. on_frame calls BreakLight once health is
 * used up and, for a broken lamp, compares positions between frames to decide when the contact box
 * can go. Both ways of starting must therefore set prevpos and look up the parts.
 */
#include "world/physics_light_model.h"

#include "game_flow/game_settings.h"
#include "host/reflect/registry.h"
#include "host/render/renderer.h"
#include "host/scene/scene_object.h"
#include "host/scene/world.h"
#include "world/physics_light.h"

namespace game {

namespace {
// Measured per frame, so the matching speed depends on the frame rate: 0.3 units per second at 60
// frames per second, 0.15 at 30.
constexpr float kStillDistance = 0.005f;
}  // namespace

void PhysicsLightModel::on_start() {
  // A successful restore has already found the parts and set health and prevpos; running on would
  // put the default health back over the restored one.
  if (restore()) return;
  find_parts();
  health = default_health;
  prevpos = transform().position();
}

// The box and the body must sit on the lamp's own object, while the mesh collider and the light
// may also sit on a child.
void PhysicsLightModel::find_parts() {
  boxcollider.reset(get<host::BoxCollider>());
  meshcollider.reset(get_in_children<host::MeshCollider>());
  lightsource.reset(get_in_children<host::Light>());
  Rigidbody.reset(get<host::Rigidbody>());
}

// Applies, in list order, every flagged entry with this lamp's name (the
// last one wins). The flags stay set: two lamps of one name both take them.
bool PhysicsLightModel::restore() {
  if (!GameSettings) return false;
  // The game:: prefix is needed because the member named GameSettings hides the type of that name
  // inside this class.
  game::GameSettings* rec = GameSettings->_settings.get();
  if (!rec || rec->restorephysicslighttransforms.empty()) return false;
  bool consistent = true;
  // One lamp's entry is spread over seven parallel lists, so an index is usable only if all of
  // them reach it. n is the limit for every read below.
  const size_t n = restore_group_length(&consistent, rec->restorephysicslighttransforms, rec->physlightnames,
                                        rec->physlightspos, rec->physlightsangles, rec->physlightsalive,
                                        rec->physlighthealth, rec->physlightactiveandon);
  if (!consistent)
    log().error("the carried-over lamp list is damaged (its arrays differ in length); only the first " +
                    std::to_string(n) + " entries are read",
                name());
  bool applied = false;
  for (size_t i = 0; i < n; ++i) {
    if (!restore_entry_matches(rec->restorephysicslighttransforms, rec->physlightnames, i, object().name)) continue;
    setActiveAndOnState(rec->physlightactiveandon[i]);
    // on_start skips its own lookup after a restore, and the code for a broken lamp below needs
    // the body and the light.
    find_parts();
    transform().set_position(rec->physlightspos[i]);
    transform().set_euler_angles(rec->physlightsangles[i]);
    alive = rec->physlightsalive[i];
    health = rec->physlighthealth[i];
    // Puts a lamp that broke earlier back in its broken state directly, not through BreakLight, so
    // no break sound plays at scene start.
    if (!alive) {
      if (gravityonbreak && Rigidbody) Rigidbody->set_use_gravity(true);
      if (lightsource) {
        lightsource->set_enabled(false);
        show_off();
      }
    }
    applied = true;
  }
  // The frame work measures stillness from here.
  if (applied) prevpos = transform().position();
  return applied;
}

void PhysicsLightModel::show_off() {
  // Looked up at the time of use, as find_parts keeps no renderer.
  if (auto* r = get_in_children<host::SkinnedMeshRenderer>())
    r->set_material(OffMaterial);
  else
    log().error("PhysicsLightModel has no skinned mesh renderer for its off material", name());
}

void PhysicsLightModel::on_frame() {
  if (!GAMEOBJECTACTIVEANDON) return;
  if (!alive) {
    const host::Vec3 p = transform().position();
    const bool still = host::distance(prevpos, p) < kStillDistance;
    if (!still) moved_since_break_ = true;
    const bool falls = gravityonbreak && Rigidbody && !Rigidbody->is_kinematic;
    // A lamp that hung still and has just begun to fall may move less than 0.005 in its first
    // frame; it counts as still, but moved_since_break_ is false and falls is true, so the box
    // stays on. Once it has moved 0.02 in one frame and later only 0.001, it has landed and the
    // flag is set. A lamp that cannot fall needs no earlier movement.
    shoulddisableboxcollider = still && (moved_since_break_ || !falls);
    prevpos = p;
  } else if (health <= 0) {
    // The stillness check starts in the frame after this one, as alive was still true at the test
    // above.
    BreakLight();
  }
  // Later frames may set the flag again, but enabled() is then false and nothing more happens.
  if (shoulddisableboxcollider && boxcollider && boxcollider->enabled()) {
    boxcollider->set_enabled(false);
    shoulddisableboxcollider = false;
  }
}

void PhysicsLightModel::BreakLight() {
  play_one_of(random(), break1, break2, break3);
  // Without gravityonbreak the body's gravity setting is left as it was.
  if (gravityonbreak && Rigidbody) Rigidbody->set_use_gravity(true);
  if (lightsource) lightsource->set_enabled(false);
  alive = false;
  show_off();
}

// Works whatever the room flag says.
void PhysicsLightModel::on_collision_enter(const host::Collision& c) {
  // The box also acts as the switch for contacts: once it is off, the lamp can no longer hurt the
  // player.
  if (!boxcollider || !boxcollider->enabled()) return;
  if (canhurtplayer) {
    if (c.object().tag == "Player") {
      collidedwithplayer = true;
      world().send(c.object(), "TakeDamage", damage);
      // Only the first hit counts. After it collidedwithplayer is no longer updated and stays
      // true.
      canhurtplayer = false;
    } else {
      collidedwithplayer = false;
    }
  }
  if (shoulddisableboxcollider) boxcollider->set_enabled(false);
}

HOST_REGISTER(PhysicsLightModel, GameObjectBaseClass) {
  t.field("GameSettings", &PhysicsLightModel::GameSettings, "settings component whose lamp list is restored at start");
  t.field("default_health", &PhysicsLightModel::default_health, "starting health");
  t.field("health", &PhysicsLightModel::health);
  t.field("lightsource", &PhysicsLightModel::lightsource, "the lamp's light (found at scene start)");
  t.field("Rigidbody", &PhysicsLightModel::Rigidbody, "the model's body (its own)");
  t.field("boxcollider", &PhysicsLightModel::boxcollider, "contact box (its own)");
  t.field("meshcollider", &PhysicsLightModel::meshcollider, "first mesh collider in the object or its children");
  t.field("alive", &PhysicsLightModel::alive, "not yet broken");
  t.field("break1", &PhysicsLightModel::break1, "break sound");
  t.field("break2", &PhysicsLightModel::break2, "break sound");
  t.field("break3", &PhysicsLightModel::break3, "break sound");
  t.field("gravityonbreak", &PhysicsLightModel::gravityonbreak, "fall when broken");
  t.field("damage", &PhysicsLightModel::damage, "damage dealt to the player on contact");
  t.field("canhurtplayer", &PhysicsLightModel::canhurtplayer, "has not yet hurt the player");
  t.field("collidedwithplayer", &PhysicsLightModel::collidedwithplayer, "last qualifying contact was the player");
  t.field("prevpos", &PhysicsLightModel::prevpos, "world position at the last frame");
  t.field("OffMaterial", &PhysicsLightModel::OffMaterial, "unlit look of a broken lamp");
  t.field("shoulddisableboxcollider", &PhysicsLightModel::shoulddisableboxcollider, "the broken lamp lies still");
  t.op("TakeDamage", &PhysicsLightModel::TakeDamage);
  t.op("BreakLight", &PhysicsLightModel::BreakLight);
}

}  // namespace game
