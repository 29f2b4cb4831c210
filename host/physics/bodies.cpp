// Registration of colliders and rigid bodies, from their enable, disable
// and destroy steps, and the state a registered body reads from Bullet
// (velocities, sleep, centre of mass). Registration only records the change;
// the structure is brought up to date at the next sync.
#include "host/physics/internal/physics_world.h"
#include "host/scene/scene_object.h"

namespace host {

using namespace physics_detail;
using Impl = Physics::Impl;

void Physics::add_collider(Collider& c) {
  if (c.rec_) return;
  Impl& m = *impl_;
  auto rec = std::make_unique<ColliderRec>();
  rec->impl = &m;
  rec->c = &c;
  rec->obj = &c.object();
  rec->t = &c.transform();
  rec->ref = Ref<Collider>(&c);
  rec->seq = m.next_seq++;
  // The slot is the record's index in the vector; removal relies on it to find the record without
  // a search, so it must follow every move.
  rec->slot = m.colliders.size();
  c.rec_ = rec.get();
  c.physics_ = this;
  m.colliders.push_back(std::move(rec));
  m.structure_dirty = true;
}

// Unregisters without freeing: the record is marked dead and handed to dead_colliders, so its
// address stays valid after this call. A second call finds rec_ null and does nothing.
void Physics::remove_collider(Collider& c) {
  ColliderRec* rec = c.rec_;
  if (!rec) return;
  Impl& m = *impl_;
  c.rec_ = nullptr;
  rec->dead = true;
  m.end_pairs_of(rec->seq);
  size_t slot = rec->slot;
  std::unique_ptr<ColliderRec> owned = std::move(m.colliders[slot]);
  // Fills the gap with the last record: removing slot 1 of 4 moves slot 3 into 1. When the removed
  // record is itself last, its entry is already null and writing its slot would crash, hence the
  // test.
  if (slot + 1 != m.colliders.size()) {
    m.colliders[slot] = std::move(m.colliders.back());
    m.colliders[slot]->slot = slot;
  }
  m.colliders.pop_back();
  m.dead_colliders.push_back(std::move(owned));
  m.structure_dirty = true;
}

void Physics::collider_changed(Collider& c) {
  if (!c.rec_) return;
  // The record's flag says which collider changed, the world's flag that some collider did.
  // Nothing is rebuilt here.
  c.rec_->settings_dirty = true;
  impl_->settings_dirty = true;
}

void Physics::add_body(Rigidbody& b) {
  if (b.rec_) return;
  Impl& m = *impl_;
  auto rec = std::make_unique<BodyRec>();
  rec->impl = &m;
  rec->rb = &b;
  rec->seq = m.next_seq++;
  rec->t = &b.transform();
  rec->ref = Ref<Rigidbody>(&b);
  rec->slot = m.bodies.size();
  btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &rec->empty, btVector3(1, 1, 1));
  rec->obj.obj = std::make_unique<btRigidBody>(ci);
  // This pointer into the record stays good when the vector grows, because the record lives on the
  // heap and only its owning pointer moves.
  rec->obj.obj->setUserPointer(&rec->obj);
  // Restores the velocities that remove_body saved, so a body disabled in motion carries on with
  // them when enabled again.
  rec->obj.obj->setLinearVelocity(bt(b.velocity_));
  rec->obj.obj->setAngularVelocity(bt(b.angular_velocity_));
  rec->obj.body = rec.get();
  rec->obj.shapeless = true;
  b.rec_ = rec.get();
  b.physics_ = this;
  // Registered colliders at or below this object may now belong to the new body, so they are
  // marked to be placed again.
  for (Collider* c : b.object().get_all_in_children<Collider>(true))
    if (c->rec_) c->rec_->needs_placement = true;
  m.bodies.push_back(std::move(rec));
  m.structure_dirty = true;
}

void Physics::remove_body(Rigidbody& b) {
  BodyRec* rec = b.rec_;
  if (!rec) return;
  Impl& m = *impl_;
  // Bullet holds the current velocities while the body is registered; they are copied back before
  // the link to the record is cut.
  b.velocity_ = vec(rec->obj.obj->getLinearVelocity());
  b.angular_velocity_ = vec(rec->obj.obj->getAngularVelocity());
  b.rec_ = nullptr;
  rec->dead = true;
  size_t slot = rec->slot;
  std::unique_ptr<BodyRec> owned = std::move(m.bodies[slot]);
  if (slot + 1 != m.bodies.size()) {
    m.bodies[slot] = std::move(m.bodies.back());
    m.bodies[slot]->slot = slot;
  }
  m.bodies.pop_back();
  m.dead_bodies.push_back(std::move(owned));
  m.structure_dirty = true;
}

Vec3 Physics::body_velocity(const Rigidbody& b, bool angular) const {
  // The body must be registered: rec_ is dereferenced without a check, here and in the functions
  // below.
  const btRigidBody& o = *b.rec_->obj.obj;
  return vec(angular ? o.getAngularVelocity() : o.getLinearVelocity());
}

void Physics::set_body_velocity(Rigidbody& b, Vec3 v, bool angular) {
  // One NaN or infinity would spread through the solver, so such a value is logged and the old
  // velocity kept.
  if (!finite(v)) {
    world().log().error("physics: velocity must be finite, got " + v.str(), b.name());
    return;
  }
  btRigidBody& o = *b.rec_->obj.obj;
  if (angular)
    o.setAngularVelocity(bt(v));
  else
    o.setLinearVelocity(bt(v));
  // Bullet does not move a sleeping body, so a new velocity would have no effect without waking
  // it.
  o.activate(true);
}

bool Physics::body_sleeping(const Rigidbody& b) const {
  const BodyRec& r = *b.rec_;
  // Kinematic bodies, and bodies not in the Bullet world, report awake whatever their activation
  // state.
  return !r.kinematic && r.obj.in_world && r.obj.obj->getActivationState() == ISLAND_SLEEPING;
}

void Physics::body_set_sleeping(Rigidbody& b, bool sleep) {
  BodyRec& r = *b.rec_;
  btRigidBody& o = *r.obj.obj;
  if (r.kinematic) return;
  if (sleep) {
    // Velocities are cleared first, so that the body does not resume its old motion when something
    // wakes it.
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    o.setActivationState(ISLAND_SLEEPING);
  } else {
    o.activate(true);
  }
}

Vec3 Physics::body_center_of_mass(const Rigidbody& b) const {
  const BodyRec& r = *b.rec_;
  const Transform& t = b.transform();
  // Scale is not applied, so com_local has to be in world units already. With com_local (0, 1, 0),
  // an object at (5, 0, 0) turned 180 degrees about z gives (5, -1, 0).
  return t.position() + t.rotation() * r.com_local;
}

}  // namespace host
