/*
 * Turns contact with the player, or a click, into a single hand-over of a slot and its ammunition
 * to the rig, and plays the impact clanks. Both routes apply their own refusal rules and then meet
 * in take(), whose latch lets the hand-over happen once. Apart from that, on_frame compares
 * positions between frames and leaves the result in shouldplaysound for the collision handler. The
 * concrete classes differ mainly in the spec they pass.
 */
#include "weapons/weapon_pickup.h"

#include "game_flow/player_movement.h"
#include "game_flow/trigger.h"
#include "host/physics/collider.h"
#include "host/scene/world.h"
#include "weapons/w_wedge.h"

namespace game {

WeaponPickup::WeaponPickup(const PickupSpec& spec) : weapontype(spec.weapontype), spec_(spec) {
  ammoclip = spec.ammoclip;
}

// Spec order is slot, ammunition, keeps_scene_rig, moves_in_any_room: the pistol's {1, 15, false,
// true} gives slot 1 with 15 ammunition and tests its movement whatever the room flag says.
w_csk::w_csk() : WeaponPickup({0, 0, true, false}) {}
w_pistol::w_pistol() : WeaponPickup({1, 15, false, true}) {}
w_m4::w_m4() : WeaponPickup({2, 30, false, false}) {}
w_rz4::w_rz4() : WeaponPickup({3, 32, false, false}) {}
w_mac10::w_mac10() : WeaponPickup({4, 32, false, false}) {}
w_shotgun::w_shotgun() : WeaponPickup({5, 6, false, false}) {}
w_wedge::w_wedge() : WeaponPickup({6, 0, false, false}) {}

void WeaponPickup::on_start() {
  // The search is skipped only for a pickup that keeps its scene rig and has one set; otherwise
  // its result replaces the rig that was set.
  if (!spec_.keeps_scene_rig || !MovingCharController)
    MovingCharController.reset(world().find_component<PlayerMovement>());
  metalclank.reset(get<host::SoundSource>());
  prevpos = transform().position();
}

void w_wedge::on_start() {
  playercanpickup = playercanhave;
  WeaponPickup::on_start();
}

void WeaponPickup::on_frame() {
  // While the room flag holds the test back, prevpos and shouldplaysound keep their last values,
  // so the first frame afterwards measures the whole move made meanwhile.
  if (!spec_.moves_in_any_room && !GAMEOBJECTACTIVEANDON) return;
  const host::Vec3 at = transform().position();
  shouldplaysound = (at - prevpos).length() >= kMovingDistance;
  prevpos = at;
}

void WeaponPickup::on_collision_enter(const host::Collision&) {
  if (shouldplaysound && metalclank) metalclank->play();
}

void WeaponPickup::on_volume_enter(host::Collider& other) {
  if (!is_player_contact(other) || !may_take() || !MovingCharController) return;
  PlayerMovement& rig = *MovingCharController;
  // Contact still takes a weapon that is already in hand when its ammunition is short;
  // PickUpWeapon refuses the slot in hand whatever its ammunition.
  if (rig.getActiveWeapon() == weapontype && rig.isAmmoFull(weapontype)) return;
  take();
}

void WeaponPickup::PickUpWeapon() {
  if (!MovingCharController || MovingCharController->getActiveWeapon() == weapontype || !may_take()) return;
  take();
}

// Callers must have checked MovingCharController, which is used here untested. The latch stays
// set, so with `weapon` unset this call removes nothing and the pickup gives nothing again.
void WeaponPickup::take() {
  if (taken_) return;
  taken_ = true;
  MovingCharController->PickupWeapon(weapontype, ammoclip);
  if (weapon) world().destroy(*weapon);
}

// ---------------------------------------------------------------- clanks

void w_m4_sound::on_start() { metalclank.reset(get<host::SpatialAudioSource>()); }
void w_m4_sound::on_collision_enter(const host::Collision&) {
  if (metalclank && !metalclank->is_playing()) metalclank->play();
}

void w_m4physcollision::on_start() { metalclank.reset(get<host::SpatialAudioSource>()); }
void w_m4physcollision::on_collision_enter(const host::Collision&) {
  if (metalclank) metalclank->play();
}

// ---------------------------------------------------------------- registration

template <class C>
static void pickup_fields(host::TypeBuilder<C>& t) {
  using P = WeaponPickup;
  // &P::ammoclip points to a member of the base; the cast makes it a member pointer of C, the
  // class this builder describes.
  t.field("ammoclip", static_cast<int C::*>(&P::ammoclip), "ammunition given");
  t.field("weapon", static_cast<host::Ref<host::SceneObject> C::*>(&P::weapon), "the object removed when taken");
  t.field("MovingCharController", static_cast<host::Ref<PlayerMovement> C::*>(&P::MovingCharController),
          "the player rig");
  t.field("metalclank", static_cast<host::Ref<host::SoundSource> C::*>(&P::metalclank),
          "the clank; the sound source on the pickup's object at start");
  t.hidden("prevpos", static_cast<host::Vec3 C::*>(&P::prevpos));
  t.field("shouldplaysound", static_cast<bool C::*>(&P::shouldplaysound), "moved during the last frame");
  t.op("PickUpWeapon", &P::PickUpWeapon);
}

HOST_REGISTER(WeaponPickup, GameObjectBaseClass) {}
HOST_REGISTER(w_csk, WeaponPickup) { pickup_fields(t); }
HOST_REGISTER(w_pistol, WeaponPickup) { pickup_fields(t); }
HOST_REGISTER(w_m4, WeaponPickup) { pickup_fields(t); }
HOST_REGISTER(w_rz4, WeaponPickup) { pickup_fields(t); }
HOST_REGISTER(w_mac10, WeaponPickup) { pickup_fields(t); }
HOST_REGISTER(w_shotgun, WeaponPickup) { pickup_fields(t); }
HOST_REGISTER(w_wedge, WeaponPickup) {
  pickup_fields(t);
  t.field("playercanhave", &w_wedge::playercanhave, "may be taken from the start");
  t.field("playercanpickup", &w_wedge::playercanpickup, "the wedge can be taken only while set");
  t.op("setPlayerCanPickup", &w_wedge::setPlayerCanPickup);
}

HOST_REGISTER(w_m4_sound, host::Component) {
  t.field("metalclank", &w_m4_sound::metalclank, "the clank on the object");
}
HOST_REGISTER(w_m4physcollision, host::Component) {
  t.field("metalclank", &w_m4physcollision::metalclank, "the clank on the object");
}

}  // namespace game
