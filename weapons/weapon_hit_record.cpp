/*
 * Fills the shared hit record and sends its damage; requests are raised here and left for the
 * pollers to clear.
 */
#include "weapons/weapon_hit_record.h"

#include "host/physics/collider.h"
#include "host/scene/scene_object.h"
#include "host/scene/world.h"

namespace game {

void WeaponHitRecord::note_npc_hit(const host::RaycastHit& hit) {
  host::Collider& part = *hit.collider;
  Hit = hit;
  colliderObjectName = part.transform().root().object().name;
  colliderTagName = part.object().tag;
}

bool WeaponHitRecord::want_bullet_hole(int kind, bool on_movable) {
  // Kind 0 is a real surface, so only negative kinds are refused; an earlier request then stays in
  // place.
  if (kind < 0) return false;
  placebullethole = true;
  bulletholetype = kind;
  if (on_movable) isbulletholeonmovable = true;
  return true;
}

void WeaponHitRecord::send_damage(host::World& world, host::Collider& struck) const {
  host::Ref<host::SceneObject> root(&struck.transform().root().object());
  world.send(struck.object(), "TakeDamage", damage);
  if (root) world.send(*root, "TakeDamage", damage);
}

}  // namespace game
