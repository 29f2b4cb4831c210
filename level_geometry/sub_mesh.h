#pragma once
// A carved piece: one of the boxes left around an opening. The carve gives
// it a name, a place and a size; the piece builds its own box mesh from them
// (one mesh, or six faces), rebuilding every frame until it is merged per
// material or frozen after corner editing, and looks up the slab it was cut
// from by its name.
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
#include "level_geometry/builder_steps.h"
#include "level_geometry/builder_types.h"
#include "level_geometry/edit_mesh.h"

namespace game {

class MeshMaker;
class left;
class right;
class back;
class front;
class bottom;
class top;

class SubMesh : public host::Component, public FaceUVSettings, public BuilderTypes {
  HOST_TYPE(SubMesh)
 public:
  std::shared_ptr<host::Mesh> mesh;
  Ref<host::MeshCollider> collider;
  Ref<host::MeshHolder> filter;
  Ref<host::MeshRenderer> Renderer;
  Object submeshParent;
  Ref<game::left> lftscript;
  Ref<game::right> rghtscript;
  Ref<game::back> bckscript;
  Ref<game::front> frntscript;
  Ref<game::bottom> bttmscript;
  bool istoppart = false;
  Ref<game::top> tpscript;
  Ref<MeshMaker> mshmkrscript;
  std::string thisname;
  std::string parentname;
  host::Vec2 TextureTiling{0, 0}, TextureOffset{0, 0};
  Template PlaneMesh;
  FaceList planes;
  ObjectList planemeshGameObject;
  std::vector<std::shared_ptr<host::Material>> mats;
  host::Vec3 Size{1, 1, 1};
  host::Vec3 ParentSize{0, 0, 0};
  float Thickness = 0;
  bool adjustUV = false;
  // (the 18 face UV settings come from FaceUVSettings)
  Template Submesh;
  Ref<host::Component> submeshscript;
  std::vector<host::Vec2> uvs;
  bool BuildMesh = false;
  bool RevertMesh = false;
  bool FaceMode = false;
  bool MeshMode = true;
  bool isBuilt = false;
  bool isBuiltVertMesh = false;
  bool isCarvedAndReBuilt = false;
  Ref<game::PlaneMesh> planeMesh;
  std::vector<std::string> wallmeshnames{"left", "right", "back", "front", "bottom", "top", "MeshMaker"};
  std::vector<std::shared_ptr<host::Material>> planemats = std::vector<std::shared_ptr<host::Material>>(kBoxFaceCount);
  std::vector<host::Vec3> verts = std::vector<host::Vec3>(kBoxCornerCount);
  CornerVertexTable groupvertindices = game::groupvertindices;
  Ref<EditMesh> editmesh;
  std::vector<Object> verthandles;
  std::vector<Ref<EditMeshGizmo>> verthandlecomponents;
  bool EditVerticesMode = false;
  bool MeshVertHandler = false;
  bool isMeshVertHandlerMode = false;
  bool VertexMode = false;
  host::Vec3 vertPos;
  std::vector<host::Vec3> vertice = std::vector<host::Vec3>(kBoxCornerCount);
  std::vector<Object> handles;
  static constexpr const char* TAG_HANDLE = "editMesh";

  void on_start() override;
  void on_frame() override;

  // The per-frame rebuild.
  void UpdateMeshData();
  // Merges the piece and its children per material and marks it built.
  void buildMesh();
  // Splits the piece around the carve shape's box (pieces of pieces).
  void carveMesh(host::SceneObject* carveshape);
  // Face j takes mats[j], for as many faces and materials as there are.
  void setPlaneMats(const std::vector<std::shared_ptr<host::Material>>& mats);
  std::vector<Object> EditMeshGizmoArrayToGameObjectArray(const std::vector<Ref<EditMeshGizmo>>* emg) const;
  static host::Vec2 Rotate(host::Vec2 input, float angle) { return game::Rotate(input, angle); }

 private:
  void handle_check();
  void parent_step();
  void build(bool every_frame);
  std::shared_ptr<host::Mesh> none_mesh_;
};

}  // namespace game
