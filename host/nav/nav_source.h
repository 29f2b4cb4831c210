#pragma once
// Static geometry for the navigation mesh.
#include "host/nav/nav_mesh.h"

namespace host {

// A component that also derives from NavSource, enabled on an active object
// flagged static, adds its world-space triangles each time the world's
// navigation mesh is built (see NavWorld::gather).
class NavSource {
 public:
  virtual ~NavSource() = default;
  virtual void nav_geometry(NavTriangles& out) const = 0;
};

}  // namespace host
