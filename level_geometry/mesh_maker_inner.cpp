/*
 * Drives the faces of a box shell from one component's fields. At start the object is renamed, the
 * builder lists are gathered and the faces are found or made; after that on_frame refreshes them
 * while isHollow is false. A refresh runs one way: planemeshGameObject gives planes, Size and the
 * UV settings give the box data, and planemats gives the materials. BuildMesh is a one-shot
 * request that on_frame serves and clears. Merging and carving go to shared helpers, which get the
 * shell's policy and its current renderer and collider.
 */
#include "level_geometry/mesh_maker_inner.h"

#include <cctype>

#include "host/scene/world.h"
#include "level_geometry/builder_lists.h"
#include "level_geometry/face_uv_fields.h"
#include "level_geometry/mesh_combine.h"
#include "level_geometry/mesh_maker.h"
#include "level_geometry/six_piece_split.h"

namespace game {

void MeshMakerInner::on_start() {
  rename();
  gather_builders(world(), meshmakers,
                  {&leftmshmkrs, &rightmshmkrs, &backmshmkrs, &frontmshmkrs, &bottommshmkrs, &topmshmkrs});
  Renderer.reset(get<host::MeshRenderer>());
  // Faces stored with the scene are used again: making six more at every
  // scene start would pile up empty faces in the level.
  find_or_make_faces(*this, PlaneMesh, planes, planemeshGameObject, false);
  // UpdateMeshData resizes planes to the length of planemeshGameObject, so a shorter object list
  // would cut faces off at the first refresh. An empty slot is kept as null, so that the indices
  // still match planemats.
  if (planemeshGameObject.size() != planes.size()) {
    planemeshGameObject.clear();
    for (const auto& p : planes) planemeshGameObject.emplace_back(p ? &p->object() : nullptr);
  }
  fill_faces();
}

void MeshMakerInner::on_frame() {
  Renderer.reset(get<host::MeshRenderer>());
  collider.reset(get<host::MeshCollider>());
  if (MakeHollow) {
    MakeHollow = false;
  } else if (!isHollow) {
    UpdateMeshData();
  }
  // Comes after the refresh, so the faces have been given this frame's box data before the merge
  // starts.
  if (BuildMesh) {
    buildMesh();
    BuildMesh = false;
  }
}

// The object list decides which faces exist: planes is derived from it again here. An object
// without a PlaneMesh gives a null entry, which keeps the other faces at their index.
void MeshMakerInner::UpdateMeshData() {
  planes.resize(planemeshGameObject.size());
  for (size_t i = 0; i < planemeshGameObject.size(); ++i)
    planes[i].reset(planemeshGameObject[i] ? planemeshGameObject[i]->get<game::PlaneMesh>() : nullptr);
  fill_faces();
  take_face_materials(Renderer.get(), planes);
}

void MeshMakerInner::buildMesh() {
  combine_per_material(kInnerShellCombine, {object(), Renderer.get()});
}

void MeshMakerInner::carveMesh(host::SceneObject* carveshape) {
  // No UV settings are passed and kInnerShellSplit turns material and UV handling off, so the
  // pieces keep what their template gives them. The null at the end leaves this component enabled
  // after the split. While collider is null, carve_target logs an error and cuts nothing.
  carve_target(kInnerShellSplit, {*this, collider.get(), Renderer.get(), Submesh, Thickness, false, submeshscript, nullptr},
               carveshape);
}

void MeshMakerInner::carve(const std::string& meshtofind, int type) { carve_by_name(*this, meshtofind, type); }

bool MeshMakerInner::isIntersecting(const host::Collider* mesh, const host::Collider* MeshToCarve) {
  return MeshMaker::isIntersecting(mesh, MeshToCarve);
}

void MeshMakerInner::rename() {
  // The name takes the component's identifier once: a previous one is
  // replaced, so the name does not grow at every scene start.
  std::string& name = object().name;
  // Strips trailing groups of an underscore, an optional minus sign and digits, one per turn.
  // Shell_12_-340 loses _-340, then _12, and with identifier 87 ends up as Shell_87. A number
  // typed by hand at the end goes as well; a tail such as _wall stops the loop.
  for (size_t cut = name.rfind('_'); cut != std::string::npos; cut = name.rfind('_')) {
    std::string_view tail = std::string_view(name).substr(cut + 1);
    if (!tail.empty() && tail[0] == '-') tail.remove_prefix(1);
    if (tail.empty() || !std::all_of(tail.begin(), tail.end(), [](unsigned char c) { return std::isdigit(c); })) break;
    name.erase(cut);
  }
  name += "_" + std::to_string(instance_id());
}

void MeshMakerInner::fill_faces() {
  give_faces(planes, build_box(Size, *this));
  // The two lists can differ in length, so only the shared part is walked. A null in planemats
  // leaves that face's material as it is.
  const size_t n = std::min(planes.size(), planemats.size());
  for (size_t f = 0; f < n; ++f)
    if (planes[f] && planemats[f]) planes[f]->setMaterial(planemats[f]);
}

HOST_REGISTER(MeshMakerInner, host::Component) {
  t.runs_in_editor();
  t.field("meshmakerinnerscript", &MeshMakerInner::meshmakerinnerscript, "MeshMakerInner Script");
  t.field("Renderer", &MeshMakerInner::Renderer);
  t.field("PlaneMesh", &MeshMakerInner::PlaneMesh, "Face template");
  t.field("planes", &MeshMakerInner::planes);
  t.field("leftscript", &MeshMakerInner::leftscript, "Left Script");
  t.field("rightscript", &MeshMakerInner::rightscript, "Right Script");
  t.field("backscript", &MeshMakerInner::backscript, "Back Script");
  t.field("frontscript", &MeshMakerInner::frontscript, "Front Script");
  t.field("bottomscript", &MeshMakerInner::bottomscript, "Bottom Script");
  t.field("topscript", &MeshMakerInner::topscript, "Top Script");
  t.field("left", &MeshMakerInner::left, "Left wall template");
  t.field("right", &MeshMakerInner::right, "Right wall template");
  t.field("back", &MeshMakerInner::back, "Back wall template");
  t.field("front", &MeshMakerInner::front, "Front wall template");
  t.field("bottom", &MeshMakerInner::bottom, "Bottom wall template");
  t.field("top", &MeshMakerInner::top, "Top wall template");
  t.field("Size", &MeshMakerInner::Size, "Size Of Mesh");
  t.field("Thickness", &MeshMakerInner::Thickness, "Thickness Of The Walls");
  register_face_uv_fields(t, false);
  t.field("Submesh", &MeshMakerInner::Submesh, "Piece template");
  t.field("submeshscript", &MeshMakerInner::submeshscript, "Submesh Script");
  t.field("MakeHollow", &MeshMakerInner::MakeHollow);
  t.field("Carve", &MeshMakerInner::Carve);
  t.field("BuildMesh", &MeshMakerInner::BuildMesh);
  t.hidden("isHollow", &MeshMakerInner::isHollow);
  t.field("updateChilddata", &MeshMakerInner::updateChilddata);
  t.field("meshmakers", &MeshMakerInner::meshmakers);
  t.field("leftmshmkrs", &MeshMakerInner::leftmshmkrs);
  t.field("rightmshmkrs", &MeshMakerInner::rightmshmkrs);
  t.field("backmshmkrs", &MeshMakerInner::backmshmkrs);
  t.field("frontmshmkrs", &MeshMakerInner::frontmshmkrs);
  t.field("bottommshmkrs", &MeshMakerInner::bottommshmkrs);
  t.field("topmshmkrs", &MeshMakerInner::topmshmkrs);
  t.field("collider", &MeshMakerInner::collider);
  t.field("selectedobj", &MeshMakerInner::selectedobj);
  t.field("selectedobjid", &MeshMakerInner::selectedobjid);
  t.field("planemats", &MeshMakerInner::planemats);
  t.op("UpdateMeshData", &MeshMakerInner::UpdateMeshData);
  t.op("buildMesh", &MeshMakerInner::buildMesh);
  t.op("carveMesh", &MeshMakerInner::carveMesh);
}

}  // namespace game
