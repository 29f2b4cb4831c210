/*
 * Reduces the live world to one FrameSample of plain values, which the trace and the map can use
 * without touching game objects. The sampler picks the player, collects the active player and the
 * NPCs as actors, then tests those actors against the trigger volumes. Movement and trigger entry
 * are differences from the previous call, whose positions and occupied pairs the sampler keeps, so
 * sample() should run once per frame and in order. The player and ammunition lookups also serve
 * the run report, so both follow the same player.
 */
#include "apps/game/run_sample.h"

#include <cmath>

#include "characters/enemy_npc.h"
#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "host/physics/collider.h"
#include "host/vr/head.h"
#include "host/vr/pointer.h"
#include "weapons/hitscan_gun.h"
#include "weapons/weapon_manager.h"

namespace apps {

namespace {

constexpr float kDegrees = 57.2957795f;

// Zero along +z and growing towards +x: forward (1, 0, 0) gives 90, and (-1, 0, 0) gives -90.
float yaw_of(host::Vec3 forward) { return std::atan2(forward.x, forward.z) * kDegrees; }
// Looking up is negative: forward (0, 1, 1) has a flat length of 1, so the result is -45. Using
// the flat length keeps the pitch independent of the yaw.
float pitch_of(host::Vec3 forward) {
  const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  return -std::atan2(forward.y, flat) * kDegrees;
}

// Moving: went more than a millimetre since the frame before.
std::string npc_state(const game::enemy_npc& n, bool moving) {
  if (n.isDead || n.npc_currentHealth < 1) return "dead";
  if (n.CanSee) return moving ? "chasing" : "watching";
  return moving ? "moving" : "idle";
}

// The bounds of an actor's own colliders; its position when it has none.
host::Bounds actor_bounds(host::SceneObject& o) {
  bool any = false;
  host::Bounds b(o.transform().position(), {});
  for (host::Collider* c : o.get_all<host::Collider>()) {
    if (!c->enabled() || c->is_trigger) continue;
    // The first collider replaces the starting point instead of growing from it; otherwise the box
    // would stretch to the object's origin even when its colliders lie away from it.
    if (!any) b = c->bounds();
    else b.encapsulate(c->bounds());
    any = true;
  }
  return b;
}

}  // namespace

game::player_health* find_player(host::World& world) {
  game::player_health* player = nullptr;
  for (game::player_health* p : world.find_components<game::player_health>(true)) {
    if (!p->started()) continue;
    // An inactive player is held only until an active one turns up; after that the first active
    // one stays.
    if (!player || (!player->object().active_in_hierarchy() && p->object().active_in_hierarchy())) player = p;
  }
  return player;
}

std::optional<std::pair<int, int>> player_ammunition(game::player_health& player) {
  auto* rig = player.object().get<game::PlayerMovement>();
  if (!rig) return std::nullopt;
  const game::weapon_manager* views = rig->weaponmanager.get();
  // The rig's own reference comes first. The player's is the fallback, and the cast leaves null
  // when it refers to something other than a weapon_manager.
  if (!views) views = dynamic_cast<const game::weapon_manager*>(player.weaponmanager.get());
  if (!views) return std::nullopt;
  if (const game::HitScanGun* gun = views->gun(rig->active_weapon))
    return std::pair{gun->GetClipAmmoAmount(), gun->GetAmmoTotalAmount()};
  return std::nullopt;
}

FrameSample FrameSampler::sample(host::World& world, int frame) {
  FrameSample s;
  s.frame = frame;
  s.time = world.time().time;
  if (const host::Scene* scene = world.active_scene()) {
    s.scene = scene->name;
    s.scene_handle = scene->handle();
  }

  std::vector<host::SceneObject*> actors;
  if (game::player_health* p = find_player(world)) {
    PlayerSample ps;
    ps.position = p->transform().position();
    host::Vec3 forward = p->transform().forward();
    if (host::SceneObject* camera = world.service<host::VrRuntime>().main_camera())
      forward = camera->transform().forward();
    ps.yaw = yaw_of(forward);
    ps.pitch = pitch_of(forward);
    ps.health = p->currentHealth;
    ps.armour = p->currentArmor;
    ps.dead = p->isDead;
    ps.ammunition = player_ammunition(*p);
    s.player = ps;
    // An inactive player is still sampled, but cannot enter a trigger volume.
    if (p->object().active_in_hierarchy()) actors.push_back(&p->object());
  }

  const host::PointerInputModule& pointer = world.service<host::PointerInputModule>();
  if (const host::PointerHit& hit = pointer.hit()) {
    s.gaze = hit.object->name;
    s.gaze_point = hit.point;
  }

  std::map<int, host::Vec3> npc_positions;
  for (game::enemy_npc* n : world.find_components<game::enemy_npc>()) {
    if (!n->started()) continue;
    NpcSample ns;
    ns.id = n->instance_id();
    ns.name = n->object().name;
    ns.position = n->transform().position();
    ns.yaw = yaw_of(n->transform().forward());
    ns.health = n->npc_currentHealth;
    auto last = last_npc_position_.find(ns.id);
    // Compared with the previous frame only, so slow drift does not add up: 0.0005 a frame stays
    // "idle", 0.02 is "moving". An NPC with no earlier position counts as still.
    const bool moving = last != last_npc_position_.end() && host::distance(last->second, ns.position) > 1e-3f;
    ns.state = npc_state(*n, moving);
    npc_positions[ns.id] = ns.position;
    s.npcs.push_back(std::move(ns));
    actors.push_back(&n->object());
  }

  std::set<std::pair<int, int>> inside;
  for (host::Collider* volume : world.find_components<host::Collider>()) {
    if (!volume->enabled() || !volume->is_trigger) continue;
    const host::Bounds vb = volume->bounds();
    for (host::SceneObject* actor : actors) {
      // This compares bounding boxes, not exact shapes, so an entry can be reported before the
      // shapes themselves touch.
      if (!vb.intersects(actor_bounds(*actor))) continue;
      std::pair key{volume->instance_id(), actor->instance_id()};
      inside.insert(key);
      // Checked against the previous frame's pairs. An actor inside on frames 5 and 6, out on 7
      // and back on 8 is reported on 5 and 8. On the first sample, actors already inside count as
      // entering.
      if (!inside_.count(key)) s.triggers.push_back({volume->object().name, actor->name});
    }
  }
  // Replaced only after the loops have read the old values. Swapping whole containers also drops
  // volumes and NPCs that are gone.
  inside_ = std::move(inside);
  last_npc_position_ = std::move(npc_positions);
  return s;
}

}  // namespace apps
