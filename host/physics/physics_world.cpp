// The Bullet world of a physics service: its set-up (gravity, the pair
// filters), its tear-down (every Bullet object out of the world, every
// component let go), the layer masks and the small operations the other
// physics sources share (adding and removing objects, waking what a change
// touches, the poses of transforms and colliders).
#include "host/physics/internal/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "host/scene/scene_object.h"

namespace host {

using namespace physics_detail;
using Impl = Physics::Impl;

Impl::Impl(Physics& s, World& w) : self(s), world(w) {
  for (uint32_t& m : matrix) m = 0xFFFFFFFFu;
  dyn.setGravity(btVector3(0, -9.81f, 0));
  dyn.setForceUpdateAllAabbs(false);
  // Boxes and hulls meet triangles and each other with face contacts.
  dyn.getDispatchInfo().m_enableSatConvex = true;
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  gCompoundChildShapePairCallback = &child_pair_allowed;
  gCompoundCompoundChildShapePairCallback = &child_pair_allowed;
}

Impl::~Impl() {
  for (auto& r : colliders) {
    remove_own(*r);
    if (r->c) {
      r->c->rec_ = nullptr;
      r->c->physics_ = nullptr;
    }
  }
  for (auto& r : dead_colliders) remove_own(*r);
  for (auto& b : bodies) {
    remove_obj(b->obj);
    if (b->rb) {
      b->rb->rec_ = nullptr;
      b->rb->physics_ = nullptr;
    }
  }
  for (auto& b : dead_bodies) remove_obj(b->obj);
}

uint32_t Impl::mask_for(uint32_t bits) const {
  uint32_t m = 0;
  for (int i = 0; i < kLayerCount; ++i)
    if (bits & (1u << i)) m |= matrix[i];
  return m;
}

int Impl::layer_of(const Collider& c) { return layer_in(c.object().layer); }

void Impl::remove_obj(ObjData& d) {
  if (d.in_world && d.obj) dyn.removeRigidBody(d.obj.get());
  d.in_world = false;
}

void Impl::add_obj(ObjData& d) {
  dyn.addRigidBody(d.obj.get(), 1, -1);
  d.in_world = true;
}

// Wakes the dynamic bodies whose boxes touch the given one.
void Impl::wake_aabb(const btVector3& lo, const btVector3& hi) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!o->isStaticOrKinematicObject()) o->activate(true);
      return true;
    }
  } waker;
  fresh_aabbs();
  broadphase.aabbTest(lo - btVector3(0.05f, 0.05f, 0.05f), hi + btVector3(0.05f, 0.05f, 0.05f), waker);
}

void Impl::fresh_aabbs() {
  if (!aabbs_stale) return;
  aabbs_stale = false;
  dyn.updateAabbs();
}

void Impl::wake_around(ObjData& d) {
  if (!d.in_world || !d.obj) return;
  btVector3 lo, hi;
  d.obj->getCollisionShape()->getAabb(d.obj->getWorldTransform(), lo, hi);
  wake_aabb(lo, hi);
}

Pose Impl::shape_pose_of(const Collider& c) {
  const Transform& t = c.transform();
  Vec3 center;
  switch (c.shape()) {
    case ColliderShape::Box: center = static_cast<const BoxCollider&>(c).center; break;
    case ColliderShape::Sphere: center = static_cast<const SphereCollider&>(c).center; break;
    case ColliderShape::Capsule: center = static_cast<const CapsuleCollider&>(c).center; break;
    case ColliderShape::Mesh: break;
  }
  Quat q = t.rotation();
  return {t.position() + q * scale(t.lossy_scale(), center), q};
}

BodyRec* Impl::resolve_body(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (const auto& comp : t->object().components())
      if (Rigidbody* rb = SceneObject::as<Rigidbody>(*comp); rb && rb->rec_ && !rb->rec_->dead) return rb->rec_;
  return nullptr;
}

}  // namespace host
