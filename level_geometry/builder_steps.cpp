/*
 * Shared steps for builders that show a box either as one mesh of their own or as separate face
 * objects. For the face look, the builder's own mesh gives way to the "none" mesh, faces are found
 * or made, quads cut from one BoxMeshData go to them, and their materials are collected for a
 * renderer. The functions keep no state of their own: the lists and references they fill belong to
 * the caller.
 */
#include "level_geometry/builder_steps.h"

#include <algorithm>
#include <string>

#include "host/data/resources.h"
#include "host/nav/nav_world.h"
#include "host/scene/world.h"
#include "level_geometry/helper.h"

namespace game {

namespace {

// Indexed by face number, so a bare face made for i = 2 is called "PlaneMesh_front".
constexpr const char* kFaceWords[kBoxFaceCount] = {"bottom", "left", "front", "back", "right", "top"};

// The constant exists for its initialiser, which registers a maker of an empty mesh under the name
// that none_mesh loads.
const bool kNoneMesh = host::AssetLoaders::instance().add_builtin(
    "mesh", "none", [] { return std::static_pointer_cast<host::Asset>(std::make_shared<host::Mesh>("none")); });

}  // namespace

std::shared_ptr<host::Mesh> none_mesh(host::Component& owner) {
  host::AssetResult r = host::resources().load("none", "mesh");
  std::shared_ptr<host::Mesh> mesh = r ? std::dynamic_pointer_cast<host::Mesh>(r.value()) : nullptr;
  if (!mesh)
    owner.log().error("FaceMode: cannot load the mesh \"none\": " +
                          (r ? std::string("the resource is not a mesh") : r.error()),
                      owner.object().name);
  return mesh;
}

void show_no_own_mesh(host::Component& owner, std::shared_ptr<host::Mesh>& mesh, std::shared_ptr<host::Mesh>& cache,
                      host::Ref<host::MeshHolder>& filter, host::Ref<host::MeshCollider>& collider) {
  // After a failed load both pointers are null and so equal, which keeps a later call from loading
  // and logging again.
  if (mesh != cache) {
    cache = none_mesh(owner);
    mesh = cache;
  }
  filter.reset(owner.get<host::MeshHolder>());
  collider.reset(owner.get<host::MeshCollider>());
  if (filter && filter->shared_mesh()) filter->set_shared_mesh(nullptr);
}

void find_or_make_faces(host::Component& owner, const std::shared_ptr<host::Template>& face_template, FaceList& planes,
                        ObjectList& made, bool blank_found) {
  planes.clear();
  for (PlaneMesh* p : own_faces(owner.object())) planes.emplace_back(p);
  if (!planes.empty()) {
    // Entries stay in step with planes: four faces found give four empty ones.
    if (blank_found) made.assign(planes.size(), nullptr);
    return;
  }
  host::Transform& here = owner.transform();
  made.clear();
  for (int i = 0; i < kBoxFaceCount; ++i) {
    host::SceneObject* face = nullptr;
    if (face_template) {
      face = &face_template->instantiate(owner.world(), here.position(), here.rotation(), &here);
    } else {
      // No template: a bare face object, which adds what it needs itself.
      face = &owner.world().create_object(std::string("PlaneMesh_") + kFaceWords[i], here);
    }
    made.emplace_back(face);
    planes.emplace_back(get_or_add<PlaneMesh>(*face));
  }
}

void destroy_faces(host::Component& owner, FaceList& planes) {
  // The faces are looked up again rather than taken from planes, so one that the list misses goes
  // too.
  for (PlaneMesh* p : own_faces(owner.object(), false)) owner.world().destroy_immediate(p->object());
  planes.clear();
}

void give_faces(const FaceList& planes, const BoxMeshData& box) {
  // With four planes only faces 0 to 3 are handed out; with eight planes the last two get nothing.
  const int n = std::min<int>(static_cast<int>(planes.size()), kBoxFaceCount);
  // Cut up front because the four passes below each run over the faces and move a different array
  // out of the same quads.
  std::vector<BoxMeshData> quads;
  for (int f = 0; f < n; ++f) quads.push_back(face_quad(box, f));
  for (int f = 0; f < n; ++f)
    if (planes[f]) planes[f]->setVertices(std::move(quads[f].vertices));
  for (int f = 0; f < n; ++f)
    if (planes[f]) planes[f]->setNormals(std::move(quads[f].normals));
  for (int f = 0; f < n; ++f)
    if (planes[f]) planes[f]->setUVs(std::move(quads[f].uvs));
  for (int f = 0; f < n; ++f)
    if (planes[f]) planes[f]->setTriangles(std::move(quads[f].triangles));
}

void take_face_materials(host::Renderer* renderer, const FaceList& planes) {
  // A renderer holding no material keeps its empty list, frame after frame.
  if (!renderer || renderer->shared_materials().empty()) return;
  std::vector<std::shared_ptr<host::Material>> list;
  for (const auto& p : planes) {
    if (!p) continue;
    // A face without a material yet (or whose renderer its start has not
    // found yet) adds its empty slot once, as any other.
    auto m = p->Renderer ? p->Renderer->shared_material() : nullptr;
    // Faces with the materials A, B, A, none, B give the list A, B, none.
    if (std::find(list.begin(), list.end(), m) == list.end()) list.push_back(std::move(m));
  }
  if (renderer->shared_materials() != list) renderer->set_shared_materials(std::move(list));
}

ObjectList gizmo_objects(const std::vector<host::Ref<EditMeshGizmo>>* emg) {
  ObjectList out;
  if (!emg) return out;
  out.reserve(emg->size());
  // A handle that is gone still adds an empty entry, so index i means the same handle in both
  // lists.
  for (const auto& g : *emg) out.emplace_back(g ? &g->object() : nullptr);
  return out;
}

bool find_handles(host::Component& owner, std::vector<host::Ref<EditMeshGizmo>>& found, ObjectList& objects) {
  auto handles = Helper::FindComponentsInChildrenWithTag<EditMeshGizmo>(&owner.object(), "editMesh", false);
  found.clear();
  if (handles)
    for (EditMeshGizmo* g : *handles) found.emplace_back(g);
  objects = gizmo_objects(&found);
  return !found.empty();
}

std::shared_ptr<host::Mesh> fetch_own_mesh(host::SceneObject& o, host::Ref<host::MeshHolder>& filter,
                                           host::Ref<host::MeshCollider>& collider) {
  filter.reset(get_or_add<host::MeshHolder>(o));
  collider.reset(get_or_add<host::MeshCollider>(o));
  auto mesh = own_mesh(*filter);
  share_with_collider(*collider, mesh);
  return mesh;
}

void request_nav_rebuild(host::Component& owner) {
  // The navigation mesh may have been built before this builder had a mesh.
  if (owner.object().is_static && !owner.world().editor_mode())
    if (auto* nav = owner.world().find_service<host::NavWorld>()) nav->request_rebuild();
}

}  // namespace game
