#include "level_geometry/mesh_maker.h"

#include <algorithm>

#include "host/data/resources.h"
#include "host/nav/nav_world.h"
#include "host/scene/world.h"
#include "level_geometry/face_uv_fields.h"
#include "level_geometry/helper.h"

namespace game {

namespace {

constexpr std::string_view kMarker = "MeshMaker";
constexpr const char* kFaceWords[kBoxFaceCount] = {"bottom", "left", "front", "back", "right", "top"};

// The empty mesh a box in FaceMode keeps as its mesh. A "none" mesh file in
// the resources takes precedence over this one.
const bool kNoneMesh = host::AssetLoaders::instance().add_builtin(
    "mesh", "none", [] { return std::static_pointer_cast<host::Asset>(std::make_shared<host::Mesh>("none")); });

std::shared_ptr<host::Mesh> load_none_mesh(std::string& error) {
  host::AssetResult r = host::resources().load("none", "mesh");
  if (!r) {
    error = r.error();
    return nullptr;
  }
  auto mesh = std::dynamic_pointer_cast<host::Mesh>(r.value());
  if (!mesh) error = "the resource \"none\" is not a mesh";
  return mesh;
}

// Every component of the world whose registered class is one of `names` or
// derives from it, one list per name; empty while a class is not registered.
std::vector<std::vector<host::Ref<host::Component>>> components_of(host::World& world,
                                                                   const std::vector<std::string_view>& names) {
  const auto& registry = host::TypeRegistry::instance();
  std::vector<const host::TypeInfo*> types;
  for (std::string_view n : names) types.push_back(registry.find(n));
  std::vector<std::vector<host::Ref<host::Component>>> out(names.size());
  for (host::Component* c : world.find_components<host::Component>()) {
    const host::TypeInfo* t = registry.type_of(*c);
    if (!t) continue;
    for (size_t i = 0; i < types.size(); ++i)
      if (types[i] && t->is_a(*types[i])) out[i].emplace_back(c);
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- routines

void MeshMaker::on_start() {
  handle_check();
  Carve = false;
  rename();
  if (isBuilt || isBuiltVertMesh) return;
  gather();
  Renderer.reset(get<host::MeshRenderer>());
  if (FaceMode) face_mode_step();
  if (MeshMode) mesh_mode_step();
  box_build();
  // The navigation mesh may have been built before this box had a mesh.
  if (object().is_static && !world().editor_mode())
    if (auto* nav = world().find_service<host::NavWorld>()) nav->request_rebuild();
}

void MeshMaker::on_frame() {
  Renderer.reset(get<host::MeshRenderer>());
  collider.reset(get<host::MeshCollider>());
  if (MakeHollow) {
    hollow();
    MakeHollow = false;
  } else if (!isHollow) {
    UpdateMeshData();
  }
  if (BuildMesh) {
    if (isMeshVertHandlerMode) {
      isBuiltVertMesh = true;
      if (editmesh) editmesh->_destroy = true;
    } else {
      buildMesh();
    }
    BuildMesh = false;
  }
}

void MeshMaker::UpdateMeshData() {
  handle_check();
  if (isBuilt || isCarvedAndReBuilt || isBuiltVertMesh) return;
  if (FaceMode) face_mode_step();
  if (MeshMode) {
    // With both modes on the box keeps its faces and builds its own mesh
    // too, as it does at scene start.
    if (!FaceMode) destroy_own_faces();
    mesh_mode_step();
  }
  box_build();
  if (FaceMode) face_material_list();
}

void MeshMaker::hollow() {
  log().warning("MakeHollow: this build cannot make a box hollow yet; the box stays solid", object().name);
}

void MeshMaker::buildMesh() {
  log().warning("BuildMesh: this build cannot merge a box with its children yet; nothing was merged",
                object().name);
}

std::vector<MeshMaker::Object> MeshMaker::EditMeshGizmoArrayToGameObjectArray(
    const std::vector<Ref<EditMeshGizmo>>* emg) const {
  std::vector<Object> out;
  if (!emg) return out;
  out.reserve(emg->size());
  for (const auto& g : *emg) out.emplace_back(g ? &g->object() : nullptr);
  return out;
}

// ---------------------------------------------------------------- steps

void MeshMaker::handle_check() {
  auto found = Helper::FindComponentsInChildrenWithTag<EditMeshGizmo>(&object(), TAG_HANDLE, false);
  verthandlecomponents.clear();
  if (found)
    for (EditMeshGizmo* g : *found) verthandlecomponents.emplace_back(g);
  verthandles = EditMeshGizmoArrayToGameObjectArray(&verthandlecomponents);
  if (!verthandlecomponents.empty()) editmesh.reset(get<EditMesh>());
  EditVerticesMode = !verthandlecomponents.empty();
}

void MeshMaker::rename() {
  std::string& name = object().name;
  const size_t at = name.find(kMarker);
  // A box whose name lacks the marker keeps its name.
  if (at == std::string::npos) return;
  name = name.substr(0, at + kMarker.size()) + "_" + std::to_string(instance_id());
}

void MeshMaker::gather() {
  meshmakers.clear();
  for (MeshMaker* m : world().find_components<MeshMaker>()) meshmakers.emplace_back(m);
  auto found = components_of(world(), {"left", "right", "back", "front", "bottom", "top", "SubMesh"});
  leftmshmkrs = std::move(found[0]);
  rightmshmkrs = std::move(found[1]);
  backmshmkrs = std::move(found[2]);
  frontmshmkrs = std::move(found[3]);
  bottommshmkrs = std::move(found[4]);
  topmshmkrs = std::move(found[5]);
  submeshmkrs = std::move(found[6]);
}

void MeshMaker::face_mode_step() {
  // Leaving MeshMode: the box keeps the empty resource mesh as its mesh and
  // shows nothing of its own. (With both modes on, the own mesh stays.)
  if (mesh && !MeshMode) {
    if (mesh != none_mesh_) {
      std::string error;
      none_mesh_ = load_none_mesh(error);
      if (!none_mesh_) log().error("FaceMode: cannot load the mesh \"none\": " + error, object().name);
      mesh = none_mesh_;
    }
    filter.reset(get<host::MeshHolder>());
    collider.reset(get<host::MeshCollider>());
    if (filter && filter->shared_mesh()) filter->set_shared_mesh(nullptr);
  }
  planes.clear();
  for (game::PlaneMesh* p : own_faces(object())) planes.emplace_back(p);
  if (planes.empty()) make_faces();
}

void MeshMaker::make_faces() {
  host::Transform& here = transform();
  planemeshGameObject.clear();
  for (int i = 0; i < kBoxFaceCount; ++i) {
    host::SceneObject* face = nullptr;
    if (PlaneMesh) {
      face = &PlaneMesh->instantiate(world(), here.position(), here.rotation(), &here);
    } else {
      // No template: a bare face object, which adds what it needs itself.
      face = &world().create_object(std::string("PlaneMesh_") + kFaceWords[i], here);
    }
    planemeshGameObject.emplace_back(face);
    planes.emplace_back(get_or_add<game::PlaneMesh>(*face));
  }
}

void MeshMaker::destroy_own_faces() {
  for (game::PlaneMesh* p : own_faces(object(), false)) world().destroy_immediate(p->object());
  planes.clear();
  planemeshGameObject.clear();
}

void MeshMaker::mesh_mode_step() {
  host::SceneObject& o = object();
  filter.reset(get_or_add<host::MeshHolder>(o));
  collider.reset(get_or_add<host::MeshCollider>(o));
  if (!Renderer) Renderer.reset(get_or_add<host::MeshRenderer>(o));
  mesh = own_mesh(*filter);
  share_with_collider(*collider, mesh);
}

BoxCorners MeshMaker::corners() {
  if (EditVerticesMode && editmesh) {
    if (auto c = box_corners_from_vertices(editmesh->verts)) {
      vertice.assign(c->begin(), c->end());
      return *c;
    }
  }
  return box_corners(Size);
}

void MeshMaker::box_build() {
  BoxMeshData data = build_box(corners(), box_uv_extents(Size), *this);
  if (FaceMode) {
    // A face past the sixth has no quad in the layout and gets nothing.
    const int n = std::min<int>(static_cast<int>(planes.size()), kBoxFaceCount);
    std::vector<BoxMeshData> quads;
    for (int f = 0; f < n; ++f) quads.push_back(face_quad(data, f));
    for (int f = 0; f < n; ++f)
      if (planes[f]) planes[f]->setVertices(std::move(quads[f].vertices));
    for (int f = 0; f < n; ++f)
      if (planes[f]) planes[f]->setNormals(std::move(quads[f].normals));
    for (int f = 0; f < n; ++f)
      if (planes[f]) planes[f]->setUVs(std::move(quads[f].uvs));
    for (int f = 0; f < n; ++f)
      if (planes[f]) planes[f]->setTriangles(std::move(quads[f].triangles));
  }
  // Only a mesh of the box's own is written: never the resource mesh, nor
  // one that a file or another object shares.
  if (MeshMode && mesh && filter && filter->shared_mesh() == mesh && filter->has_own_mesh())
    refill_mesh(*mesh, std::move(data.vertices), std::move(data.normals), std::move(data.uvs),
                std::move(data.triangles));
}

void MeshMaker::face_material_list() {
  if (!Renderer) return;
  // A box renderer holding no material keeps its empty list, frame after frame.
  if (Renderer->shared_materials().empty()) return;
  std::vector<std::shared_ptr<host::Material>> list;
  for (const auto& p : planes) {
    if (!p) continue;
    // A face without a material yet (or whose renderer its start has not
    // found yet) adds its empty slot once, as any other.
    auto m = p->Renderer ? p->Renderer->shared_material() : nullptr;
    if (std::find(list.begin(), list.end(), m) == list.end()) list.push_back(std::move(m));
  }
  if (Renderer->shared_materials() != list) Renderer->set_shared_materials(std::move(list));
}

// ---------------------------------------------------------------- registration

HOST_REGISTER(MeshMaker, host::Component) {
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
  t.hidden("isHollow", &MeshMaker::isHollow);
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
  t.field("meshMakerinner", &MeshMaker::meshMakerinner, "Inner shell template");
  t.op("UpdateMeshData", &MeshMaker::UpdateMeshData);
}

}  // namespace game
