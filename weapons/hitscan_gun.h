#pragma once
// The hit-scan gun views: at the moment of a shot the view casts rays from its
// muzzle toward its target point and acts on what they strike. One
// implementation serves every gun class; each class gives its slot, glyph,
// defaults and the names its clips call (see GunSpec and the classes below).
//
// The firing state is three flags: a shot sets `fireweapon` and `isfiring`;
// the firing clip's shot event takes the round from the magazine and clears
// `isfiring`, its finishing event clears `fireweapon`; an attempt on an empty
// magazine sets `reloading` and the reload clip's events refill and end it.
#include <cstdint>
#include <array>
#include <string>
#include <vector>

#include "host/anim/animator.h"
#include "host/audio/audio.h"
#include "host/physics/physics.h"
#include "host/render/renderer.h"
#include "host/scene/component.h"
#include "host/vr/pointer.h"
#include "weapons/weapon_hit_record.h"

namespace game {

class PlayerMovement;
class player_health;

// Collision layers the rays use (their contents are scene data).
inline constexpr int kWallLayer = 8;
inline constexpr int kMovableLayer = 9;
inline constexpr int kShotThroughLayer = 10;
inline constexpr int kNpcRayIgnoredLayer = 14;

// Surface kind of a hole for a surface tag, or -1. The movable-object ray
// knows no metal: a movable object tagged "metalwall" or "metalcrate" gets no
// hole.
int surface_kind(std::string_view tag, bool on_movable);

// Switches a muzzle flash sprite: on, it draws outside the view mask; off,
// inside it and disabled.
void set_muzzle_flash(host::SpriteRenderer& flash, bool on);

// The rules a gun fires, reloads and idles by.
enum class GunRules {
  // Paced by its firing clip's finishing event; a reload fills the
  // magazine from the spare or gives the gun up.
  Rifle,
  // Paced by `isfiring` alone; a reload that leaves no spare puts the
  // pistol away and draws the blade.
  Pistol,
  // A blast of pellets, a fire-and-pump cycle and a shell-by-shell reload
  // (v_shotgun).
  Shotgun,
};

// What tells one gun class from another.
struct GunSpec {
  int slot = 2;
  const char* glyph = "u";
  int default_clip_size = 30;
  int default_maxcarryammo = 60;
  int default_damage = 8;
  float muzzlevelocity = 910;
  bool muzzlevelocity_in_scene = false;  // a scene field, not internal
  bool second_flash = true;              // has `muzzleflash2`
  bool special_audio = false;            // has `special1Audio` and `special2Audio`
  GunRules rules = GunRules::Rifle;
  // The rig's ownership flag that the gun clears when it gives itself up.
  bool PlayerMovement::*owned = nullptr;
};

class HitScanGun : public host::Component, public WeaponHitRecord {
  HOST_TYPE(HitScanGun)
 public:
  // ---- Scene fields ----
  host::Ref<player_health> playerhealth;  // replaced at start-up
  host::Ref<PlayerMovement> MovingCharController;  // replaced at start-up
  host::Ref<host::SceneObject> viewobject;  // switched by Show and Hide; unset: the view's own object
  bool automaticfire = false;
  std::vector<host::Ref<host::Component>> npcenemy{3};  // read by nothing
  float reticleMaxLength = 2;
  bool fireweapon = false;
  bool isfiring = false;
  bool reloading = false;
  int default_clip_size = 30;
  int default_maxcarryammo = 60;
  int default_damage = 8;
  host::Ref<host::SoundSource> fire2Audio, fire3Audio, emptyAudio, reloadAudio;
  host::Ref<host::SoundSource> special1Audio, special2Audio;  // the MAC10's, played by nothing
  host::Ref<host::Transform> muzzle;
  host::Ref<host::Transform> targetpoint;
  host::Ref<host::SpriteRenderer> muzzleflash, muzzleflash2;
  host::Ref<host::PointerBase> vrpointer;  // unset: the world's trigger input

  // ---- Internal ----
  host::Ref<host::Animator> anim;
  float muzzlevelocity = 910;
  std::vector<host::Ref<host::SceneObject>> npclist;  // every "npc_enemy" at start-up; read by nothing
  int fireanimtoplay = 0;
  std::string animtoplay;
  float reticleTimer = 0;
  int currentcarry_ammo = 0;
  int clip_size = 0;
  host::RaycastHit hitdoorTriggerInfo;

  const GunSpec& spec() const { return spec_; }
  // The rifle's differences, from which the other classes start.
  static GunSpec rifle_spec();

