/*
 * Runs the shared firing cycle of the hit-scan guns. While the trigger is held, the frame step
 * starts a shot attempt, which casts its rays and sends damage at once; the clip's events arrive
 * later to take the round, end the shot and refill the magazine. The two halves meet only in the
 * firing flags and the ammunition counts, so an event that never comes leaves its flag set until
 * the view is shown again. A GunSpec per class supplies the differences, and the registrations at
 * the end bind the class-named operations to the shared steps.
 */
#include "weapons/hitscan_gun.h"

#include <algorithm>

#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "host/scene/world.h"
#include "weapons/view_display.h"
#include "weapons/npc_tags.h"
#include "weapons/gun_registration.h"
#include "weapons/weapon_manager.h"

namespace game {

namespace {
// The shift is unsigned so that layer 31 is well defined; the layer must lie in 0 to 31.
constexpr uint32_t layer_bit(int layer) { return 1u << layer; }
// Indexed by FireWeapon, whose range check of 0 to 3 must follow the length of this list.
const char* const kFireStates[] = {"hitcenter1", "hitcenter2", "hitcenter3", "hitkill"};
}  // namespace

const uint32_t HitScanGun::kNpcRayMask = host::Physics::kAllLayers & ~layer_bit(kNpcRayIgnoredLayer);
// A mask with a single layer makes its ray pass through everything on the other layers. That is
// how the blood ray can reach a wall behind the NPC that was just hit.
const uint32_t HitScanGun::kBloodRayMask = layer_bit(kWallLayer);
const uint32_t HitScanGun::kMovableRayMask = layer_bit(kMovableLayer);
const uint32_t HitScanGun::kGeneralRayMask = host::Physics::kAllLayers & ~layer_bit(kShotThroughLayer);

// Tags are compared exactly, case included: "Terrain" gives 4, "terrain" gives -1. Both branches
// must use the same numbers for the same surface.
int surface_kind(std::string_view tag, bool on_movable) {
  if (on_movable) {
    if (tag == "Terrain") return 4;
    if (tag == "glass") return 3;
    if (tag == "drywallcieling") return 2;
    if (tag == "tilefloor") return 1;
    return -1;
  }
  if (tag == "metalwall" || tag == "metalcrate") return 0;
  if (tag == "tilefloor") return 1;
  if (tag == "drywallcieling") return 2;
  if (tag == "glass") return 3;
  if (tag == "Terrain") return 4;
  return -1;
}

void set_muzzle_flash(host::SpriteRenderer& flash, bool on) {
  flash.mask_interaction = on ? host::MaskInteraction::VisibleOutsideMask : host::MaskInteraction::VisibleInsideMask;
  flash.set_enabled(on);
}

// The defaults are copied into fields, and on_create fills the counts from those fields rather
// than from the spec, so a value the scene puts in a field takes effect.
HitScanGun::HitScanGun(const GunSpec& spec) : spec_(spec) {
  default_clip_size = spec.default_clip_size;
  default_maxcarryammo = spec.default_maxcarryammo;
  default_damage = spec.default_damage;
  muzzlevelocity = spec.muzzlevelocity;
}

host::SceneObject& HitScanGun::view_object() const { return viewobject ? *viewobject : object(); }

// A set pointer replaces the world's trigger input entirely; the two are not combined.
bool HitScanGun::trigger_held() const {
  return vrpointer ? vrpointer->trigger_held() : world().input().trigger_held;
}

// The animator is optional: without one the setters do nothing and the getters return false or 0.
void HitScanGun::set_anim_bool(const char* name, bool on) {
  if (anim) anim->set_bool(name, on);
}
void HitScanGun::set_anim_int(const char* name, int v) {
  if (anim) anim->set_int(name, v);
}
bool HitScanGun::anim_bool(const char* name) const { return anim && anim->get_bool(name); }
int HitScanGun::anim_int(const char* name) const { return anim ? anim->get_int(name) : 0; }

// The array has two places for every gun, and either may be null, so each caller tests the entries
// before use.
std::array<host::SpriteRenderer*, 2> HitScanGun::flashes() const {
  return {muzzleflash.get(), spec_.second_flash ? muzzleflash2.get() : nullptr};
}

void HitScanGun::write_counts() {
  if (playerhealth) playerhealth->UpdateAmmoClipText(clip_size);
  if (playerhealth) playerhealth->UpdateAmmoTotalText(currentcarry_ammo);
}

// The counts take their defaults when the view first exists, which is at
// scene load or, for a view inactive until then, the moment it is first
// shown. Whoever sets the counts after drawing the gun (the rig's restore,
// the weapon store) therefore always comes after the defaults, whatever
// order the start steps run in.
void HitScanGun::on_create() {
  currentcarry_ammo = default_maxcarryammo;
  clip_size = default_clip_size;
  damage = default_damage;
}

void HitScanGun::on_start() { start_gun(); }

// Order matters here: the animator must be found before the first animation state is set, and the
// display before the counts are written to it.
void HitScanGun::start_gun() {
  const bool pistol = spec_.rules == GunRules::Pistol;
  // Scene values stay when the scene has none to replace them with.
  if (auto* rig = world().find_component<PlayerMovement>()) MovingCharController.reset(rig);
  anim.reset(get<host::Animator>());
  npclist.clear();
  for (host::SceneObject* o : world().find_all_with_tag("npc_enemy")) npclist.emplace_back(o);
  // The pistol starts in state 0 and moves to 1 at the first step that finds no shot under way;
  // the other guns start in 1.
  set_anim_int("animstate", pistol ? 0 : 1);
  if (auto* hud = world().find_component<player_health>()) playerhealth.reset(hud);
  if (muzzleflash) muzzleflash->mask_interaction = host::MaskInteraction::VisibleInsideMask;
  write_counts();
  if (playerhealth && !pistol) playerhealth->UpdateAmmoIcon(spec_.glyph);
}

void HitScanGun::on_step() {
  if (spec_.rules == GunRules::Pistol) {
    // The pistol also waits for `isfiring`, because its attempt clears `fireweapon` before
    // returning and that flag alone would let it fire on every step.
    if (trigger_held() && automaticfire && !fireweapon && !isfiring && !reloading && MovingCharController &&
        MovingCharController->PlayerCanShoot())
      shot_attempt();
    if (!fireweapon) set_anim_int("animstate", 1);
  } else {
    // `isfiring` is not tested here: `fireweapon` stays set until finish_fire, which comes with
    // the end of the firing clip, and that holds back the next shot.
    if (trigger_held() && !fireweapon && automaticfire && !reloading && MovingCharController &&
        MovingCharController->PlayerCanShoot())
      shot_attempt();
    // Unlike the pistol, these guns keep their animation state untouched during a reload.
    if (!fireweapon && !reloading) set_anim_int("animstate", 1);
  }
  count_down_reticle();
}

// The timer may end one step below zero and is set to 0 on the next: with 0.01 left and a step of
// 0.02 it becomes -0.01, then 0.
void HitScanGun::count_down_reticle() {
  if (reticleTimer < 0)
    reticleTimer = 0;
  else if (reticleTimer > 0)
    reticleTimer -= time().delta;
}

// Activation comes first because a view that was inactive until now takes its default counts at
// that moment, and write_counts must show those. The flags are cleared because a gun put away in
// the middle of a shot or reload may have missed the clip events that end it.
void HitScanGun::Show() {
  view_object().set_active(true);
  reloading = false;
  fireweapon = false;
  isfiring = false;
  write_counts();
  if (playerhealth) playerhealth->UpdateAmmoIcon(spec_.glyph);
}

void HitScanGun::Hide() { view_object().set_active(false); }

// Decides between firing and starting a reload, then resolves the whole shot within the call. The
// round itself is not taken here but in shot_leaves_magazine, so the magazine still counts it
// while the rays are cast.
void HitScanGun::shot_attempt() {
  if (playerhealth && playerhealth->isDead) return;
  colliderObjectName.clear();
  colliderTagName.clear();
  // An empty magazine turns the attempt into the start of a reload. Nothing is refilled yet: the
  // flag bars further shots and the animator bool is raised, and reload does the refill when its
  // event comes.
  if (clip_size <= 0) {
    fireweapon = false;
    reloading = true;
    set_anim_bool("reloading", true);
    return;
  }
  // on_step has tested this already, but the class-named operations call in directly.
  if (reloading) return;
  reticleTimer = reticleMaxLength;
  if (!fireweapon && !isfiring) fireweapon = true;
  isfiring = true;
  set_anim_bool("isfiring", true);

  // The NPC hit must be noted at once, because ShootRay below writes its result into the same
  // `hitInfo`. The blood ray has its own record and is cast only after a body part was struck.
  if (ShootRayHitNpc(targetpoint)) {
    placebloodparticleeffect = true;
    note_npc_hit(hitInfo);
    if (ShootBloodRayHitNpc(targetpoint)) placebloodstain = true;
  }

  // The movable ray is tried first and the general ray only if it misses, so one attempt damages
  // at most one collider through these branches.
  if (ShootRayMoveObject(targetpoint)) {
    host::Ref<host::Collider> struck = movablehitInfo.collider;
    want_bullet_hole(surface_kind(struck->object().tag, true), true);
    send_damage(world(), *struck);
  } else if (ShootRay(targetpoint)) {
    host::Ref<host::Collider> struck = hitInfo.collider;
    // The push comes before the damage, while the struck body is sure to be there still.
    push(hitInfo);
    // A receiver may destroy what it stands on; the tag is read first.
    int kind = surface_kind(struck->object().tag, false);
    send_damage(world(), *struck);
    want_bullet_hole(kind, false);
  }
  // The pistol's attempt is over within the call: its firing clip paces it
  // through `isfiring` alone.
  if (spec_.rules == GunRules::Pistol) fireweapon = false;
}

// The force follows the line of fire, not the surface. Normalizing removes the distance to the
// target point, so its strength is `muzzlevelocity` alone; applied at the hit point, it can also
// turn the body. A surface without a rigid body is left alone.
void HitScanGun::push(const host::RaycastHit& hit) {
  host::Rigidbody* body = hit.rigidbody.get();
  if (!body || !targetpoint || !muzzle) return;
  host::Vec3 dir = (targetpoint->position() - muzzle->position()).normalized();
  body->add_force_at_position(dir * muzzlevelocity, hit.point);
}

// The target point gives only the direction: the ray has no length limit and can strike things
// beyond it. Without a target or muzzle the record is emptied, so no collider from an earlier shot
// remains in it. Callers may read the collider only after a true result.
bool HitScanGun::cast(host::Transform* target, uint32_t mask, host::RaycastHit& out) {
  if (!target || !muzzle) {
    out = {};
    return false;
  }
  host::Vec3 from = muzzle->position();
  return world().service<host::Physics>().raycast(from, target->position() - from, host::Physics::kInfinity, mask,
                                                  &out);
}

// A hit on anything but a body part returns false, yet `hitInfo` then still describes what was
// struck. NPC root tags such as "npc_enemy" do not count.
bool HitScanGun::ShootRayHitNpc(host::Transform* target) {
  return cast(target, kNpcRayMask, hitInfo) && is_npc_body_part_tag(hitInfo.collider->object().tag);
}
bool HitScanGun::ShootBloodRayHitNpc(host::Transform* target) { return cast(target, kBloodRayMask, hitBloodRayInfo); }
bool HitScanGun::ShootRayMoveObject(host::Transform* target) { return cast(target, kMovableRayMask, movablehitInfo); }
bool HitScanGun::ShootRay(host::Transform* target) { return cast(target, kGeneralRayMask, hitInfo); }

bool HitScanGun::ShootRayHitTriggerBox(host::Transform* target) {
  return cast(target, host::Physics::kAllLayers, hitdoorTriggerInfo) &&
         hitdoorTriggerInfo.collider->object().tag == "DoorTrigger";
}

// Ends the part of the shot that `isfiring` guards. The flag is cleared even when a rifle-type
// magazine is already at 0 and no round is taken, so an empty gun does not stay in its firing
// state.
void HitScanGun::shot_leaves_magazine() {
  auto play_shot = [&] {
    host::SoundSource* s = random().range(0, 2) == 0 ? fire2Audio.get() : fire3Audio.get();
    if (s) s->play();
  };
  if (spec_.rules == GunRules::Pistol) {
    --clip_size;  // no lower bound: a count at or below 0 is an empty magazine
    play_shot();
    if (playerhealth) playerhealth->UpdateAmmoClipText(clip_size);
  } else if (clip_size > 0) {
    --clip_size;
    if (playerhealth) playerhealth->UpdateAmmoClipText(clip_size);
    play_shot();
  }
  isfiring = false;
  set_anim_bool("isfiring", false);
}

// If the count is already 0 when this is called, the guns other than the pistol turn their sprites
// off instead. The pistol skips that test and flashes at any count.
void HitScanGun::ShowMuzzleFlash() {
  if (clip_size <= 0 && spec_.rules != GunRules::Pistol) {
    HideMuzzleFlash();
    return;
  }
  for (host::SpriteRenderer* f : flashes())
    if (f) set_muzzle_flash(*f, true);
}

void HitScanGun::HideMuzzleFlash() {
  for (host::SpriteRenderer* f : flashes())
    if (f) set_muzzle_flash(*f, false);
}

// Only disables the renderer; unlike HideMuzzleFlash it leaves the mask setting as it was.
void HitScanGun::disable_enabled_flashes() {
  for (host::SpriteRenderer* f : flashes())
    if (f && f->enabled()) f->set_enabled(false);
}

// Clearing `fireweapon` is what lets the rifle rules fire again on a later step.
void HitScanGun::finish_fire() {
  fireweapon = false;
  HideMuzzleFlash();
}

void HitScanGun::setIdle() { set_anim_int("animstate", 1); }

// The flag is cleared before the switch, so whatever the switch runs already sees the gun as no
// longer owned. Without a rig neither happens.
void HitScanGun::give_up(int slot) {
  PlayerMovement* rig = MovingCharController.get();
  if (!rig) return;
  if (spec_.owned) rig->*spec_.owned = false;
  if (rig->weaponmanager) rig->weaponmanager->SwitchToWeapon(slot);
}

// The magazine is set, not added to, so rounds still in it are lost. A rifle with 60 spare goes to
// 30 loaded and 30 spare, then to 30 and 0; a third reload finds nothing and gives the gun up.
void HitScanGun::reload() {
  disable_enabled_flashes();
  if (spec_.rules == GunRules::Pistol) {
    // With 20 spare the pistol loads 15 and keeps 5. Exactly 15 takes the other branch, which
    // loads the same 15 and leaves 0.
    if (currentcarry_ammo > default_clip_size) {
      currentcarry_ammo -= default_clip_size;
      clip_size = default_clip_size;
    } else {
      clip_size = currentcarry_ammo;
      currentcarry_ammo = 0;
    }
    if (reloadAudio) reloadAudio->play();
    // Put away with what it loaded; `reloading` stays set until it is shown
    // again, and the pistol stays owned.
    if (currentcarry_ammo == 0) {
      PlayerMovement* rig = MovingCharController.get();
      if (rig && rig->weaponmanager) rig->weaponmanager->SwitchToWeapon(0);
    }
    write_counts();
    return;
  }
  // A short spare is loaded whole: 20 spare rounds give a magazine of 20 and leave 0.
  if (currentcarry_ammo < default_clip_size) {
    if (currentcarry_ammo <= 0) {
      reloading = false;
      give_up(1);
      return;
    }
    clip_size = currentcarry_ammo;
    currentcarry_ammo = 0;
  } else {
    clip_size = default_clip_size;
    currentcarry_ammo -= default_clip_size;
  }
  if (reloadAudio) reloadAudio->play();
  write_counts();
}

// Separate from reload so that the magazine can fill partway through the clip while firing stays
// barred until this event.
void HitScanGun::reload_end() {
  reloading = false;
  set_anim_bool("reloading", false);
}

// One gift goes either to the spare or to the magazine, never to both, and the surplus is dropped.
// A rifle with 50 spare given 30 ends at 60; a pistol whose spare limit is 0, with 12 loaded,
// given 10, ends at 15.
void HitScanGun::GiveAmmo(int amount) {
  if (currentcarry_ammo < default_maxcarryammo)
    currentcarry_ammo = std::min(default_maxcarryammo, currentcarry_ammo + amount);
  else if (clip_size < default_clip_size)
    clip_size = std::min(default_clip_size, clip_size + amount);
  // The guns write to the same display, so only the one in hand may update it.
  if (MovingCharController && MovingCharController->active_weapon == spec_.slot) write_counts();
}

void HitScanGun::PlaySound(host::SoundSource* source) {
  if (source) source->play();
}

void HitScanGun::Interact(host::SceneObject*) {
  reticleTimer = reticleMaxLength;
  if (!fireweapon) fireweapon = true;
}

void HitScanGun::HideRenderer() { set_view_renderer(view_object(), false); }
void HitScanGun::ShowRenderer() { set_view_renderer(view_object(), true); }

// An index outside 0 to 3 replays the last chosen state: 3 plays "hitkill", and a following 7
// plays it again. Until a valid index or other code has set a name, nothing plays.
void HitScanGun::FireWeapon(int n) {
  if (n >= 0 && n < 4) animtoplay = kFireStates[n];
  if (anim && !animtoplay.empty()) anim->play(animtoplay);
}

// ---------------------------------------------------------------- classes

// The classes' documented differences.
namespace {
// Slot, glyph and owner are set here; magazine 30, spare 60, damage 8 and push 910 come from the
// defaults in GunSpec, so changing those changes every gun that starts from this one.
GunSpec rifle_spec() {
  GunSpec s;
  s.slot = 2;
  s.glyph = "u";
  s.owned = &PlayerMovement::hasM4;
  return s;
}
// The MAC10 and the RZ4: the rifle with another slot, glyph and push.
GunSpec rifle_copy(int slot, bool PlayerMovement::*owned) {
  GunSpec s = rifle_spec();
  s.slot = slot;
  s.glyph = "p";
  s.muzzlevelocity = 1200;
  s.muzzlevelocity_in_scene = true;
  s.owned = owned;
  return s;
}
GunSpec mac10_spec() {
  GunSpec s = rifle_copy(4, &PlayerMovement::hasMAC10);
  s.special_audio = true;
  return s;
}
GunSpec rz4_spec() { return rifle_copy(3, &PlayerMovement::hasRZ4); }
GunSpec pistol_spec() {
  GunSpec s = rifle_spec();
  s.slot = 1;
  s.glyph = "p";
  s.default_clip_size = 15;
  s.default_maxcarryammo = 0;
  s.muzzlevelocity = 381;
  s.second_flash = false;
  s.rules = GunRules::Pistol;
  s.owned = &PlayerMovement::hasPistol;
  return s;
}
}  // namespace

// The `game::` qualifier is needed: without it the member would find its own name and call itself
// forever.
GunSpec HitScanGun::rifle_spec() { return game::rifle_spec(); }

v_ar15::v_ar15() : HitScanGun(rifle_spec()) {}
v_mac10::v_mac10() : HitScanGun(mac10_spec()) {}
v_rz4::v_rz4() : HitScanGun(rz4_spec()) {}
v_pistol::v_pistol() : HitScanGun(pistol_spec()) {}

// Layers 8 and 10 give 256 + 1024 = 1280, or -1281 when inverted. Layer 33 wraps to bit 1,
// duplicates change nothing, and an empty list gives 0, or -1 when inverted.
int v_pistol::CreateLayerMask(bool aExclude, const std::vector<int>& aLayers) {
  uint32_t mask = 0;
  for (int layer : aLayers) mask |= 1u << (layer & 31);
  return static_cast<int>(aExclude ? ~mask : mask);
}

HOST_REGISTER(HitScanGun, host::Component) {}

HOST_REGISTER(v_ar15, HitScanGun) {
  // The spec passed here must be the one the constructor uses. The strings below are the names
  // clips call, so they have to stay as they are even if a method is renamed.
  register_gun(t, rifle_spec());
  t.op("FireAr15", &v_ar15::FireAr15);
  t.op("ar15Fire", &v_ar15::ar15Fire);
  t.op("finishAr15Fire", &v_ar15::finishAr15Fire);
  t.op("ar15Reload", &v_ar15::ar15Reload);
  t.op("ReloadAR15End", &v_ar15::ReloadAR15End);
  t.op("setIdle", &v_ar15::setIdle);
}

HOST_REGISTER(v_mac10, HitScanGun) {
  register_gun(t, mac10_spec());
  t.op("FireMAC10", &v_mac10::FireMAC10);
  t.op("mac10Fire", &v_mac10::mac10Fire);
  t.op("finishMAC10Fire", &v_mac10::finishMAC10Fire);
  t.op("mac10Reload", &v_mac10::mac10Reload);
  t.op("ReloadMAC10End", &v_mac10::ReloadMAC10End);
  t.op("setIdle", &v_mac10::setIdle);
}

HOST_REGISTER(v_rz4, HitScanGun) {
  register_gun(t, rz4_spec());
  t.op("FireRZ4", &v_rz4::FireRZ4);
  t.op("rz4Fire", &v_rz4::rz4Fire);
  t.op("finishRZ4Fire", &v_rz4::finishRZ4Fire);
  t.op("rz4Reload", &v_rz4::rz4Reload);
  t.op("ReloadRZ4End", &v_rz4::ReloadRZ4End);
  t.op("setIdle", &v_rz4::setIdle);
}

HOST_REGISTER(v_pistol, HitScanGun) {
  // No finishing operation is listed for the pistol, because shot_attempt clears `fireweapon`
  // itself.
  register_gun(t, pistol_spec());
  t.op("FirePistol", &v_pistol::FirePistol);
  t.op("pistolFire", &v_pistol::pistolFire);
  t.op("pistolReload", &v_pistol::pistolReload);
  t.op("ReloadPistolEnd", &v_pistol::ReloadPistolEnd);
}

}  // namespace game
