#pragma once
// Which pairs of Bullet objects may touch: the broadphase filter (the layer
// matrix, at least one rigid body, never two parts of one body) and, inside
// compounds, the child-pair test on the two colliders' layers. Impl's
// structure and sync steps (structure.cpp) keep Bullet's objects in line
// with the colliders and bodies of the scene.
#include <btBulletCollisionCommon.h>

#include "host/physics/internal/bodies.h"

namespace host::physics_detail {

bool pair_allowed(const ObjData& a, const ObjData& b);

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's compound child-pair callback: the layers of the two colliders.
bool child_pair_allowed(const btCollisionShape* s0, const btCollisionShape* s1);

}  // namespace host::physics_detail