  // ---- Called by other code ----
  void Show();
  void Hide();
  void GiveAmmo(int amount);
  void setClipAmount(int clipsize) { clip_size = clipsize; }
  void setCarryAmount(int carryamount) { currentcarry_ammo = carryamount; }
  int GetClipAmmoAmount() const { return clip_size; }
  int GetAmmoTotalAmount() const { return currentcarry_ammo; }

  // ---- Called by clips (the shared ones; the class-named ones are below) ----
  void ShowMuzzleFlash();
  void HideMuzzleFlash();
  void setIdle();
  void PlaySound(host::SoundSource* source);

  // ---- No caller in code ----
  void Interact(host::SceneObject* sender);
  void HideRenderer();
  void ShowRenderer();
  void FireWeapon(int fireanimtoplay);
  bool ShootRayHitTriggerBox(host::Transform* target);

  // ---- The rays of a shot, each from the muzzle toward `target` ----
  bool ShootRayHitNpc(host::Transform* target);
  bool ShootBloodRayHitNpc(host::Transform* target);
  bool ShootRayMoveObject(host::Transform* target);
  bool ShootRay(host::Transform* target);

  void on_create() override;
  void on_start() override;
  void on_step() override;

 protected:
  explicit HitScanGun(const GunSpec& spec);
  // The class-named operations.
  void shot_attempt();          // FireAr15, FireMAC10...
  void shot_leaves_magazine();  // ar15Fire, mac10Fire...
  void finish_fire();           // finishAr15Fire...
  void reload();                // ar15Reload...
  void reload_end();            // ReloadAR15End...

  // The steps the shotgun shares.
  void start_gun();
  bool trigger_held() const;
  void count_down_reticle();
  bool cast(host::Transform* target, uint32_t mask, host::RaycastHit& out);
  void push(const host::RaycastHit& hit);
  void write_counts();
  void disable_enabled_flashes();
  // Gives the gun up: clears its ownership flag and draws `slot`.
  void give_up(int slot);
  void set_anim_bool(const char* name, bool on);
  void set_anim_int(const char* name, int v);
  bool anim_bool(const char* name) const;
  int anim_int(const char* name) const;

  static const uint32_t kNpcRayMask, kBloodRayMask, kMovableRayMask, kGeneralRayMask;

 private:
  host::SceneObject& view_object() const;
  // The flash sprites the class has (null where unset).
  std::array<host::SpriteRenderer*, 2> flashes() const;
  GunSpec spec_;
};

// Slot 2: the assault rifle.
class v_ar15 : public HitScanGun {
  HOST_TYPE(v_ar15)
 public:
  v_ar15();
  void FireAr15() { shot_attempt(); }
  void ar15Fire() { shot_leaves_magazine(); }
  void finishAr15Fire() { finish_fire(); }
  void ar15Reload() { reload(); }
  void ReloadAR15End() { reload_end(); }
};

// Slot 4.
class v_mac10 : public HitScanGun {
  HOST_TYPE(v_mac10)
 public:
  v_mac10();
  void FireMAC10() { shot_attempt(); }
  void mac10Fire() { shot_leaves_magazine(); }
  void finishMAC10Fire() { finish_fire(); }
  void mac10Reload() { reload(); }
  void ReloadMAC10End() { reload_end(); }
};

// Slot 3.
class v_rz4 : public HitScanGun {
  HOST_TYPE(v_rz4)
 public:
  v_rz4();
  void FireRZ4() { shot_attempt(); }
  void rz4Fire() { shot_leaves_magazine(); }
  void finishRZ4Fire() { finish_fire(); }
  void rz4Reload() { reload(); }
  void ReloadRZ4End() { reload_end(); }
};

// Slot 1: 15 rounds and, unless the scene gives it one, no spare, so its
// ammunition pickups go straight into the magazine.
class v_pistol : public HitScanGun {
  HOST_TYPE(v_pistol)
 public:
  v_pistol();
  void FirePistol() { shot_attempt(); }
  void pistolFire() { shot_leaves_magazine(); }
  void pistolReload() { reload(); }
  void ReloadPistolEnd() { reload_end(); }
  // The mask with bit (layer AND 31) set for each listed layer, inverted
  // when `aExclude` is set. Nothing calls it.
  static int CreateLayerMask(bool aExclude, const std::vector<int>& aLayers);
};

}  // namespace game

// Slot 5, the shotgun, in its own file; including this header gives every
// gun class.
#include "weapons/v_shotgun.h"
