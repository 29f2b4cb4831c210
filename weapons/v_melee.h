#pragma once
// The melee views, the blade (slot 0) and the fuel wedge (slot 6). A swing
// plays one of three swing animations; the blow happens at the clip's
// `doRaycast` event: short rays from the muzzle toward the target point fill
// the hit record the NPCs, the blood and the mark spawners poll, push what
// they strike and send it "TakeDamage". One implementation serves both
// views; MeleeSpec holds their differences.
#include "host/anim/animator.h"
#include "host/audio/audio.h"
#include "host/physics/physics.h"
#include "host/scene/component.h"
#include "host/vr/pointer.h"
#include "weapons/weapon_hit_record.h"

namespace game {

class PlayerMovement;
class player_health;

// What tells the wedge from the blade.
struct MeleeSpec {
  bool root_tags_count = true;      // the NPC ray also counts an NPC's root tags
  bool movable_terrain = true;      // the movable ray marks "Terrain"
  bool consults_can_shoot = true;   // the automatic swing waits on PlayerCanShoot
};

class MeleeView : public host::Component, public WeaponHitRecord {
  HOST_TYPE(MeleeView)
 public:
  static constexpr float kReach = 2;  // length of the NPC, movable and general rays

  // ---- Scene fields ----
  host::Ref<player_health> playerhealth;
  host::Ref<host::SceneObject> viewobject;  // unset: the view's own object
  host::Ref<host::Transform> muzzle;
  host::Ref<host::Transform> targetpoint;
  host::Ref<host::SoundSource> swingAudio, impactAudio, impact2Audio;
  host::Ref<host::PointerBase> vrpointer;  // unset: the world's trigger input
  bool automaticfire = false;
  int default_damage = 8;
  float reticleMaxLength = 2;

  // ---- Internal ----
  float muzzlevelocity = 10;
  float reticleTimer = 0;
  bool fireweapon = false;  // a swing is under way
  // Copies of the animation parameters of the same names.
  bool isfiring = false, isidle = false;
  bool hitcenter1 = false, hitcenter2 = false, hitcenter3 = false, hitkill = false;
  host::Ref<PlayerMovement> MovingCharController;
  host::Ref<host::Animator> anim;

  // Activates the view and hides the ammunition counts of the display.
  void Show();
  // Deactivates the view and shows the ammunition counts again.
  void Hide();
  void ShowRenderer();
  void HideRenderer();
  void Interact(host::SceneObject* sender);
  // Selects swing animation n (0..3; others change nothing).
  void FireWeapon(int n);
  // The blow; an event of the swing clips.
  void doRaycast();
  // The end of the swing; an event at the end of the swing clips.
  void finishFiring();

  // The rays toward `target`, and along the muzzle's forward axis.
  bool ShootRayHitNpc(host::Transform* target);
  bool ShootBloodRayHitNpc(host::Transform* target);
  bool ShootRayMoveObject(host::Transform* target);
  bool ShootRay(host::Transform* target);
  bool ShootRayHitNpc();
  bool ShootBloodRayHitNpc();
  bool ShootRay();

  void on_create() override { damage = default_damage; }
  void on_start() override;
  void on_step() override;

 protected:
  explicit MeleeView(const MeleeSpec& spec) : spec_(spec) {}
  // fireCSK, fireWedge.
  void swing();

 private:
  host::SceneObject& view_object() const { return viewobject ? *viewobject : object(); }
  bool trigger_held() const;
  bool cast(host::Vec3 direction, float length, uint32_t mask, host::RaycastHit& out);
  bool cast_toward(host::Transform* target, float length, uint32_t mask, host::RaycastHit& out);
  bool counts_as_npc(const host::RaycastHit& hit) const;
  void set_param(const char* name, bool on, bool& copy);
  MeleeSpec spec_;
};

class v_csk : public MeleeView {
  HOST_TYPE(v_csk)
 public:
  v_csk() : MeleeView(MeleeSpec{}) {}
  void fireCSK() { swing(); }
};

class v_wedge : public MeleeView {
  HOST_TYPE(v_wedge)
 public:
  v_wedge() : MeleeView(MeleeSpec{false, false, false}) {}
  void fireWedge() { swing(); }
};

}  // namespace game
