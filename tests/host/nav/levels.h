#pragma once
// Small levels shared by the navigation tests and described in world units.
#include "host/nav/nav_mesh.h"

namespace nav_test {
using namespace host;

// A 20 x 20 floor (top at y = 0, x and z from -10 to 10) split by a wall
// along x = 0 from z = -10 to z = 6, leaving a 4 m gap at the far end; an
// island floor at x 20..26, z -3..3, out of reach.
inline NavTriangles wall_level() {
  NavTriangles t;
  t.add_box(Mat4::identity(), {0, -0.1f, 0}, {20, 0.2f, 20});
  t.add_box(Mat4::identity(), {0, 1.5f, -2}, {0.4f, 3, 16});
  t.add_box(Mat4::identity(), {23, -0.1f, 0}, {6, 0.2f, 6});
  return t;
}

// Inside the wall's footprint, grown by a margin.
inline bool in_wall(Vec3 p, float margin = 0) {
  return p.x > -0.2f - margin && p.x < 0.2f + margin && p.z < 6 + margin;
}

inline Vec3 flat_of(Vec3 v) { return {v.x, 0, v.z}; }

inline const Vec3 kWest{-5, 0, -5};
inline const Vec3 kEast{5, 0, -5};

}  // namespace nav_test
