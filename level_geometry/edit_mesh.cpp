#include "level_geometry/edit_mesh.h"

namespace game {

HOST_REGISTER(EditMesh, host::Component) {
  t.runs_in_editor();
  t.field("_destroy", &EditMesh::_destroy);
  t.field("verts", &EditMesh::verts);
}

HOST_REGISTER(EditMeshGizmo, host::Component) {
  t.runs_in_editor();
  t.field("_parent", &EditMeshGizmo::_parent);
  t.field("_destroy", &EditMeshGizmo::_destroy);
  t.field("vertindex", &EditMeshGizmo::vertindex);
}

}  // namespace game
