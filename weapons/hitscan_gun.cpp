#include "weapons/hitscan_gun.h"

#include <algorithm>

#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "host/scene/world.h"
#include "weapons/npc_tags.h"
#include "weapons/weapon_manager.h"

namespace game {

namespace {
constexpr uint32_t layer_bit(int layer) { return 1u << layer; }
constexpr uint32_t kNpcRayMask = host::Physics::kAllLayers & ~layer_bit(kNpcRayIgnoredLayer);
constexpr uint32_t kBloodRayMask = layer_bit(kWallLayer);
constexpr uint32_t kMovableRayMask = layer_bit(kMovableLayer);
constexpr uint32_t kGeneralRayMask = host::Physics::kAllLayers & ~layer_bit(kShotThroughLayer);

const char* const kFireStates[] = {"hitcenter1", "hitcenter2", "hitcenter3", "hitkill"};
}  // namespace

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

HitScanGun::HitScanGun(const GunSpec& spec) : spec_(spec) {
  default_clip_size = spec.default_clip_size;
  default_maxcarryammo = spec.default_maxcarryammo;
  default_damage = spec.default_damage;
  muzzlevelocity = spec.muzzlevelocity;
}

host::SceneObject& HitScanGun::view_object() const { return viewobject ? *viewobject : object(); }

bool HitScanGun::trigger_held() const {
  return vrpointer ? vrpointer->trigger_held() : world().input().trigger_held;
}

void HitScanGun::set_anim_bool(const char* name, bool on) {
  if (anim) anim->set_bool(name, on);
}
void HitScanGun::set_anim_int(const char* name, int v) {
  if (anim) anim->set_int(name, v);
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

void HitScanGun::on_start() {
  // Scene values stay when the scene has none to replace them with.
  if (auto* rig = world().find_component<PlayerMovement>()) MovingCharController.reset(rig);
  anim.reset(get<host::Animator>());
  npclist.clear();
  for (host::SceneObject* o : world().find_all_with_tag("npc_enemy")) npclist.emplace_back(o);
  set_anim_int("animstate", 1);
  if (auto* hud = world().find_component<player_health>()) playerhealth.reset(hud);
  if (muzzleflash) muzzleflash->mask_interaction = host::MaskInteraction::VisibleInsideMask;
  write_counts();
  if (playerhealth) playerhealth->UpdateAmmoIcon(spec_.glyph);
}

void HitScanGun::on_step() {
  if (trigger_held() && !fireweapon && automaticfire && !reloading && MovingCharController &&
      MovingCharController->PlayerCanShoot())
    shot_attempt();
  if (!fireweapon && !reloading) set_anim_int("animstate", 1);
  if (reticleTimer < 0)
    reticleTimer = 0;
  else if (reticleTimer > 0)
    reticleTimer -= time().delta;
}

void HitScanGun::Show() {
  view_object().set_active(true);
  reloading = false;
  fireweapon = false;
  isfiring = false;
  write_counts();
  if (playerhealth) playerhealth->UpdateAmmoIcon(spec_.glyph);
}

void HitScanGun::Hide() { view_object().set_active(false); }

void HitScanGun::shot_attempt() {
  if (!spec_.hitscan) return;
  if (playerhealth && playerhealth->isDead) return;
  colliderObjectName.clear();
  colliderTagName.clear();
  if (clip_size <= 0) {
    fireweapon = false;
    reloading = true;
    set_anim_bool("reloading", true);
    return;
  }
  if (reloading) return;
  reticleTimer = reticleMaxLength;
  if (!fireweapon && !isfiring) fireweapon = true;
  isfiring = true;
  set_anim_bool("isfiring", true);

  if (ShootRayHitNpc(targetpoint)) {
    host::Collider& part = *hitInfo.collider;
    placebloodparticleeffect = true;
    Hit = hitInfo;
    colliderObjectName = part.transform().root().object().name;
    colliderTagName = part.object().tag;
    if (ShootBloodRayHitNpc(targetpoint)) placebloodstain = true;
  }

  if (ShootRayMoveObject(targetpoint)) {
    host::Ref<host::Collider> struck = movablehitInfo.collider;
    int kind = surface_kind(struck->object().tag, true);
    if (kind >= 0) {
      placebullethole = true;
      bulletholetype = kind;
      isbulletholeonmovable = true;
    }
    send_damage(*struck);
  } else if (ShootRay(targetpoint)) {
    host::Ref<host::Collider> struck = hitInfo.collider;
    if (host::Rigidbody* body = hitInfo.rigidbody.get()) {
      host::Vec3 dir = (targetpoint->position() - muzzle->position()).normalized();
      body->add_force_at_position(dir * muzzlevelocity, hitInfo.point);
    }
    // A receiver may destroy what it stands on; the tag is read first.
    int kind = surface_kind(struck->object().tag, false);
    send_damage(*struck);
    if (kind >= 0) {
      placebullethole = true;
      bulletholetype = kind;
    }
  }
}

void HitScanGun::send_damage(host::Collider& struck) {
  host::Ref<host::SceneObject> root(&struck.transform().root().object());
  world().send(struck.object(), "TakeDamage", damage);
  if (root) world().send(*root, "TakeDamage", damage);
}

bool HitScanGun::cast(host::Transform* target, uint32_t mask, host::RaycastHit& out) {
  if (!target || !muzzle) {
    out = {};
    return false;
  }
  host::Vec3 from = muzzle->position();
  return world().service<host::Physics>().raycast(from, target->position() - from, host::Physics::kInfinity, mask,
                                                  &out);
}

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

void HitScanGun::shot_leaves_magazine() {
  if (clip_size > 0) {
    --clip_size;
    if (playerhealth) playerhealth->UpdateAmmoClipText(clip_size);
    host::SoundSource* s = random().range(0, 2) == 0 ? fire2Audio.get() : fire3Audio.get();
    if (s) s->play();
  }
  isfiring = false;
  set_anim_bool("isfiring", false);
}

void HitScanGun::ShowMuzzleFlash() {
  if (clip_size <= 0) {
    HideMuzzleFlash();
    return;
  }
  for (host::SpriteRenderer* f : {muzzleflash.get(), muzzleflash2.get()})
    if (f) set_muzzle_flash(*f, true);
}

void HitScanGun::HideMuzzleFlash() {
  for (host::SpriteRenderer* f : {muzzleflash.get(), muzzleflash2.get()})
    if (f) set_muzzle_flash(*f, false);
}

void HitScanGun::finish_fire() {
  fireweapon = false;
  HideMuzzleFlash();
}

void HitScanGun::setIdle() { set_anim_int("animstate", 1); }

void HitScanGun::reload() {
  for (host::SpriteRenderer* f : {muzzleflash.get(), muzzleflash2.get()})
    if (f && f->enabled()) f->set_enabled(false);
  if (currentcarry_ammo < default_clip_size) {
    if (currentcarry_ammo <= 0) {
      reloading = false;
      if (PlayerMovement* rig = MovingCharController.get()) {
        if (spec_.owned) rig->*spec_.owned = false;
        if (rig->weaponmanager) rig->weaponmanager->SwitchToWeapon(1);
      }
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

void HitScanGun::reload_end() {
  reloading = false;
  set_anim_bool("reloading", false);
}

void HitScanGun::GiveAmmo(int amount) {
  if (currentcarry_ammo < default_maxcarryammo)
    currentcarry_ammo = std::min(default_maxcarryammo, currentcarry_ammo + amount);
  else if (clip_size < default_clip_size)
    clip_size = std::min(default_clip_size, clip_size + amount);
  if (MovingCharController && MovingCharController->active_weapon == spec_.slot) write_counts();
}

void HitScanGun::PlaySound(host::SoundSource* source) {
  if (source) source->play();
}

void HitScanGun::Interact(host::SceneObject*) {
  reticleTimer = reticleMaxLength;
  if (!fireweapon) fireweapon = true;
}

void HitScanGun::HideRenderer() {
  if (auto* r = view_object().get<host::Renderer>()) r->set_enabled(false);
}
void HitScanGun::ShowRenderer() {
  if (auto* r = view_object().get<host::Renderer>()) r->set_enabled(true);
}

void HitScanGun::FireWeapon(int n) {
  if (n >= 0 && n < 4) animtoplay = kFireStates[n];
  if (anim && !animtoplay.empty()) anim->play(animtoplay);
}

// ---------------------------------------------------------------- classes

namespace {
GunSpec rifle_spec() {
  GunSpec s;
  s.slot = 2;
  s.glyph = "u";
  s.owned = &PlayerMovement::hasM4;
  return s;
}
GunSpec with_slot(int slot, bool PlayerMovement::*owned) {
  GunSpec s = rifle_spec();
  s.slot = slot;
  s.owned = owned;
  return s;
}
}  // namespace

v_ar15::v_ar15() : HitScanGun(rifle_spec()) {}
v_mac10::v_mac10() : HitScanGun(with_slot(4, &PlayerMovement::hasMAC10)) {}
v_rz4::v_rz4() : HitScanGun(with_slot(3, &PlayerMovement::hasRZ4)) {}
v_pistol::v_pistol() : HitScanGun(with_slot(1, &PlayerMovement::hasPistol)) {}
v_shotgun::v_shotgun() : HitScanGun([] {
  GunSpec s = with_slot(5, &PlayerMovement::hasSHOTGUN);
  s.glyph = "s";
  s.hitscan = false;
  return s;
}()) {}

// Each gun class registers its own copy of the fields and operations.
template <class C>
static void gun_fields(host::TypeBuilder<C>& t) {
  using G = HitScanGun;
  t.field("playerhealth", static_cast<host::Ref<player_health> C::*>(&G::playerhealth));
  t.field("MovingCharController", static_cast<host::Ref<PlayerMovement> C::*>(&G::MovingCharController));
  t.field("viewobject", static_cast<host::Ref<host::SceneObject> C::*>(&G::viewobject));
  t.field("automaticfire", static_cast<bool C::*>(&G::automaticfire));
  t.field("npcenemy", static_cast<std::vector<host::Ref<host::Component>> C::*>(&G::npcenemy));
  t.field("reticleMaxLength", static_cast<float C::*>(&G::reticleMaxLength));
  t.field("fireweapon", static_cast<bool C::*>(&G::fireweapon));
  t.field("isfiring", static_cast<bool C::*>(&G::isfiring));
  t.field("reloading", static_cast<bool C::*>(&G::reloading));
  t.field("default_clip_size", static_cast<int C::*>(&G::default_clip_size));
  t.field("default_maxcarryammo", static_cast<int C::*>(&G::default_maxcarryammo));
  t.field("default_damage", static_cast<int C::*>(&G::default_damage));
  using Sound = host::Ref<host::SoundSource>;
  t.field("fire2Audio", static_cast<Sound C::*>(&G::fire2Audio));
  t.field("fire3Audio", static_cast<Sound C::*>(&G::fire3Audio));
  t.field("emptyAudio", static_cast<Sound C::*>(&G::emptyAudio));
  t.field("reloadAudio", static_cast<Sound C::*>(&G::reloadAudio));
  t.field("muzzle", static_cast<host::Ref<host::Transform> C::*>(&G::muzzle));
  t.field("targetpoint", static_cast<host::Ref<host::Transform> C::*>(&G::targetpoint));
  t.field("muzzleflash", static_cast<host::Ref<host::SpriteRenderer> C::*>(&G::muzzleflash));
  t.field("muzzleflash2", static_cast<host::Ref<host::SpriteRenderer> C::*>(&G::muzzleflash2));
  t.field("vrpointer", static_cast<host::Ref<host::PointerBase> C::*>(&G::vrpointer));

  t.op("Show", &G::Show);
  t.op("Hide", &G::Hide);
  t.op("GiveAmmo", &G::GiveAmmo);
  t.op("setClipAmount", &G::setClipAmount);
  t.op("setCarryAmount", &G::setCarryAmount);
  t.op("ShowMuzzleFlash", &G::ShowMuzzleFlash);
  t.op("HideMuzzleFlash", &G::HideMuzzleFlash);
  t.op("setIdle", &G::setIdle);
  t.op("PlaySound", &G::PlaySound);
  t.op("Interact", &G::Interact);
  t.op("HideRenderer", &G::HideRenderer);
  t.op("ShowRenderer", &G::ShowRenderer);
  t.op("FireWeapon", &G::FireWeapon);
}

HOST_REGISTER(HitScanGun, host::Component) {}

HOST_REGISTER(v_ar15, HitScanGun) {
  gun_fields(t);
  t.op("FireAr15", &v_ar15::FireAr15);
  t.op("ar15Fire", &v_ar15::ar15Fire);
  t.op("finishAr15Fire", &v_ar15::finishAr15Fire);
  t.op("ar15Reload", &v_ar15::ar15Reload);
  t.op("ReloadAR15End", &v_ar15::ReloadAR15End);
}

HOST_REGISTER(v_mac10, HitScanGun) {
  gun_fields(t);
  t.op("FireMAC10", &v_mac10::FireMAC10);
  t.op("mac10Fire", &v_mac10::mac10Fire);
  t.op("finishMAC10Fire", &v_mac10::finishMAC10Fire);
  t.op("mac10Reload", &v_mac10::mac10Reload);
  t.op("ReloadMAC10End", &v_mac10::ReloadMAC10End);
}

HOST_REGISTER(v_rz4, HitScanGun) {
  gun_fields(t);
  t.op("FireRZ4", &v_rz4::FireRZ4);
  t.op("rz4Fire", &v_rz4::rz4Fire);
  t.op("finishRZ4Fire", &v_rz4::finishRZ4Fire);
  t.op("rz4Reload", &v_rz4::rz4Reload);
  t.op("ReloadRZ4End", &v_rz4::ReloadRZ4End);
}

HOST_REGISTER(v_pistol, HitScanGun) {
  gun_fields(t);
  t.op("FirePistol", &v_pistol::FirePistol);
  t.op("pistolFire", &v_pistol::pistolFire);
  t.op("pistolReload", &v_pistol::pistolReload);
  t.op("ReloadPistolEnd", &v_pistol::ReloadPistolEnd);
}

HOST_REGISTER(v_shotgun, HitScanGun) {
  gun_fields(t);
  t.op("FireShotgun", &v_shotgun::FireShotgun);
}

}  // namespace game
