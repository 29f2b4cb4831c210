#pragma once
// What the two mark spawners share, the bullet holes (`bulletholes`) and the
// NPC blood (`NpcBlood`): both serve the requests that the weapon in the
// player's hand recorded, placing a template instance where the shot met a
// surface. Their differences stay with each class: which templates and
// sounds, how a template is drawn, what a mark rides on.
#include "host/core/random.h"
#include "host/data/template.h"
#include "host/physics/physics.h"
#include "weapons/weapon_hit_record.h"

namespace game::shot_marks {

// The hit that `get` reads from the record, kept in `kept`; with no record
// (a slot without a view) the one kept last.
inline const host::RaycastHit& read_hit(host::RaycastHit& kept, const WeaponHitRecord* r,
                                        host::RaycastHit (WeaponHitRecord::*get)() const) {
  if (r) kept = (r->*get)();
  return kept;
}

// An index into a list of `n` templates: any of them or, with `never_last`,
// any but the last of two or more; -1 for an empty list.
inline int draw(host::Random& random, int n, bool never_last) {
  if (n <= 0) return -1;
  if (!never_last) return random.range(0, n);
  return n == 1 ? 0 : random.range(0, n - 1);  // one entry draws nothing
}

// An instance of `templ` at the hit, lying on the struck surface (its up
// axis along the normal); under `carrier`, keeping its world pose, when one
// is given.
inline host::SceneObject& place_on_surface(host::World& world, const host::Template& templ,
                                           const host::RaycastHit& hit, host::Transform* carrier = nullptr) {
  host::SceneObject& mark = templ.instantiate(world, hit.point, host::Quat::from_to(host::Vec3::up(), hit.normal));
  if (carrier) mark.transform().set_parent(carrier, true);
  return mark;
}

}  // namespace game::shot_marks
