/*
 * Runs the shotgun's blasts and reloads together with the animator. FireShotgun, called directly
 * or by on_step while the trigger is held in automatic mode, casts the rays at once, but the shell
 * leaves the clip later, in ShotgunFire. ShotgunPump then lets the next blast through. On an empty
 * clip FireShotgun starts a reload instead; ShotgunReload moves one shell per call, and
 * ReloadShotgunEnd or setIdle ends it.
 */
#include "weapons/v_shotgun.h"

#include <algorithm>

#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "host/scene/world.h"
#include "weapons/gun_registration.h"
#include "weapons/npc_tags.h"
#include "weapons/weapon_manager.h"

namespace game {

namespace {
// Values not set here stay as the rifle has them. The constructor and the registration both build
// their spec here, which keeps the two in step.
GunSpec shotgun_spec(GunSpec s) {
  s.slot = 5;
  s.glyph = "s";
  s.muzzlevelocity = 1200;
  s.muzzlevelocity_in_scene = true;
  s.rules = GunRules::Shotgun;
  s.owned = &PlayerMovement::hasSHOTGUN;
  return s;
}

// Lengthens a list but never shortens or clears it, so requests not yet served survive.
template <class T>
void grow(std::vector<T>& v, size_t n) {
  if (v.size() < n) v.resize(n);
}
}  // namespace

v_shotgun::v_shotgun() : HitScanGun(shotgun_spec(rifle_spec())) {}

void v_shotgun::on_start() {
  start_gun();
  const size_t n = buckshottargetpoint.size();
  BShitInfo.assign(n, {});
  BShitBloodRayInfo.assign(n, {});
  BSplacebullethole.assign(n, false);
  BSbulletholetype.assign(n, 0);
  BSisbulletholeonmovable.assign(n, false);
  BSplacebloodstain.assign(n, false);
  BSmovablehitInfo.assign(n, {});
}

void v_shotgun::on_step() {
  const size_t n = buckshottargetpoint.size();
  // Touches empty lists only. One that is too short but not empty is left to size_pellet_lists,
  // which covers the lists a blast writes.
  auto refill = [n](auto& v) {
    if (v.empty()) v.resize(n);
  };
  refill(BShitInfo);
  refill(BSmovablehitInfo);
  refill(BShitBloodRayInfo);
  refill(BSHit);
  refill(BShitdoorTriggerInfo);
  refill(BSplacebullethole);
  refill(BSplacebloodstain);
  // The shotgun does not consult the rig's shooting switch.
  if (trigger_held() && !fireweapon && automaticfire && !reloading) FireShotgun();
  if (!fireweapon && !reloading) set_anim_int("animstate", 1);
  count_down_reticle();
}

void v_shotgun::size_pellet_lists() {
  const size_t n = buckshottargetpoint.size();
  grow(BShitInfo, n);
  grow(BSmovablehitInfo, n);
  grow(BShitBloodRayInfo, n);
  grow(BSplacebullethole, n);
  grow(BSbulletholetype, n);
  grow(BSisbulletholeonmovable, n);
  grow(BSplacebloodstain, n);
}

void v_shotgun::FireShotgun() {
  if (playerhealth && playerhealth->isDead) return;
  colliderObjectName.clear();
  colliderTagName.clear();
  // A pull on an empty clip becomes a reload; with reloading set, on_step stops calling this
  // method until the reload ends.
  if (clip_size <= 0) {
    fireweapon = false;
    isfiring = false;
    set_anim_bool("isfiring", false);
    set_anim_int("firestate", 0);
    reloading = true;
    set_anim_int("reloadstate", 1);
    set_anim_bool("reloading", true);
    return;
  }
  // The previous blast's fire-and-pump cycle is not over.
  if (anim_bool("isfiring") || anim_int("firestate") == 1 || anim_int("firestate") == 2) return;
  // A blast interrupts a reload.
  set_anim_int("reloadstate", 0);
  reloading = false;
  set_anim_bool("reloading", false);

  reticleTimer = reticleMaxLength;
  if (!fireweapon && !isfiring) fireweapon = true;
  isfiring = true;
  set_anim_bool("isfiring", true);
  set_anim_int("firestate", 1);

  // pellet() indexes the lists directly, so they must cover the target count before the loop, even
  // if targets were added since start-up.
  size_pellet_lists();
  host::Vec3 centre_dir;
  if (targetpoint && muzzle) centre_dir = (targetpoint->position() - muzzle->position()).normalized();
  for (int i = 0; i < pellet_count(); ++i) pellet(i, centre_dir);
}

// The NPC pass must precede the general one because both write BShitInfo[i]: note_npc_hit copies
// the NPC hit before ShootRay replaces it. The movable ray is cast only when the general ray
// misses. A null target skips the pellet and leaves its entries as they were.
void v_shotgun::pellet(int i, host::Vec3 centre_dir) {
  host::Transform* target = buckshottargetpoint[i].get();
  if (!target) return;
  if (targetpoint) {
    // The square lies on the world's x and y axes, whichever way the view faces.
    const host::Vec3 c = targetpoint->position();
    const float r = buckshot_radius;
    // With a centre x of 10 and a radius of 5, x falls between 5 and 15; z stays that of the aim
    // point.
    const float x = random().range(c.x - r, c.x + r);
    const float y = random().range(c.y - r, c.y + r);
    target->set_position({x, y, c.z});
  }

  if (ShootRayHitNpc(target, i)) {
    // Runs again for each pellet that hits an NPC, so the record ends up naming the last one
    // struck in the blast.
    note_npc_hit(BShitInfo[i]);
    if (ShootBloodRayHitNpc(target, i)) {
      placebloodstain = true;
      BSplacebloodstain[i] = true;
    } else {
      // Withdraws this pellet's request only; the shared placebloodstain stays up, as another
      // pellet may have raised it.
      BSplacebloodstain[i] = false;
    }
  }

  if (ShootRay(target, i)) {
    const host::RaycastHit hit = BShitInfo[i];
    host::Ref<host::Collider> struck = hit.collider;
    // The push follows the central aim direction, not the pellet's own, so hits on one body add
    // up: at a muzzlevelocity of 1200, three pellets give 3600.
    if (host::Rigidbody* body = hit.rigidbody.get()) body->add_force_at_position(centre_dir * muzzlevelocity, hit.point);
    const int kind = surface_kind(struck->object().tag, false);
    send_damage(world(), *struck);
    if (want_bullet_hole(kind, false)) {
      BSplacebullethole[i] = true;
      BSbulletholetype[i] = kind;
    }
  } else if (ShootRayMoveObject(target, i)) {
    host::Ref<host::Collider> struck = BSmovablehitInfo[i].collider;
    const int kind = surface_kind(struck->object().tag, true);
    if (want_bullet_hole(kind, true)) {
      BSplacebullethole[i] = true;
      BSbulletholetype[i] = kind;
      BSisbulletholeonmovable[i] = true;
    }
    send_damage(world(), *struck);
  }
}

// On false, BShitInfo[i] may still have been written, since the ray can hit something whose tag is
// no body part.
bool v_shotgun::ShootRayHitNpc(host::Transform* target, int i) {
  size_pellet_lists();
  if (i < 0 || i >= static_cast<int>(BShitInfo.size())) return false;
  return cast(target, kNpcRayMask, BShitInfo[i]) && is_npc_body_part_tag(BShitInfo[i].collider->object().tag);
}
bool v_shotgun::ShootBloodRayHitNpc(host::Transform* target, int i) {
  size_pellet_lists();
  return i >= 0 && i < static_cast<int>(BShitBloodRayInfo.size()) && cast(target, kBloodRayMask, BShitBloodRayInfo[i]);
}
bool v_shotgun::ShootRay(host::Transform* target, int i) {
  size_pellet_lists();
  return i >= 0 && i < static_cast<int>(BShitInfo.size()) && cast(target, kGeneralRayMask, BShitInfo[i]);
}
bool v_shotgun::ShootRayMoveObject(host::Transform* target, int i) {
  size_pellet_lists();
  return i >= 0 && i < static_cast<int>(BSmovablehitInfo.size()) && cast(target, kMovableRayMask, BSmovablehitInfo[i]);
}

// ---------------------------------------------------------------- clip events

void v_shotgun::ShotgunFire() {
  if (clip_size <= 0) {
    isfiring = false;
    set_anim_bool("isfiring", false);
    set_anim_int("firestate", 0);
    return;
  }
  --clip_size;
  if (playerhealth) playerhealth->UpdateAmmoClipText(clip_size);
  host::SoundSource* s = random().range(0, 2) == 0 ? fire2Audio.get() : fire3Audio.get();
  if (s) s->play();
  set_anim_int("firestate", 2);
}

void v_shotgun::ShotGunStartPump() { set_anim_int("firestate", 2); }

// Opens the gate FireShotgun checks, both isfiring and firestate. Automatic fire also waits for
// fireweapon, which finishShotgunFire clears.
void v_shotgun::ShotgunPump() {
  isfiring = false;
  set_anim_bool("isfiring", false);
  set_anim_int("firestate", 0);
}

void v_shotgun::PlayPumpSound() {
  if (special1Audio) special1Audio->play();
}

void v_shotgun::finishShotgunFire() {
  fireweapon = false;
  HideMuzzleFlash();
}

// With a capacity of 8, 7 loaded and 20 spare, one call leaves 8 and 19; the next finds the clip
// full, moves nothing and sets reloadstate to 3.
void v_shotgun::ShotgunReload() {
  disable_enabled_flashes();
  const int capacity = default_clip_size;
  const int spare = currentcarry_ammo;
  const int mag = clip_size;
  if (spare >= capacity) {
    if (mag >= capacity) {
      set_anim_int("reloadstate", 3);
      return;
    }
  } else if (spare <= 0) {
    reloading = false;
    give_up(1);
    set_anim_int("reloadstate", 3);
    return;
  } else if (mag >= spare) {
    set_anim_int("reloadstate", 3);
    return;
  }
  --currentcarry_ammo;
  ++clip_size;
  if (reloadAudio) reloadAudio->play();
  write_counts();
}

void v_shotgun::SetReloadState(int state) { set_anim_int("reloadstate", state); }

void v_shotgun::ReloadShotgunEnd() {
  reloading = false;
  set_anim_bool("reloading", false);
  set_anim_int("reloadstate", 0);
}

// Does what ReloadShotgunEnd does and also sets the idle state at once, without waiting for
// on_step.
void v_shotgun::setIdle() {
  set_anim_int("animstate", 1);
  reloading = false;
  set_anim_bool("reloading", false);
  set_anim_int("reloadstate", 0);
}

HOST_REGISTER(v_shotgun, HitScanGun) {
  register_gun(t, shotgun_spec(HitScanGun::rifle_spec()));
  t.field("BSplacebloodstain", &v_shotgun::BSplacebloodstain, "per pellet: a blood stain is wanted");
  t.field("buckshot_radius", &v_shotgun::buckshot_radius, "half-width of the pellet scatter square");
  t.field("reload2Audio", &v_shotgun::reload2Audio, "played by nothing");
  t.field("reload3Audio", &v_shotgun::reload3Audio, "played by nothing");
  // The member belongs to HitScanGun; the cast makes it a member pointer of v_shotgun, the type
  // being registered.
  t.field("special1Audio", static_cast<host::Ref<host::SoundSource> v_shotgun::*>(&HitScanGun::special1Audio),
          "the pump sound");
  t.field("buckshottargetpoint", &v_shotgun::buckshottargetpoint, "one target per pellet");
  t.op("FireShotgun", &v_shotgun::FireShotgun);
  t.op("ShotgunFire", &v_shotgun::ShotgunFire);
  t.op("ShotGunStartPump", &v_shotgun::ShotGunStartPump);
  t.op("ShotgunPump", &v_shotgun::ShotgunPump);
  t.op("PlayPumpSound", &v_shotgun::PlayPumpSound);
  t.op("finishShotgunFire", &v_shotgun::finishShotgunFire);
  t.op("ShotgunReload", &v_shotgun::ShotgunReload);
  t.op("SetReloadState", &v_shotgun::SetReloadState);
  t.op("ReloadShotgunEnd", &v_shotgun::ReloadShotgunEnd);
  t.op("setIdle", &v_shotgun::setIdle);
}

}  // namespace game
