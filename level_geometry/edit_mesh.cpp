/*
 * Lets a box be shaped by moving handles: on enabling, handle objects are made at the box's
 * vertices, and each frame their local positions are written into verts and from there into the
 * mesh. The handles are looked up in the scene again every frame, so the scene decides which ones
 * count. Removal runs through _destroy flags: a flagged EditMesh flags its handles and destroys
 * itself, and a flagged handle destroys its own object in its on_frame.
 */
#include "level_geometry/edit_mesh.h"

#include <cmath>

#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "level_geometry/builder_steps.h"
#include "level_geometry/mesh_maker.h"
#include "level_geometry/sub_mesh.h"
#include "level_geometry/wall_slab.h"

namespace game {

void EditMesh::on_enable() {
  auto* filter = get<host::MeshHolder>();
  mesh = filter ? filter->shared_mesh() : nullptr;
  if (mesh) verts = mesh->vertices();
  meshmakerscript.reset(get<MeshMaker>());
  submeshscript.reset(get<SubMesh>());
  leftscript.reset(get<left>());
  rightscript.reset(get<right>());
  backscript.reset(get<back>());
  frontscript.reset(get<front>());
  bottomscript.reset(get<bottom>());
  topscript.reset(get<top>());
  find_handles();
  if (!verthandlecomponents.empty()) return;  // the box keeps its handles
  // Handles are made only on the switch into vertex mode; with the flag already set, nothing is
  // made. The new ones enter verthandlecomponents at the find_handles of the next frame.
  if (meshmakerscript && !meshmakerscript->EditVerticesMode) {
    meshmakerscript->EditVerticesMode = true;
    make_handles();
  }
  if (submeshscript && !submeshscript->EditVerticesMode) {
    submeshscript->EditVerticesMode = true;
    make_handles();
  }
}

void EditMesh::on_frame() {
  find_handles();
  if (_destroy) {
    if (meshmakerscript) meshmakerscript->EditVerticesMode = false;
    for (const auto& g : verthandlecomponents)
      if (g) g->_destroy = true;
    _destroy = false;
    // This must come last: the component is gone after the call, so no member may be touched. The
    // handles were only flagged above, for their own on_frame to act on.
    world().destroy_immediate(*this);
    return;
  }
  // The mesh the box shows now (a box given a mesh of its own after a load
  // has a new one).
  if (auto* filter = get<host::MeshHolder>(); filter && filter->shared_mesh()) mesh = filter->shared_mesh();
  if (meshmakerscript && !meshmakerscript->isCarvedAndReBuilt) write_handles();
  if (submeshscript && !submeshscript->isCarvedAndReBuilt) write_handles();
}

void EditMesh::on_disable() {
  // Held by reference: a handle destroyed with its parent tests as gone.
  std::vector<Object> found;
  // The tag search covers the whole world, so the handles of other boxes are sifted out here.
  for (host::SceneObject* o : getVertHandleArrayFromChildren(world().find_all_with_tag(TAG_HANDLE))) found.emplace_back(o);
  for (const Object& o : found)
    if (o && !o->pending_destroy()) world().destroy_immediate(*o);
}

void EditMesh::find_handles() {
  game::find_handles(*this, verthandlecomponents, verthandles);
}

void EditMesh::make_handles() {
  // The handles stand at the 24 vertices of a box; another mesh gets none.
  if (verts.size() < static_cast<size_t>(kBoxVertexCount)) {
    log().warning("EditMesh: the mesh holds " + std::to_string(verts.size()) +
                      " vertices, not the 24 of a box; no vertex handles were made",
                  object().name);
    return;
  }
  // Slots follow the corner order, not the vertex index: k = 2, j = 1 fills slot 7 with a name
  // ending in "vertex_8". Slots past 23 keep an empty name.
  verthandlenames.assign(verts.size(), std::string());
  verthandlegroupindex.assign(verts.size(), 0);
  for (int k = 0; k < kBoxCornerCount; ++k) {
    for (int j = 0; j < 3; ++j) {
      const int v = groupvertindices[k][j];
      vertPos = transform().transform_point(verts[v]);
      // The prefix comes from the vertex's face, four vertices to a face: vertex 9 gives
      // floor(2.25) = 2, so "front_".
      const std::string name =
          vertfacenames[getNameIndexFromVertIndexPos(v)] + "vertex_" + std::to_string(3 * k + j + 1);
      host::SceneObject& h = world().create_object(name, object().scene());
      handles[k][j].reset(&h);
      h.transform().set_position(vertPos);
      // The corner's first handle must exist before the other two, as they hang from it; moving it
      // carries them along.
      h.transform().set_parent(j == 0 ? &transform() : &handles[k][0]->transform(), true);
      h.tag = TAG_HANDLE;
      auto* g = h.add<EditMeshGizmo>();
      g->_parent = this;
      g->vertindex = v;
      // The three handles of a corner start at one point, so one cube stands for them.
      g->shoulddraw = j == 0;
      verthandlenames[3 * k + j] = name;
    }
  }
}

void EditMesh::write_handles() {
  for (const auto& g : verthandlecomponents) {
    if (!g) continue;
    const int v = g->vertindex;
    if (v < 0 || v >= static_cast<int>(verts.size())) continue;
    const host::Transform& t = g->transform();
    // A first handle has two children and gives its own local position, already in the box's
    // space. The other two have none and give their parent's, so the three vertices of a corner
    // stay together; moving one of those two alone changes nothing.
    const host::Transform* from = t.child_count() == 0 && t.parent() ? t.parent() : &t;
    verts[v] = from->local_position();
  }
  // A vertex list that no longer fits the mesh is kept, not forced on it.
  if (!mesh || static_cast<int>(verts.size()) != mesh->vertex_count()) return;
  mesh->set_vertices(verts);
  mesh->recalculate_bounds();
  mesh->recalculate_normals();
}

std::vector<EditMesh::Object> EditMesh::EditMeshGizmoArrayToGameObjectArray(
    const std::vector<Ref<EditMeshGizmo>>* emg) const {
  return gizmo_objects(emg);
}

std::vector<host::SceneObject*> EditMesh::getVertHandleArrayFromChildren(
    const std::vector<host::SceneObject*>& tempverthandles) const {
  std::vector<host::SceneObject*> out;
  for (host::SceneObject* o : tempverthandles)
    if (o && o->transform().is_child_of(transform())) out.push_back(o);
  return out;
}

int EditMesh::getIndexFromGameObjectName(const std::string& name) const {
  for (size_t i = 0; i < verthandlenames.size(); ++i)
    if (verthandlenames[i] == name) return static_cast<int>(i);
  return -1;
}

// Compares exactly, with no tolerance, so a position computed another way may miss its group.
int EditMesh::getIndexContainingPosition(const std::vector<VertexGroup>& groups, host::Vec3 pos) {
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].position.x == pos.x && groups[i].position.y == pos.y && groups[i].position.z == pos.z)
      return static_cast<int>(i);
  return -1;
}

