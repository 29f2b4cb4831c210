#pragma once
// Corner editing: the component that owns a box's vertex handles, and the
// component of each handle. Only what the box builders read is here yet.
#include <vector>

#include "host/core/math.h"
#include "host/scene/component.h"

namespace game {

class EditMesh : public host::Component {
  HOST_TYPE(EditMesh)
 public:
  // Request: remove the handles and this component.
  bool _destroy = false;
  // The box's 24 vertices as the handles have moved them.
  std::vector<host::Vec3> verts;
};

class EditMeshGizmo : public host::Component {
  HOST_TYPE(EditMeshGizmo)
 public:
  host::Ref<EditMesh> _parent;
  bool _destroy = false;
  int vertindex = 0;
};

}  // namespace game
