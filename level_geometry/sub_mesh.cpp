/*
 * Builds one box piece, as separate faces, as a single mesh or as both, and lets it be merged or
 * carved again. on_start and UpdateMeshData both go through handle_check and then build, which
 * looks up the parent wall, picks the corners, makes the box data and hands it to the modes that
 * are on. Once isBuilt or isBuiltVertMesh is set, both stop before build, so a finished mesh is
 * not overwritten. Carving passes this piece to the shared split as its target.
 */
#include "level_geometry/sub_mesh.h"

#include "host/scene/world.h"
#include "level_geometry/face_uv_fields.h"
#include "level_geometry/mesh_combine.h"
#include "level_geometry/mesh_maker.h"
#include "level_geometry/six_piece_split.h"
#include "level_geometry/wall_slab.h"

namespace game {

namespace {
// Must match the text carve_target puts into piece names; parent_step relies on it to find the
// wall.
constexpr std::string_view kPieceMarker = "_SubMesh_";
}  // namespace

void SubMesh::on_start() {
  // Comes before build, which reads EditVerticesMode and editmesh to choose the corners.
  handle_check();
  thisname = object().name;
  if (isBuilt || isBuiltVertMesh) return;
  build(false);
  request_nav_rebuild(*this);
}

void SubMesh::on_frame() {
  // Served before the refresh: if the merge sets isBuilt, UpdateMeshData already leaves the piece
  // alone in this same frame.
  serve_build_command(BuildMesh, isMeshVertHandlerMode, isBuiltVertMesh, editmesh.get(), [this] { buildMesh(); });
  UpdateMeshData();
}

void SubMesh::UpdateMeshData() {
  handle_check();
  thisname = object().name;
  if (isBuilt || isBuiltVertMesh) return;
  build(true);
}

void SubMesh::handle_check() {
  EditVerticesMode = find_handles(*this, verthandlecomponents, verthandles);
  if (EditVerticesMode) editmesh.reset(get<EditMesh>());
}

void SubMesh::parent_step() {
  const std::string& name = object().name;
  // The first marker counts, so a piece of a piece still leads to the wall:
  // left_7_SubMesh_2_SubMesh_1 gives left_7.
  const size_t cut = name.find(kPieceMarker);
  // A name without the marker names no parent.
  parentname = cut == std::string::npos ? std::string() : name.substr(0, cut);
  Renderer.reset(get<host::MeshRenderer>());
  if (parentname.empty()) return;
  // The first word contained in the parent's name decides, so the order of wallmeshnames matters;
  // later words are not tried, even when the lookup finds no slab. The casts below rely on the
  // slab's own class word having matched.
  for (const std::string& word : wallmeshnames) {
    if (parentname.find(word) == std::string::npos) continue;
    if (word == "MeshMaker") return;  // a box's piece looks nothing up
    host::SceneObject* parent = world().find(parentname);
    WallSlab* slab = nullptr;
    if (parent)
      for (WallSlab* s : parent->get_all<WallSlab>())
        if (word == s->slab_class().word) slab = s;
    if (!slab) return;
    submeshParent.reset(parent);
    if (word == "left") lftscript.reset(static_cast<game::left*>(slab));
    if (word == "right") rghtscript.reset(static_cast<game::right*>(slab));
    if (word == "back") bckscript.reset(static_cast<game::back*>(slab));
    if (word == "front") frntscript.reset(static_cast<game::front*>(slab));
    if (word == "bottom") bttmscript.reset(static_cast<game::bottom*>(slab));
    if (word == "top") tpscript.reset(static_cast<game::top*>(slab));
    istoppart = transform().position().y > parent->transform().position().y;
    ParentSize = slab->colliderSize;
    return;
  }
}

void SubMesh::build(bool every_frame) {
  parent_step();
  if (FaceMode) {
    // With faces only, a mesh left over from MeshMode must not show or collide along with them.
    if (mesh && !MeshMode) show_no_own_mesh(*this, mesh, none_mesh_, filter, collider);
    find_or_make_faces(*this, PlaneMesh, planes, planemeshGameObject, true);
  }
  if (MeshMode) {
    // With both modes on the piece keeps its faces and its own mesh.
    if (every_frame && !FaceMode) destroy_faces(*this, planes);
    host::SceneObject& o = object();
    mesh = fetch_own_mesh(o, filter, collider);
  }
  BoxCorners corners = box_corners(Size);
  // Corners dragged by the handles replace those from Size; when the vertices give no box, the
  // Size corners stay. The UV extents come from Size either way, so the texture stretches with
  // moved corners.
  if (EditVerticesMode && editmesh)
    if (auto c = box_corners_from_vertices(editmesh->verts)) {
      corners = *c;
      vertice.assign(c->begin(), c->end());
    }
  BoxMeshData data = build_box(corners, box_uv_extents(Size), *this);
  uvs = data.uvs;
  if (FaceMode) {
    give_faces(planes, data);
    const size_t n = std::min(planes.size(), planemats.size());
    for (size_t j = 0; j < n; ++j)
      if (planes[j] && planemats[j]) planes[j]->setMaterial(planemats[j]);
    if (every_frame) take_face_materials(Renderer.get(), planes);
  }
  // Writes only into a mesh that the filter still holds and shares with nobody, as a refill would
  // change other users of it too. The arrays are moved out, so this has to be the last use of
  // data.
  if (MeshMode && mesh && filter && filter->shared_mesh() == mesh && filter->has_own_mesh())
    refill_mesh(*mesh, std::move(data.vertices), std::move(data.normals), std::move(data.uvs),
                std::move(data.triangles));
}

void SubMesh::buildMesh() {
  // isBuilt is handed over by address; once it is set, later starts and frames no longer build.
  combine_per_material(kSubMeshCombine, {object(), Renderer.get(), &planes, &mats, nullptr, &isBuilt});
}

void SubMesh::carveMesh(host::SceneObject* carveshape) {
  // A piece made by an earlier carve of the same call has not built yet:
  // it builds now, so that its box is there to be split.
  if (!isBuilt && !isBuiltVertMesh && (!collider || !collider->mesh || collider->mesh->vertex_count() == 0))
    build(false);
  // The piece passes itself as the UV settings, together with its extents, so that the new pieces
  // continue its texture unless adjustUV is on. The null before it means this component is not
  // turned off.
  carve_target(kPieceSplit,
               {*this, collider.get(), Renderer.get(), Submesh, Thickness, adjustUV, submeshscript, nullptr, this,
                box_uv_extents(Size)},
               carveshape);
}

void SubMesh::setPlaneMats(const std::vector<std::shared_ptr<host::Material>>& m) {
  const size_t n = std::min(planes.size(), m.size());
  // Unlike the loop in build, a null material is passed on to the face instead of being skipped.
  for (size_t j = 0; j < n; ++j)
    if (planes[j]) planes[j]->setMaterial(m[j]);
}

std::vector<SubMesh::Object> SubMesh::EditMeshGizmoArrayToGameObjectArray(
    const std::vector<Ref<EditMeshGizmo>>* emg) const {
  return gizmo_objects(emg);
}

HOST_REGISTER(SubMesh, host::Component) {
  t.runs_in_editor();
  t.field("collider", &SubMesh::collider);
  t.field("Renderer", &SubMesh::Renderer);
  t.field("submeshParent", &SubMesh::submeshParent);
  t.field("TextureTiling", &SubMesh::TextureTiling);
  t.field("TextureOffset", &SubMesh::TextureOffset);
  t.field("PlaneMesh", &SubMesh::PlaneMesh, "Face template");
  t.field("planes", &SubMesh::planes);
  t.field("planemeshGameObject", &SubMesh::planemeshGameObject);
  t.field("mats", &SubMesh::mats);
  t.field("Size", &SubMesh::Size, "Size Of Mesh");
  t.field("ParentSize", &SubMesh::ParentSize);
  t.field("Thickness", &SubMesh::Thickness, "Thickness Of The Walls");
  t.field("adjustUV", &SubMesh::adjustUV, "Adust UV Values On Carve");
  register_face_uv_fields(t);
  t.field("Submesh", &SubMesh::Submesh, "Piece template");
  t.field("submeshscript", &SubMesh::submeshscript, "Submesh Script");
  t.field("BuildMesh", &SubMesh::BuildMesh);
  t.field("RevertMesh", &SubMesh::RevertMesh);
  t.field("FaceMode", &SubMesh::FaceMode, "FaceMode");
  t.field("MeshMode", &SubMesh::MeshMode, "MeshMode");
  // Kept with the piece although hidden, because on_start must know that it is already merged.
  t.hidden("isBuilt", &SubMesh::isBuilt);
  t.hidden("isBuiltVertMesh", &SubMesh::isBuiltVertMesh);
  t.hidden("isCarvedAndReBuilt", &SubMesh::isCarvedAndReBuilt);
  t.field("planemats", &SubMesh::planemats);
  t.field("verts", &SubMesh::verts);
  t.field("groupvertindices", &SubMesh::groupvertindices);
  t.field("editmesh", &SubMesh::editmesh);
  t.field("EditVerticesMode", &SubMesh::EditVerticesMode);
  t.field("MeshVertHandler", &SubMesh::MeshVertHandler);
  t.field("isMeshVertHandlerMode", &SubMesh::isMeshVertHandlerMode);
  t.field("VertexMode", &SubMesh::VertexMode);
  t.field("vertice", &SubMesh::vertice);
  t.op("UpdateMeshData", &SubMesh::UpdateMeshData);
  t.op("buildMesh", &SubMesh::buildMesh);
  t.op("carveMesh", &SubMesh::carveMesh);
}

}  // namespace game
