#pragma once
// Steps that every box-building class of the level geometry builder runs
// the same way: the FaceMode face set (find or make six face objects, hand
// them their quads, take their materials), the empty "none" mesh, and the
// navigation rebuild a new static mesh asks for.
#include <memory>
#include <vector>

#include "host/data/template.h"
#include "host/physics/collider.h"
#include "host/render/material.h"
#include "host/render/renderer.h"
#include "host/scene/component.h"
#include "level_geometry/box_geometry.h"
#include "level_geometry/edit_mesh.h"
#include "level_geometry/plane_mesh.h"

namespace game {

using FaceList = std::vector<host::Ref<PlaneMesh>>;
using ObjectList = std::vector<host::Ref<host::SceneObject>>;

// The resource mesh "none" (a builtin empty mesh unless a file gives one);
// null with a logged error when it cannot be loaded.
std::shared_ptr<host::Mesh> none_mesh(host::Component& owner);

// FaceMode on a builder that showed a mesh of its own: `mesh` becomes the
// resource mesh "none" (kept in `cache`) and the filter shows nothing; the
// collider keeps what it had.
void show_no_own_mesh(host::Component& owner, std::shared_ptr<host::Mesh>& mesh, std::shared_ptr<host::Mesh>& cache,
                      host::Ref<host::MeshHolder>& filter, host::Ref<host::MeshCollider>& collider);

// The FaceMode look-up: `planes` becomes the faces the builder holds (its
// own and its active descendants', depth first); with none, six face
// objects are made from `face_template` at the builder's pose as its
// children, into `made` too. When faces were found, `made` is left alone
// unless `blank_found` asks for as many empty entries as were found.
void find_or_make_faces(host::Component& owner, const std::shared_ptr<host::Template>& face_template, FaceList& planes,
                        ObjectList& made, bool blank_found);

// Destroys the builder's face objects (its own object excluded) at once.
void destroy_faces(host::Component& owner, FaceList& planes);

// Hands face f of `box` to planes[f], in four passes (vertices, normals,
// UVs, triangles); faces past the sixth get nothing.
void give_faces(const FaceList& planes, const BoxMeshData& box);

// The renderer takes the distinct materials of the faces, in face order,
// each at its first occurrence (a face without one adds an empty slot once);
// a renderer holding no material keeps its empty list.
void take_face_materials(host::Renderer* renderer, const FaceList& planes);

// The objects carrying the given handle components, in the same order;
// empty when there is no list.
ObjectList gizmo_objects(const std::vector<host::Ref<EditMeshGizmo>>* emg);

// The handle check: the vertex handles (tagged "editMesh") on the builder
// and below it into `found` and their objects into `objects`; whether any.
bool find_handles(host::Component& owner, std::vector<host::Ref<EditMeshGizmo>>& found, ObjectList& objects);

// The BuildMesh command, cleared once served: in vertex-handle mode it
// freezes the handle-edited shape (the EditMesh is asked to remove itself),
// otherwise it runs `merge`.
template <class Merge>
void serve_build_command(bool& command, bool vertex_handle_mode, bool& frozen, EditMesh* edit, Merge merge) {
  if (!command) return;
  if (vertex_handle_mode) {
    frozen = true;
    if (edit) edit->_destroy = true;
  } else {
    merge();
  }
  command = false;
}

// The MeshMode fetch every builder makes: its mesh filter and mesh collider
// (added when missing), the filter given a mesh of its own when it has none,
// the collider sharing it; returns that mesh.
std::shared_ptr<host::Mesh> fetch_own_mesh(host::SceneObject& o, host::Ref<host::MeshHolder>& filter,
                                           host::Ref<host::MeshCollider>& collider);

// A static builder that made its mesh in play tells the navigation mesh.
void request_nav_rebuild(host::Component& owner);

}  // namespace game
