#pragma once
// Weapons lying in the world. The player takes one by walking into its
// trigger volume or by clicking it; the pickup hands its slot and its
// ammunition to the rig's PickupWeapon and removes its weapon object. While
// it moves it clanks on collisions. One implementation serves the family;
// PickupSpec holds what differs between the classes.
#include "game_flow/game_object_base_class.h"
#include "host/audio/audio.h"
#include "host/core/math.h"

namespace game {

class PlayerMovement;

struct PickupSpec {
  int weapontype = 0;           // the weapon slot given
  int ammoclip = 0;             // default ammunition given
  bool keeps_scene_rig = false; // finds the rig at start only when unset
  bool moves_in_any_room = false;  // the movement test ignores the room flag
};

class WeaponPickup : public GameObjectBaseClass {
  HOST_TYPE(WeaponPickup)
 public:
  static constexpr float kMovingDistance = 0.05f;  // per frame, for the clank

  const int weapontype;  // one per class
  int ammoclip = 0;
  host::Ref<host::SceneObject> weapon;  // removed when taken
  host::Ref<PlayerMovement> MovingCharController;
  host::Ref<host::SoundSource> metalclank;  // the sound source on the pickup's object
  host::Vec3 prevpos;
  bool shouldplaysound = true;

  // Taking by click; bound to a pointer event on the pickup.
  void PickUpWeapon();

  bool taken() const { return taken_; }

  void on_start() override;
  void on_frame() override;
  void on_volume_enter(host::Collider& other) override;
  void on_collision_enter(const host::Collision& c) override;

 protected:
  explicit WeaponPickup(const PickupSpec& spec);
  // w_wedge: whether it may be taken now.
  virtual bool may_take() const { return true; }

 private:
  void take();
  PickupSpec spec_;
  bool taken_ = false;  // a second contact in the same step gives nothing more
};

class w_csk : public WeaponPickup {
  HOST_TYPE(w_csk)
 public:
  w_csk();
};
class w_pistol : public WeaponPickup {
  HOST_TYPE(w_pistol)
 public:
  w_pistol();
};
class w_m4 : public WeaponPickup {
  HOST_TYPE(w_m4)
 public:
  w_m4();
};
class w_rz4 : public WeaponPickup {
  HOST_TYPE(w_rz4)
 public:
  w_rz4();
};
class w_mac10 : public WeaponPickup {
  HOST_TYPE(w_mac10)
 public:
  w_mac10();
};
class w_shotgun : public WeaponPickup {
  HOST_TYPE(w_shotgun)
 public:
  w_shotgun();
};

// Clanks on every collision unless the clank is already playing.
class w_m4_sound : public host::Component {
  HOST_TYPE(w_m4_sound)
 public:
  host::Ref<host::SoundSource> metalclank;
  void on_start() override;
  void on_collision_enter(const host::Collision& c) override;
};

// Clanks on every collision.
class w_m4physcollision : public host::Component {
  HOST_TYPE(w_m4physcollision)
 public:
  host::Ref<host::SoundSource> metalclank;
  void on_start() override;
  void on_collision_enter(const host::Collision& c) override;
};

}  // namespace game
