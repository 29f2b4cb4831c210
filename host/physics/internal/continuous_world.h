#pragma once
// Bullet's dynamics world with its continuous collision detection extended
// to compound bodies. Bullet sweeps only bodies of one convex shape, so a
// body made of a compound (every body with colliders off its centre or more
// than one) would pass through thin or hollow geometry in one step whatever
// its mode. Here such a body, when its CCD threshold is set and the step
// moves it farther than that, is swept as Bullet sweeps a convex body (a
// sphere of its swept radius along the motion of its centre) and stopped
// where the sphere first meets something solid it may collide with.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace host::physics_detail {

class ContinuousWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void integrateTransforms(btScalar dt) override;

 private:
  struct Stop {
    btRigidBody* body;
    btTransform at;
  };
  std::vector<Stop> stops_;  // kept for its room
};

}  // namespace host::physics_detail