void EditMeshGizmo::on_frame() {
  colour = Red;
  // A handle whose own _size was changed passes it to the shared CURRENT_SIZE; the others then see
  // that differ from their last known size and take it. Set one from 0.08 to 0.1 and the rest
  // follow at their next on_frame.
  if (_lastKnownSize != _size) {
    _lastKnownSize = _size;
    CURRENT_SIZE = _size;
  }
  if (CURRENT_SIZE != _lastKnownSize) {
    _lastKnownSize = CURRENT_SIZE;
    _size = CURRENT_SIZE;
  }
  if (_destroy) world().destroy_immediate(object());
}

void EditMeshGizmo::on_draw_markers(host::MarkerSink& sink) {
  if (!shoulddraw) return;
  sink.cube(transform().position(), host::Vec3(CURRENT_SIZE, CURRENT_SIZE, CURRENT_SIZE), colour, object().name);
}

// The mesh pointer is not registered; on_enable and on_frame take it from the filter again.
HOST_REGISTER(EditMesh, host::Component) {
  t.runs_in_editor();
  t.field("_destroy", &EditMesh::_destroy);
  t.field("meshmakerscript", &EditMesh::meshmakerscript);
  t.field("submeshscript", &EditMesh::submeshscript);
  t.field("leftscript", &EditMesh::leftscript);
  t.field("rightscript", &EditMesh::rightscript);
  t.field("backscript", &EditMesh::backscript);
  t.field("frontscript", &EditMesh::frontscript);
  t.field("bottomscript", &EditMesh::bottomscript);
  t.field("topscript", &EditMesh::topscript);
  t.field("verts", &EditMesh::verts);
  t.field("verthandles", &EditMesh::verthandles);
  t.field("verthandlecomponents", &EditMesh::verthandlecomponents);
  t.field("childobjects", &EditMesh::childobjects);
  t.field("vertstomodify", &EditMesh::vertstomodify);
  t.field("verthandlenames", &EditMesh::verthandlenames);
  t.field("verthandlegroupindex", &EditMesh::verthandlegroupindex);
  t.field("groupvertindices", &EditMesh::groupvertindices);
}

HOST_REGISTER(EditMeshGizmo, host::Component) {
  t.runs_in_editor();
  t.field("shoulddraw", &EditMeshGizmo::shoulddraw);
  t.field("_size", &EditMeshGizmo::_size, "size of every handle's cube");
  t.field("_parent", &EditMeshGizmo::_parent);
  t.field("_destroy", &EditMeshGizmo::_destroy);
  t.field("vertindex", &EditMeshGizmo::vertindex);
  t.field("colour", &EditMeshGizmo::colour);
  t.field("Red", &EditMeshGizmo::Red);
  t.field("Yellow", &EditMeshGizmo::Yellow);
}

}  // namespace game
