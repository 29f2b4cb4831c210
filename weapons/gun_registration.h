/*
 * Lists the members a gun class inherits from HitScanGun on that class's own type builder, so that
 * each class shows them as if it had declared them. A gun passes its builder and its GunSpec to
 * the one function here, which adds the shared fields first and the operations last. Three
 * switches in the spec leave out fields that do not apply to a class; the members still exist in
 * the object, only their registration is dropped.
 */
#pragma once
// The fields and operations every gun class registers as its own copy, with
// the class's differences taken from its GunSpec.
#include "host/reflect/registry.h"
#include "weapons/hitscan_gun.h"

namespace game {

// C must derive from HitScanGun, without ambiguity and not virtually, or the member-pointer casts
// below do not compile.
template <class C>
void register_gun(host::TypeBuilder<C>& t, const GunSpec& spec) {
  using G = HitScanGun;
  using Sound = host::Ref<host::SoundSource>;
  // The address of an inherited member has the type of a HitScanGun member pointer, even when
  // reached through C. The cast turns it into a member pointer of C, the class this builder
  // describes. The type written in the cast must match the declared one, so changing a field's
  // type in HitScanGun stops the build here until this line follows.
  t.field("playerhealth", static_cast<host::Ref<player_health> C::*>(&G::playerhealth),
          "the player's display; found at start-up");
  t.field("MovingCharController", static_cast<host::Ref<PlayerMovement> C::*>(&G::MovingCharController),
          "the player rig; found at start-up");
  t.field("viewobject", static_cast<host::Ref<host::SceneObject> C::*>(&G::viewobject),
          "switched by Show and Hide; unset: the view's own object");
  t.field("automaticfire", static_cast<bool C::*>(&G::automaticfire), "fire every step while the trigger is held");
  // Where the switch is off, the push keeps the value the code gives it and is not offered as a
  // field.
  if (spec.muzzlevelocity_in_scene)
    t.field("muzzlevelocity", static_cast<float C::*>(&G::muzzlevelocity), "push given to a struck rigid body");
  t.field("npcenemy", static_cast<std::vector<host::Ref<host::Component>> C::*>(&G::npcenemy), "read by nothing");
  t.field("reticleMaxLength", static_cast<float C::*>(&G::reticleMaxLength), "seconds given to the reticle timer");
  t.field("fireweapon", static_cast<bool C::*>(&G::fireweapon), "a shot's firing animation is under way");
  t.field("isfiring", static_cast<bool C::*>(&G::isfiring), "the firing clip has not yet taken its round");
  t.field("reloading", static_cast<bool C::*>(&G::reloading), "a reload is under way");
  t.field("default_clip_size", static_cast<int C::*>(&G::default_clip_size), "magazine capacity");
  t.field("default_maxcarryammo", static_cast<int C::*>(&G::default_maxcarryammo), "most spare ammunition");
  t.field("default_damage", static_cast<int C::*>(&G::default_damage), "damage per hit");
  t.field("fire2Audio", static_cast<Sound C::*>(&G::fire2Audio), "shot sound");
  t.field("fire3Audio", static_cast<Sound C::*>(&G::fire3Audio), "shot sound");
  t.field("emptyAudio", static_cast<Sound C::*>(&G::emptyAudio), "played by nothing");
  t.field("reloadAudio", static_cast<Sound C::*>(&G::reloadAudio), "reload sound");
  // One switch covers both sounds, so a class registers the pair or neither.
  if (spec.special_audio) {
    t.field("special1Audio", static_cast<Sound C::*>(&G::special1Audio), "played by nothing");
    t.field("special2Audio", static_cast<Sound C::*>(&G::special2Audio), "played by nothing");
  }
  t.field("muzzle", static_cast<host::Ref<host::Transform> C::*>(&G::muzzle), "ray origin");
  t.field("targetpoint", static_cast<host::Ref<host::Transform> C::*>(&G::targetpoint), "aim point");
  t.field("muzzleflash", static_cast<host::Ref<host::SpriteRenderer> C::*>(&G::muzzleflash), "flash sprite");
  // Guards the second sprite only; the first flash is registered for every gun.
  if (spec.second_flash)
    t.field("muzzleflash2", static_cast<host::Ref<host::SpriteRenderer> C::*>(&G::muzzleflash2),
            "second flash sprite");
  t.field("vrpointer", static_cast<host::Ref<host::PointerBase> C::*>(&G::vrpointer),
          "pointer whose trigger is polled; unset: the world's trigger input");

  // Operations are handed over as plain HitScanGun member functions, without the cast the fields
  // need. Every class gets the same twelve, whatever its spec says.
  t.op("Show", &G::Show);
  t.op("Hide", &G::Hide);
  t.op("GiveAmmo", &G::GiveAmmo);
  t.op("setClipAmount", &G::setClipAmount);
  t.op("setCarryAmount", &G::setCarryAmount);
  t.op("ShowMuzzleFlash", &G::ShowMuzzleFlash);
  t.op("HideMuzzleFlash", &G::HideMuzzleFlash);
  t.op("PlaySound", &G::PlaySound);
  t.op("Interact", &G::Interact);
  t.op("HideRenderer", &G::HideRenderer);
  t.op("ShowRenderer", &G::ShowRenderer);
  t.op("FireWeapon", &G::FireWeapon);
}

}  // namespace game
