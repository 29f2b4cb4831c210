#pragma once
// What a weapon view knows of its last shot or blow, and the effects still to
// be spawned for it. The view writes it; the NPCs, the blood spawner and the
// bullet-hole spawner poll the record of the view in hand and clear what they
// have served.
#include <initializer_list>
#include <string>

#include "host/physics/physics.h"

namespace host {
class World;
}

namespace game {

struct WeaponHitRecord {
  // Damage per hit in force; also the amount of the "TakeDamage" message.
  int damage = 0;
  // Root object name and body-part tag of the NPC collider struck ("" when none).
  std::string colliderObjectName;
  std::string colliderTagName;
  bool placebloodparticleeffect = false;
  bool placebloodstain = false;
  bool placebullethole = false;
  // Surface kind of the wanted hole: 0 metal, 1 tile, 2 drywall, 3 glass, 4 dirt.
  int bulletholetype = 0;
  bool isbulletholeonmovable = false;
  host::RaycastHit hitInfo;          // NPC ray, then the general ray when cast
  host::RaycastHit movablehitInfo;   // movable-object ray
  host::RaycastHit hitBloodRayInfo;  // blood ray
  host::RaycastHit Hit;              // copy of hitInfo at an NPC hit

  int getDamageDealt() const { return damage; }
  std::string getColliderToDamage() const { return colliderObjectName; }
  void setColliderToDamage(const std::string& name) { colliderObjectName = name; }
  std::string getColliderTagToDamage() const { return colliderTagName; }
  void setColliderTagToDamage(const std::string& tagname) { colliderTagName = tagname; }
  host::RaycastHit getCollider() const { return Hit; }
  void setCollider(const host::RaycastHit& hit) { Hit = hit; }
  bool NeedsBloodParticle() const { return placebloodparticleeffect; }
  void SetNeedsBloodParticle(bool on) { placebloodparticleeffect = on; }
  bool NeedsBloodStain() const { return placebloodstain; }
  void SetNeedsBloodStain(bool on) { placebloodstain = on; }
  bool NeedsBulletHole() const { return placebullethole; }
  void SetNeedsBulletHole(bool on) { placebullethole = on; }
  int getBulletHoleType() const { return bulletholetype; }
  void setBulletHoleType(int type) { bulletholetype = type; }
  bool isOnMovable() const { return isbulletholeonmovable; }
  void setIsOnMovable(bool on) { isbulletholeonmovable = on; }
  host::RaycastHit getRayCastHitInfo() const { return hitInfo; }
  host::RaycastHit getRayCastHitMovableInfo() const { return movablehitInfo; }
  host::RaycastHit getBloodRayCastHitInfo() const { return hitBloodRayInfo; }

  // Notes `hit`, a ray's hit on an NPC body part: the copy the NPC reads and
  // the struck part's root name and tag.
  void note_npc_hit(const host::RaycastHit& hit);
  // Asks for a bullet hole of surface `kind`; false, asking nothing, for a
  // negative kind (a surface that takes no hole).
  bool want_bullet_hole(int kind, bool on_movable);
  // Sends "TakeDamage" with `damage` to the struck collider's object and its root.
  void send_damage(host::World& world, host::Collider& struck) const;
};

// The record of weapon slot `slot` among the records of the views of slots
// 0, 1, 2... in that order; null for a slot outside them.
inline WeaponHitRecord* record_for_slot(int slot, std::initializer_list<WeaponHitRecord*> by_slot) {
  return slot >= 0 && slot < static_cast<int>(by_slot.size()) ? by_slot.begin()[slot] : nullptr;
}

}  // namespace game
