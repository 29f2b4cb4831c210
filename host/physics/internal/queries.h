#pragma once
// Ray casts and overlap tests against the physics world, and the Bullet
// callbacks they run through: the broadphase ray walk that tests each
// collider it passes, the triangle callback that counts a ray's crossings
// of a concave mesh, and the contact test that collects what a probe sphere
// touches. Queries see layers through their mask and trigger volumes when
// the world says so.
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_set>
#include <vector>

#include "host/physics/internal/bodies.h"

namespace host::physics_detail {

struct RayHitOut {
  ColliderRec* rec = nullptr;
  float t = 0;
  Vec3 normal;  // world
  int tri = -1;
};

using RayHitFn = std::function<void(const RayHitOut&)>;

// Walks the proxies along a ray and tests each collider it may see.
struct RayBroadphaseCallback : btBroadphaseRayCallback {
  RayBroadphaseCallback(const Physics::Impl& impl, Vec3 origin, Vec3 dir, float maxd, uint32_t mask,
                        const RayHitFn& on_hit);
  bool process(const btBroadphaseProxy* proxy) override;

  const Physics::Impl& impl;
  Vec3 origin, dir;
  float maxd;
  uint32_t mask;
  const RayHitFn& on_hit;
};

// Every crossing of a ray with a concave mesh; the nearest is the hit.
struct MeshRay : btTriangleRaycastCallback {
  MeshRay(const btVector3& from, const btVector3& to, float len) : btTriangleRaycastCallback(from, to), length(len) {}
  btScalar reportHit(const btVector3& n, btScalar fraction, int, int triangle) override;
  // Crossings, counting those closer together than rounding as one.
  int crossings();

  float length;
  std::vector<float> ts;
  float best = std::numeric_limits<float>::infinity();
  Vec3 normal;
  int tri = -1;
};

// The colliders a probe object touches.
struct SphereOverlap : btCollisionWorld::ContactResultCallback {
  SphereOverlap(const Physics::Impl& impl, const btCollisionObject* probe, uint32_t mask)
      : impl(impl), probe(probe), mask(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override;

  const Physics::Impl& impl;
  const btCollisionObject* probe;
  uint32_t mask;
  std::unordered_set<ColliderRec*> found;
};

}  // namespace host::physics_detail
