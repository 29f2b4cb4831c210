#pragma once
// Ray casts and overlap tests against the physics world, and the Bullet
// callbacks they run through: the ray result callback that keeps each
// collider's nearest hit, the triangle callback that counts a ray's
// crossings of a concave mesh, and the contact test that collects what a
// probe sphere touches. Queries see layers through their mask and trigger
// volumes when the world says so.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cstdint>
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

// Every collider a ray meets, nearest hit of each, from Bullet's ray test.
// It applies the layer mask (per object and per compound child) and the
// trigger rule; a hit at the ray's very start means the ray starts inside
// that collider, which then is not reported.
struct RayHits : btCollisionWorld::RayResultCallback {
  RayHits(const Physics::Impl& impl, Vec3 origin, Vec3 dir, float length, uint32_t mask)
      : impl(impl), origin(origin), dir(dir), length(length), mask(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normal_in_world) override;
  // The hits, nearest first (ties: the collider registered first).
  std::vector<RayHitOut> sorted();
  void polish(const btConvexShape& shape, const btTransform& where, float& t, Vec3& n) const;

  const Physics::Impl& impl;
  Vec3 origin, dir;
  float length;
  uint32_t mask;
  std::vector<RayHitOut> hits;  // one per collider
};

// Every crossing of a ray with a concave mesh: an odd count both ways means
// the ray starts enclosed by the mesh.
struct MeshCrossings : btTriangleRaycastCallback {
  MeshCrossings(const btVector3& from, const btVector3& to, float len) : btTriangleRaycastCallback(from, to), length(len) {}
  btScalar reportHit(const btVector3& n, btScalar fraction, int, int triangle) override;
  // Crossings, counting those closer together than rounding as one.
  int crossings();

  float length;
  std::vector<float> ts;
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
