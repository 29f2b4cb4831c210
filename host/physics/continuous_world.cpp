// Continuous collision detection for compound bodies; see
// internal/continuous_world.h. The sweep follows the rules of Bullet's own
// for convex bodies: nothing the body already touches, nothing without
// contact response, only what the pair filters let it collide with, and no
// stop for motion along or away from a surface (within Bullet's allowed CCD
// penetration).
#include "host/physics/internal/continuous_world.h"

namespace host::physics_detail {

namespace {

// Closest-hit callback for the sweep of one compound body. The sweep asks needsCollision which
// objects may count, then passes the hits on them to addSingleResult; a hit refused there leaves
// m_closestHitFraction as it was, so something farther along can still stop the body.
struct FirstSolidHit : btCollisionWorld::ClosestConvexResultCallback {
  FirstSolidHit(btRigidBody* me, const btVector3& from, const btVector3& to, btOverlappingPairCache* pairs,
                btDispatcher* dispatcher, btScalar allowed_penetration)
      : ClosestConvexResultCallback(from, to),
        me(me),
        pairs(pairs),
        dispatcher(dispatcher),
        allowed_penetration(allowed_penetration) {
    // The base needsCollision compares these with the other proxy's group and mask, so the sweep
    // has to carry the body's own filter instead of the callback's defaults.
    m_collisionFilterGroup = me->getBroadphaseProxy()->m_collisionFilterGroup;
    m_collisionFilterMask = me->getBroadphaseProxy()->m_collisionFilterMask;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (other == me || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
    btBroadphaseProxy* mine = me->getBroadphaseHandle();
    // Asked only when a filter callback is installed; without one the pair cache would just repeat
    // the group and mask test made above.
    if (pairs->getOverlapFilterCallback() && !pairs->needsBroadphaseCollision(proxy, mine)) return false;
    if (!dispatcher->needsCollision(me, other) || !dispatcher->needsResponse(me, other)) return false;
    // Already touching it: the contact handles that pair.
    if (btBroadphasePair* pair = pairs->findPair(mine, proxy); pair && pair->m_algorithm) {
      btManifoldArray manifolds;
      pair->m_algorithm->getAllContactManifolds(manifolds);
      // A pair can exist as soon as two boxes overlap, so only a manifold that holds contact
      // points counts as touching.
      for (int i = 0; i < manifolds.size(); ++i)
        if (manifolds[i]->getNumContacts() > 0) return false;
    }
    return true;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normal_in_world) override {
    if (hit.m_hitCollisionObject == me) return 1;
    btVector3 normal = normal_in_world ? hit.m_hitNormalLocal
                                       : hit.m_hitCollisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
    // The dot product is the motion against the surface, negative when moving into it. With 0.04
    // allowed, moving 0.5 straight down onto a floor gives -0.5 and is kept; sliding along it
    // gives 0 and is ignored.
    if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -allowed_penetration) return 1;
    return ClosestConvexResultCallback::addSingleResult(hit, normal_in_world);
  }

  btRigidBody* me;
  btOverlappingPairCache* pairs;
  btDispatcher* dispatcher;
  btScalar allowed_penetration;
};

}  // namespace

void ContinuousWorld::integrateTransforms(btScalar dt) {
  stops_.clear();
  const btDispatcherInfo& info = getDispatchInfo();
  // With continuous detection off the loop does not run, and the step is Bullet's plain one.
  for (int i = 0; info.m_useContinuous && i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // Convex bodies get Bullet's own sweep.
    if (!body->isActive() || body->isStaticOrKinematicObject() || body->getCollisionShape()->isConvex()) continue;
    // Both sides of the comparison below are squared lengths: a threshold of 0.01 lets moves up to
    // 0.1 go unswept. Zero means the body did not ask for continuous detection.
    const btScalar threshold = body->getCcdSquareMotionThreshold();
    if (threshold <= 0 || !body->getBroadphaseProxy()) continue;
    const btTransform& from = body->getWorldTransform();
    btTransform to;
    body->predictIntegratedTransform(dt, to);
    if ((to.getOrigin() - from.getOrigin()).length2() <= threshold) continue;
    FirstSolidHit hits(body, from.getOrigin(), to.getOrigin(), getBroadphase()->getOverlappingPairCache(),
                       getDispatcher(), info.m_allowedCcdPenetration);
    btSphereShape sphere(body->getCcdSweptSphereRadius());
    // Only the translation is swept, since turning a sphere changes nothing.
    to.setBasis(from.getBasis());
    convexSweepTest(&sphere, from, to, hits);
    if (!hits.hasHit() || hits.m_closestHitFraction >= 1) continue;
    Stop s{body, {}};
    // Predicting again for the shortened time cuts the rotation as well as the path: a hit at 0.25
    // of a 0.02 step gives the pose after 0.005.
    body->predictIntegratedTransform(dt * hits.m_closestHitFraction, s.at);
    stops_.push_back(s);
  }
  // The sweeps above need every body at its pose from the start of the step, so the stops are
  // gathered first. This call then moves the swept bodies the full way, and the loop after it puts
  // them back at their stops; run earlier, the stops would be overwritten.
  btDiscreteDynamicsWorld::integrateTransforms(dt);
  for (const Stop& s : stops_) s.body->proceedToTransform(s.at);
}

}  // namespace host::physics_detail
