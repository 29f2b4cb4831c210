#pragma once
// The box builder: turns `Size` and the face UV settings into a box mesh on
// its own object (MeshMode) or into six face objects (FaceMode), at scene
// start and every frame, in play and while a level is edited, until a
// status flag says the box is built, frozen, hollow or carved.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "host/core/math.h"
#include "host/data/template.h"
#include "host/physics/collider.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/renderer.h"
#include "host/scene/component.h"
#include "level_geometry/box_geometry.h"
#include "level_geometry/builder_types.h"
#include "level_geometry/edit_mesh.h"
#include "level_geometry/mesh_maker_inner.h"
#include "level_geometry/plane_mesh.h"

namespace game {

// A carve target by object name and mesh type number; nothing fills the
// box's list of them.
struct MeshToCarveList {
  using host_record_tag = void;
  static void host_register_type();
  std::string meshestocarve;
  int typeofmesh = -1;
};

// Carves the active object named `meshtofind`, of mesh type number `type`
// (0 to 6), with `self`'s object as the carve shape.
void carve_by_name(host::Component& self, const std::string& meshtofind, int type);

class MeshMaker : public host::Component, public FaceUVSettings, public BuilderTypes {
  HOST_TYPE(MeshMaker)
 public:
  using Quad = std::array<int, 4>;
  using Tris = std::array<int, 6>;

  Ref<MeshMaker> meshmakerscript;
  static constexpr int MeshMakerVersion = 1;
  Ref<host::MeshRenderer> Renderer;
  Object SelectedObject;
  Template PlaneMesh;
  std::vector<Ref<game::PlaneMesh>> planes;
  std::vector<Object> planemeshGameObject;
  std::vector<std::shared_ptr<host::Material>> mats;
  AnyComponent leftscript, rightscript, backscript, frontscript, bottomscript, topscript;
  Template left, right, back, front, bottom, top;
  host::Vec3 Size{1, 1, 1};
  float Thickness = 0.5f;
  Object ObjectToAlignWith;
  // (the 18 face UV settings come from FaceUVSettings)
  Template Submesh;
  AnyComponent submeshscript;
  Template Meshmaker;
  Ref<MeshMaker> meshmaker;
  CornerVertexTable groupvertindices = game::groupvertindices;
  // The 16 quads of the free-form carve over its 16 points (0 to 7 the
  // box's corners, 8 to 15 the carve shape's). Every table lists its quad
  // round its edge so that the triangles 3, 1, 0 and 3, 2, 1 cover it facing
  // out of the solid: the back quads and two tunnel walls are in that order.
  Quad BottomVertindex{0, 1, 2, 3}, BottomInnerVertindex{12, 13, 14, 15};
  Quad LeftVertindex{7, 4, 0, 3}, LeftInnerVertindex{13, 9, 10, 14};
  Quad FrontBottomVertindex{1, 0, 8, 9}, FrontLeftVertindex{8, 0, 4, 12};
  Quad FrontRightVertindex{5, 1, 9, 13}, FrontTopVertindex{12, 4, 5, 13};
  Quad BackBottomVertindex{2, 10, 11, 3}, BackLeftVertindex{3, 11, 15, 7};
  Quad BackRightVertindex{2, 6, 14, 10}, BackTopVertindex{14, 6, 7, 15};
  Quad RightVertindex{5, 6, 2, 1}, RightInnerVertindex{8, 12, 15, 11};
  Quad TopVertindex{7, 6, 5, 4}, TopInnerVertindex{8, 11, 10, 9};
  Tris trianglevertindex{3, 1, 0, 3, 2, 1};
  Tris trianglevertindexint2{4, 4, 4, 4, 4, 4};
  Tris trianglevertindxfirsttwo{3, 1, 0, 3, 2, 1};
  std::vector<host::Vec3> newmeshVerts;
  std::vector<host::Vec3> newmeshNorms;
  std::vector<host::Vec2> newmeshUVs;
  std::vector<int> newmeshTriangles;
  std::vector<host::Vec3> tempVert;
  Ref<EditMesh> editmesh;
  std::vector<Object> verthandles;
  std::vector<Ref<EditMeshGizmo>> verthandlecomponents;
  bool EditVerticesMode = false;
  bool MakeHollow = false;
  Object MeshObjectToCarve;
  Object CarveMeshShapeObject;
  Template CarvedmeshshapeObject;
  bool Carve = false;
  bool AlignMesh = false, MeshVertHandler = false;
  bool isMeshVertHandlerMode = false;
  bool alignaxisx = false, alignaxisy = false, alignaxisz = false;
  int xalignment = 0, yalignment = 0, zalignment = 0;
  bool BuildMesh = false;
  bool BuildVertMesh = false, RevertMesh = false;
  bool isHollow = false;
  bool FaceMode = false;
  bool MeshMode = true;
  bool VertexMode = false;
  bool isBuilt = false;
  bool isBuiltVertMesh = false;
  bool isCarvedAndReBuilt = false;
  bool updateChilddata = false;
  std::vector<Ref<MeshMaker>> meshmakers;
  std::vector<AnyComponent> leftmshmkrs, rightmshmkrs, backmshmkrs, frontmshmkrs, bottommshmkrs, topmshmkrs,
      submeshmkrs;
  Ref<host::MeshHolder> filter;
  Ref<host::MeshCollider> collider;
  Ref<host::MeshHolder> mf_left, mf_right, mf_back, mf_front, mf_bottom, mf_top;
  std::shared_ptr<host::Mesh> meshLeft, meshRight, meshBack, meshFront, meshBottom, meshTop;
  std::shared_ptr<host::Mesh> mesh;
  Ref<game::PlaneMesh> planeMesh;
  Object meshmakerinner;
  host::Vec3 vertPos;
  std::vector<host::Vec3> vertice = std::vector<host::Vec3>(8);
  std::vector<Object> handles;
  static constexpr const char* TAG_HANDLE = "editMesh";
  std::vector<std::string> vertfacenames{"bottom_", "left_", "front_", "back_", "right_", "top_"};
  Ref<MeshMakerInner> meshmakerMesh;
  std::vector<std::string> meshnames{"left", "right", "back", "front", "bottom", "top"};
  Object selectedobj;
  int selectedobjid = 0;
  std::string meshtocarve;
  std::vector<std::string> meshtocarvelist;
  std::vector<MeshToCarveList> meshestocarvelist;
  Template meshMakerinner;
  int dim = 0;

