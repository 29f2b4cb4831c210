/*
 * Changes parents, rigid bodies and mesh colliders over a list of objects, one independent pass
 * per function; no earlier state is recorded, so detaching does not return an entry to a former
 * parent.
 */
#include "world/craft_children.h"

#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"

namespace game {

namespace {
constexpr float kWeightlessMass = 0.001f;

host::MeshCollider* first_mesh_collider(const host::SceneObject& o) {
  return o.get_in_children<host::MeshCollider>(true);
}
}  // namespace

void attach_child_objects(const ChildObjects& children, host::Transform& parent) {
  for (const auto& c : children)
    if (c) c->transform().set_parent(&parent, true);
}

void detach_child_objects(const ChildObjects& children) {
  for (const auto& c : children)
    if (c) c->transform().set_parent(nullptr, true);
}

void make_child_objects_non_kinematic(const ChildObjects& children) {
  for (const auto& c : children) {
    if (!c) continue;
    auto* body = c->get<host::Rigidbody>();
    // An entry without a body is left before the collider step, so its mesh collider stays as it
    // was; set_child_mesh_colliders_convex reaches such entries too.
    if (!body) continue;
    body->set_use_gravity(false);
    body->set_is_kinematic(false);
    body->set_mass(kWeightlessMass);
    if (auto* mc = first_mesh_collider(*c)) mc->set_convex(true);
  }
}

void set_child_mesh_colliders_convex(const ChildObjects& children, bool convex) {
  for (const auto& c : children)
    if (c)
      if (auto* mc = first_mesh_collider(*c)) mc->set_convex(convex);
}

}  // namespace game
