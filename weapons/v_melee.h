#pragma once
// The melee views, the blade (slot 0) and the fuel wedge (slot 6): shown and
// hidden by the weapon manager, with the hit record the NPCs poll. The swing
// and the blow are not built yet; their fire operations do nothing.
#include "host/anim/animator.h"
#include "host/audio/audio.h"
#include "host/scene/component.h"
#include "host/vr/pointer.h"
#include "weapons/weapon_hit_record.h"

namespace game {

class player_health;

class MeleeView : public host::Component, public WeaponHitRecord {
  HOST_TYPE(MeleeView)
 public:
  host::Ref<player_health> playerhealth;
  host::Ref<host::SceneObject> viewobject;  // unset: the view's own object
  host::Ref<host::Transform> muzzle;
  host::Ref<host::Transform> targetpoint;
  host::Ref<host::SoundSource> swingAudio, impactAudio, impact2Audio;
  host::Ref<host::PointerBase> vrpointer;
  bool automaticfire = false;
  int default_damage = 8;

  bool fireweapon = false;
  bool isfiring = false;
  bool hitcenter1 = false, hitcenter2 = false, hitcenter3 = false, hitkill = false;
  bool isidle = false;

  // Activates the view and hides the ammunition counts of the display.
  void Show();
  // Deactivates the view and shows the ammunition counts again.
  void Hide();

  void on_create() override { damage = default_damage; }

 protected:
  MeleeView() = default;

 private:
  host::SceneObject& view_object() const { return viewobject ? *viewobject : object(); }
};

class v_csk : public MeleeView {
  HOST_TYPE(v_csk)
 public:
  void fireCSK() {}
};

class v_wedge : public MeleeView {
  HOST_TYPE(v_wedge)
 public:
  void fireWedge() {}
};

}  // namespace game
