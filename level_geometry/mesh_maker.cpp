/*
 * Drives a box from its fields to geometry, then optionally to a hollow room and a merged mesh.
 * Scene start and the frame update share one sequence: handle_check() decides where the corners
 * come from, the step of each active mode supplies the mesh or the face objects, and box_build()
 * fills them. hollow() adds walls or an inner shell as children, and buildMesh() hands the result
 * to the per-material combine. The flags isBuilt, isBuiltVertMesh, isCarvedAndReBuilt and isHollow
 * stop the frame rebuild, so finished geometry is not overwritten.
 */
#include "level_geometry/mesh_maker.h"

#include <algorithm>

#include "host/scene/world.h"
#include "level_geometry/builder_lists.h"
#include "level_geometry/builder_steps.h"
#include "level_geometry/face_uv_fields.h"
#include "level_geometry/mesh_combine.h"
#include "level_geometry/wall_slab.h"

namespace game {

namespace {

constexpr std::string_view kMarker = "MeshMaker";

}  // namespace

// ---------------------------------------------------------------- routines

void MeshMaker::on_start() {
  handle_check();
  Carve = false;
  rename();
  // The check comes after rename(), so a box that is already built still gets its name updated but
  // is neither regenerated nor gathers the other builders.
  if (isBuilt || isBuiltVertMesh) return;
  gather();
  Renderer.reset(get<host::MeshRenderer>());
  if (FaceMode) face_mode_step();
  if (MeshMode) mesh_mode_step();
  box_build();
  // Requested last, once box_build() has written the geometry of this start.
  request_nav_rebuild(*this);
}

void MeshMaker::on_frame() {
  // Fetched anew on each frame, because hollow(), UpdateMeshData() and buildMesh() all work
  // through these references.
  Renderer.reset(get<host::MeshRenderer>());
  collider.reset(get<host::MeshCollider>());
  if (MakeHollow) {
    hollow();
    // The request is used up even when hollow() refuses, so a missing template is logged once per
    // request and not on each frame. After a refusal isHollow is unchanged, and a box that was
    // solid goes on rebuilding from the next frame.
    MakeHollow = false;
  } else if (!isHollow) {
    UpdateMeshData();
  }
  // Outside the branches above, so a hollow box gets here too and its walls can still be merged.
  serve_build_command(BuildMesh, isMeshVertHandlerMode, isBuiltVertMesh, editmesh.get(), [this] { buildMesh(); });
}

void MeshMaker::UpdateMeshData() {
  handle_check();
  // Rebuilding a merged, carved or frozen box from Size would overwrite its result. The handle
  // check above runs even for these boxes.
  if (isBuilt || isCarvedAndReBuilt || isBuiltVertMesh) return;
  if (FaceMode) face_mode_step();
  if (MeshMode) {
    // With both modes on the box keeps its faces and builds its own mesh
    // too, as it does at scene start.
    if (!FaceMode) destroy_own_faces();
    mesh_mode_step();
  }
  box_build();
  // Follows face_mode_step(), which finds or makes the faces that planes refers to.
  if (FaceMode) take_face_materials(Renderer.get(), planes);
}

void MeshMaker::hollow() {
  // Entry i of templates and of scripts is used with kSlabClasses[i], so the three lists must keep
  // the same order and length.
  const Template* templates[] = {&left, &right, &back, &front, &bottom, &top};
  AnyComponent* scripts[] = {&leftscript, &rightscript, &backscript, &frontscript, &bottomscript, &topscript};
  // A room missing a template is refused whole rather than left with a gap.
  std::string missing;
  if (MeshMode)
    for (size_t i = 0; i < kSlabClasses.size(); ++i)
      if (!*templates[i]) missing += std::string(missing.empty() ? "" : ", ") + kSlabClasses[i]->word;
  if (FaceMode && !meshMakerinner) missing += std::string(missing.empty() ? "" : ", ") + "meshMakerinner";
  // All templates are checked before the first one is instantiated, so a refusal leaves no
  // half-built room behind.
  if (!missing.empty()) {
    log().error("MakeHollow: no template in " + missing + "; the box stays solid", object().name);
    return;
  }
  host::Transform& here = transform();
  // Read once for all six slabs; null when the box has no renderer.
  const std::shared_ptr<host::Material> material = Renderer ? Renderer->shared_material() : nullptr;
  if (MeshMode) {
    for (size_t i = 0; i < kSlabClasses.size(); ++i) {
      host::SceneObject& o = (*templates[i])->instantiate(world(), here.position(), here.rotation(), &here);
      WallSlab* slab = o.get<WallSlab>();
      // Also reset when the template has no WallSlab, so the script field does not keep pointing
      // at a slab from earlier.
      scripts[i]->reset(slab);
      if (slab) {
        slab->Thickness = Thickness;
        slab->Size = Size;
        if (EditVerticesMode) {
          slab->EditVerticesMode = true;
          // vertice holds the corners that corners() last read from the edit mesh, so the slabs
          // follow the edited shape and not the plain box of Size.
          slab->verts = vertice;
        }
      } else {
        log().error(std::string("MakeHollow: the ") + kSlabClasses[i]->word + " template carries no wall slab",
                    object().name);
      }
      if (auto* r = o.get<host::MeshRenderer>()) r->set_shared_material(material);
    }
    // Switched off, not removed: the combine skips a part whose renderer is off, which keeps the
    // solid box out of the merge, yet it still takes its material slots from this renderer and
    // turns it on again afterwards.
    if (Renderer) Renderer->set_enabled(false);
    if (collider) collider->set_enabled(false);
    // From here on_frame() no longer calls UpdateMeshData(), so the solid box is not rebuilt
    // behind the walls.
    isHollow = true;
    if (meshmakerscript) meshmakerscript->set_enabled(false);
  }
  if (FaceMode) {
    host::SceneObject& o = meshMakerinner->instantiate(world(), here.position(), here.rotation(), &here);
    meshmakerinner.reset(&o);
    meshmakerMesh.reset(o.get<MeshMakerInner>());
    if (meshmakerMesh) {
      // Thickness is taken once from each full dimension, then the sign is flipped: Size (4, 3, 4)
      // with Thickness 0.5 gives (-3.5, -2.5, -3.5).
      meshmakerMesh->Size = -(Size - host::Vec3(Thickness, Thickness, Thickness));
      // Inner face j lies on the side of outer face 5 - j.
      auto& pm = meshmakerMesh->planemats;
      // Only ever grows the list, so the index below stays in range and extra entries are kept.
      if (pm.size() < planes.size()) pm.resize(planes.size());
      for (size_t j = 0; j < planes.size(); ++j) {
        const host::Renderer* r = planes[j] ? planes[j]->object().get<host::Renderer>() : nullptr;
        // With six faces, outer face 0 fills entry 5 and outer face 5 fills entry 0. A face that
        // is gone or has no renderer leaves a null material.
        pm[planes.size() - 1 - j] = r ? r->shared_material() : nullptr;
      }
    } else {
      log().error("MakeHollow: the inner-shell template carries no MeshMakerInner", object().name);
    }
    isHollow = true;
  }
}

void MeshMaker::buildMesh() {
  // isBuilt goes by address: the combine does nothing when it is already true and sets it after a
  // merge, which then stops the frame rebuild from replacing the merged mesh. meshmakerMesh is
  // null unless hollow() made an inner shell, and that stage is then skipped.
  combine_per_material(kMeshMakerCombine, {object(), Renderer.get(), &planes, &mats, meshmakerMesh.get(), &isBuilt});
}

std::vector<std::string> MeshMaker::getNumOfUniqueMaterialsFromArray(const std::vector<std::string>& materialnames) {
  std::vector<std::string> out;
  // The comparison is exact, so names that differ only in case both stay. Each name is searched
  // for in the whole result so far, which suits short lists.
  for (const std::string& s : materialnames)
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  return out;
}

std::vector<MeshMaker::Object> MeshMaker::EditMeshGizmoArrayToGameObjectArray(
    const std::vector<Ref<EditMeshGizmo>>* emg) const {
  return gizmo_objects(emg);
}

// ---------------------------------------------------------------- steps

void MeshMaker::handle_check() {
  // The result overwrites EditVerticesMode on each call, so setting that field by hand does not
  // last. editmesh is refreshed only while the mode is on, which is why corners() tests both.
  EditVerticesMode = find_handles(*this, verthandlecomponents, verthandles);
  if (EditVerticesMode) editmesh.reset(get<EditMesh>());
}

void MeshMaker::rename() {
  std::string& name = object().name;
  const size_t at = name.find(kMarker);
  // A box whose name lacks the marker keeps its name.
  if (at == std::string::npos) return;
  // Everything after the marker is dropped before the id is added, so repeated starts do not pile
  // up suffixes: with id 42, "Room MeshMaker_17" becomes "Room MeshMaker_42".
  name = name.substr(0, at + kMarker.size()) + "_" + std::to_string(instance_id());
}

void MeshMaker::gather() {
  gather_builders(world(), meshmakers,
                  {&leftmshmkrs, &rightmshmkrs, &backmshmkrs, &frontmshmkrs, &bottommshmkrs, &topmshmkrs, &submeshmkrs});
}

void MeshMaker::face_mode_step() {
  // With both modes on, the own mesh stays.
  if (mesh && !MeshMode) show_no_own_mesh(*this, mesh, none_mesh_, filter, collider);
  // Inside this class PlaneMesh means the template field, which hides the type of the same name;
  // the type has to be written game::PlaneMesh.
  find_or_make_faces(*this, PlaneMesh, planes, planemeshGameObject, false);
}

void MeshMaker::destroy_own_faces() {
  destroy_faces(*this, planes);
  // destroy_faces() is given only planes, so the parallel list of face objects is emptied here.
  planemeshGameObject.clear();
}

void MeshMaker::mesh_mode_step() {
  if (!Renderer) Renderer.reset(get_or_add<host::MeshRenderer>(object()));
  mesh = fetch_own_mesh(object(), filter, collider);
}

BoxCorners MeshMaker::corners() {
  if (EditVerticesMode && editmesh) {
    // When the edit mesh yields no corners, control falls through to the plain box of Size and
    // vertice keeps its previous content.
    if (auto c = box_corners_from_vertices(editmesh->verts)) {
      vertice.assign(c->begin(), c->end());
      return *c;
    }
  }
  return box_corners(Size);
}

void MeshMaker::box_build() {
  // The UV extents come from Size even when the corners are edited, so moving a corner does not
  // change them.
  BoxMeshData data = build_box(corners(), box_uv_extents(Size), *this);
  // The faces must be served before the refill below, which moves the arrays out of data; with
  // both modes on, the reverse order would hand them emptied arrays.
  if (FaceMode) give_faces(planes, data);
  // Only a mesh of the box's own is written: never the resource mesh, nor
  // one that a file or another object shares.
  if (MeshMode && mesh && filter && filter->shared_mesh() == mesh && filter->has_own_mesh())
    refill_mesh(*mesh, std::move(data.vertices), std::move(data.normals), std::move(data.uvs),
                std::move(data.triangles));
}

// ---------------------------------------------------------------- registration

HOST_REGISTER(MeshMaker, host::Component) {
  // Running in the editor lets on_frame() rebuild the box while a level is edited. planes, filter
  // and mesh are not registered below, as the mode steps obtain them again.
  t.runs_in_editor();
  t.field("meshmakerscript", &MeshMaker::meshmakerscript, "MeshMaker Script");
  t.field("Renderer", &MeshMaker::Renderer);
  t.field("PlaneMesh", &MeshMaker::PlaneMesh);
  t.field("mats", &MeshMaker::mats);
  t.field("leftscript", &MeshMaker::leftscript, "Left Script");
  t.field("rightscript", &MeshMaker::rightscript, "Right Script");
  t.field("backscript", &MeshMaker::backscript, "Back Script");
  t.field("frontscript", &MeshMaker::frontscript, "Front Script");
  t.field("bottomscript", &MeshMaker::bottomscript, "Bottom Script");
  t.field("topscript", &MeshMaker::topscript, "Top Script");
  t.field("left", &MeshMaker::left, "Left wall template");
  t.field("right", &MeshMaker::right, "Right wall template");
  t.field("back", &MeshMaker::back, "Back wall template");
  t.field("front", &MeshMaker::front, "Front wall template");
  t.field("bottom", &MeshMaker::bottom, "Bottom wall template");
  t.field("top", &MeshMaker::top, "Top wall template");
  t.field("Size", &MeshMaker::Size, "Size Of Mesh");
  t.field("Thickness", &MeshMaker::Thickness, "Thickness Of The Walls");
  t.field("ObjectToAlignWith", &MeshMaker::ObjectToAlignWith, "Align Bottom Of This Mesh To Bottom Of Another:");
  register_face_uv_fields(t);
  t.field("Submesh", &MeshMaker::Submesh, "Piece template");
  t.field("submeshscript", &MeshMaker::submeshscript, "Submesh Script");
  // This key and "meshmaker" below differ only in case: one is a template, the other a reference
  // to a MeshMaker.
  t.field("Meshmaker", &MeshMaker::Meshmaker, "Box template");
  t.field("meshmaker", &MeshMaker::meshmaker, "Meshmaker Script");
  t.field("groupvertindices", &MeshMaker::groupvertindices);
  t.field("BottomVertindex", &MeshMaker::BottomVertindex);
  t.field("BottomInnerVertindex", &MeshMaker::BottomInnerVertindex);
  t.field("LeftVertindex", &MeshMaker::LeftVertindex);
  t.field("LeftInnerVertindex", &MeshMaker::LeftInnerVertindex);
  t.field("FrontBottomVertindex", &MeshMaker::FrontBottomVertindex);
  t.field("FrontLeftVertindex", &MeshMaker::FrontLeftVertindex);
  t.field("FrontRightVertindex", &MeshMaker::FrontRightVertindex);
  t.field("FrontTopVertindex", &MeshMaker::FrontTopVertindex);
  t.field("BackBottomVertindex", &MeshMaker::BackBottomVertindex);
  t.field("BackLeftVertindex", &MeshMaker::BackLeftVertindex);
  t.field("BackRightVertindex", &MeshMaker::BackRightVertindex);
  t.field("BackTopVertindex", &MeshMaker::BackTopVertindex);
  t.field("RightVertindex", &MeshMaker::RightVertindex);
  t.field("RightInnerVertindex", &MeshMaker::RightInnerVertindex);
  t.field("TopVertindex", &MeshMaker::TopVertindex);
  t.field("TopInnerVertindex", &MeshMaker::TopInnerVertindex);
  t.field("trianglevertindex", &MeshMaker::trianglevertindex);
  t.field("trianglevertindexint2", &MeshMaker::trianglevertindexint2);
  t.field("trianglevertindxfirsttwo", &MeshMaker::trianglevertindxfirsttwo);
  t.field("newmeshVerts", &MeshMaker::newmeshVerts);
  t.field("newmeshNorms", &MeshMaker::newmeshNorms);
  t.field("newmeshUVs", &MeshMaker::newmeshUVs);
  t.field("newmeshTriangles", &MeshMaker::newmeshTriangles);
  t.field("tempVert", &MeshMaker::tempVert);
  t.field("editmesh", &MeshMaker::editmesh);
  t.field("EditVerticesMode", &MeshMaker::EditVerticesMode);
  t.field("MakeHollow", &MeshMaker::MakeHollow);
  t.field("MeshObjectToCarve", &MeshMaker::MeshObjectToCarve, "Mesh To Carve");
  t.field("CarveMeshShapeObject", &MeshMaker::CarveMeshShapeObject);
  t.field("CarvedmeshshapeObject", &MeshMaker::CarvedmeshshapeObject);
  t.field("Carve", &MeshMaker::Carve);
  t.field("AlignMesh", &MeshMaker::AlignMesh);
  t.field("MeshVertHandler", &MeshMaker::MeshVertHandler);
  t.field("isMeshVertHandlerMode", &MeshMaker::isMeshVertHandlerMode);
  t.field("alignaxisx", &MeshMaker::alignaxisx);
  t.field("alignaxisy", &MeshMaker::alignaxisy);
  t.field("alignaxisz", &MeshMaker::alignaxisz);
  t.field("xalignment", &MeshMaker::xalignment);
  t.field("yalignment", &MeshMaker::yalignment);
  t.field("zalignment", &MeshMaker::zalignment);
  t.field("BuildMesh", &MeshMaker::BuildMesh);
  t.field("BuildVertMesh", &MeshMaker::BuildVertMesh);
  t.field("RevertMesh", &MeshMaker::RevertMesh);
  // Status written by hollow(), unlike MakeHollow, which is the request that on_frame() consumes.
  t.hidden("isHollow", &MeshMaker::isHollow);
  // FaceMode and MeshMode are independent. With both on, the faces and the own mesh are filled
  // from the same data; with neither, box_build() computes the box but writes it nowhere.
  t.field("FaceMode", &MeshMaker::FaceMode, "FaceMode");
  t.field("MeshMode", &MeshMaker::MeshMode, "MeshMode");
  t.field("VertexMode", &MeshMaker::VertexMode, "VertexMode");
  t.hidden("isBuilt", &MeshMaker::isBuilt);
  t.hidden("isBuiltVertMesh", &MeshMaker::isBuiltVertMesh);
  t.hidden("isCarvedAndReBuilt", &MeshMaker::isCarvedAndReBuilt);
  t.field("updateChilddata", &MeshMaker::updateChilddata);
  t.field("meshmakers", &MeshMaker::meshmakers);
  t.field("leftmshmkrs", &MeshMaker::leftmshmkrs);
  t.field("rightmshmkrs", &MeshMaker::rightmshmkrs);
  t.field("backmshmkrs", &MeshMaker::backmshmkrs);
  t.field("frontmshmkrs", &MeshMaker::frontmshmkrs);
  t.field("bottommshmkrs", &MeshMaker::bottommshmkrs);
  t.field("topmshmkrs", &MeshMaker::topmshmkrs);
  t.field("submeshmkrs", &MeshMaker::submeshmkrs);
  t.field("collider", &MeshMaker::collider);
  t.field("vertice", &MeshMaker::vertice);
  t.field("selectedobj", &MeshMaker::selectedobj);
  t.field("selectedobjid", &MeshMaker::selectedobjid);
  // Not to be confused with meshmakerinner, the object that hollow() instantiates from this
  // template.
  t.field("meshMakerinner", &MeshMaker::meshMakerinner, "Inner shell template");
  t.op("UpdateMeshData", &MeshMaker::UpdateMeshData);
  t.op("hollow", &MeshMaker::hollow);
  t.op("buildMesh", &MeshMaker::buildMesh);
  t.op("carveMesh", &MeshMaker::carveMesh);
  // The public name carveMultiple is bound to the variant that takes all names in one string, not
  // to the method that takes a vector.
  t.op("carveMultiple", &MeshMaker::carveMultipleNamed);
}

}  // namespace game