  void on_start() override;
  void on_frame() override;

  // The per-frame rebuild of the box from its fields.
  void UpdateMeshData();
  static host::Vec2 Rotate(host::Vec2 input, float angle) { return game::Rotate(input, angle); }
  // The objects carrying the given handle components, in the same order.
  std::vector<Object> EditMeshGizmoArrayToGameObjectArray(const std::vector<Ref<EditMeshGizmo>>* emg) const;

  // Makes the box hollow: six wall slabs (MeshMode) and an inner shell
  // (FaceMode) as children.
  void hollow();
  // Merges the box and its active descendants per material of its renderer.
  void buildMesh();
  // Carving: the kind of target a name announces (-1 none, 0 box, 1 to 6
  // the wall slabs left to top, 7 a carved piece).
  static int getTypeFromName(const std::string& name);
  // Whether the world bounds of the two colliders overlap (touching faces
  // do not).
  static bool isIntersecting(const host::Collider* mesh, const host::Collider* MeshToCarve);
  // Carves the active object of that name, of that type (0 to 6), with this
  // box's object as the carve shape.
  void carve(const std::string& meshtofind, int type);
  // Carves each named object in turn, its type taken from its name.
  void carveMultiple(const std::vector<std::string>& meshlist);
  // The same for the editor: the names separated by ';'.
  void carveMultipleNamed(const std::string& names);
  // The box carve: this box (plain, merged, or frozen after corner editing)
  // loses the carve shape's box.
  void carveMesh(host::SceneObject* carveshape);
  // The distinct strings, in the order of their first occurrence.
  static std::vector<std::string> getNumOfUniqueMaterialsFromArray(const std::vector<std::string>& materialnames);

 private:
  void handle_check();
  void rename();
  void gather();
  void face_mode_step();
  void mesh_mode_step();
  void destroy_own_faces();
  void box_carve(host::SceneObject* carveshape);
  void free_form_carve(host::SceneObject* carveshape);
  void BuildNewCarvedMesh(std::vector<host::Vec3> verts, std::vector<host::Vec3> norms, std::vector<host::Vec2> UVs,
                          std::vector<int> tris);
  void box_build();
  BoxCorners corners();
  std::shared_ptr<host::Mesh> none_mesh_;  // the resource mesh, once loaded
};

}  // namespace game
