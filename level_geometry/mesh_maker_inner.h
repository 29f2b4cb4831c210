#pragma once
// The inner shell: what a box made hollow in FaceMode gets as a child. Six
// face objects built from a negative `Size`, so that every face lies on the
// opposite side of the box and is seen from inside; they are refilled every
// frame while the shell is active, until the box's merge hides it.
#include <memory>
#include <string>
#include <vector>

#include "host/core/math.h"
#include "host/data/template.h"
#include "host/physics/collider.h"
#include "host/render/material.h"
#include "host/render/renderer.h"
#include "host/scene/component.h"
#include "level_geometry/box_geometry.h"
#include "level_geometry/builder_steps.h"
#include "level_geometry/builder_types.h"

namespace game {

class MeshMaker;

class MeshMakerInner : public host::Component, public FaceUVSettings, public BuilderTypes {
  HOST_TYPE(MeshMakerInner)
 public:
  Ref<MeshMakerInner> meshmakerinnerscript;
  static constexpr int MeshMakerVersion = 1;
  Ref<host::MeshRenderer> Renderer;
  Object SelectedObject;
  Template PlaneMesh;
  FaceList planes = FaceList(kBoxFaceCount);
  ObjectList planemeshGameObject = ObjectList(kBoxFaceCount);
  AnyComponent leftscript, rightscript, backscript, frontscript, bottomscript, topscript;
  Template left, right, back, front, bottom, top;
  host::Vec3 Size{1, 1, 1};
  float Thickness = 0.5f;
  // (the scales and offsets of the face UV settings come from
  // FaceUVSettings; the shell has no angles, which stay 0)
  Template Submesh;
  AnyComponent submeshscript;
  bool MakeHollow = false;
  bool Carve = false;
  bool BuildMesh = false;
  bool isHollow = false;
  bool updateChilddata = false;
  std::vector<Ref<MeshMaker>> meshmakers;
  std::vector<AnyComponent> leftmshmkrs, rightmshmkrs, backmshmkrs, frontmshmkrs, bottommshmkrs, topmshmkrs;
  Ref<host::MeshHolder> filter;
  Ref<host::MeshCollider> collider;
  std::shared_ptr<host::Mesh> mesh;
  Ref<game::PlaneMesh> planeMesh;
  Object meshmakerinner;
  Ref<MeshMaker> meshmakerMesh;
  std::vector<std::string> meshnames{"left", "right", "back", "front", "bottom", "top"};
  Object selectedobj;
  int selectedobjid = 0;
  std::string meshtocarve;
  int dim = 0;
  // Face f takes planemats[f] when it is set.
  std::vector<std::shared_ptr<host::Material>> planemats = std::vector<std::shared_ptr<host::Material>>(kBoxFaceCount);

  void on_start() override;
  void on_frame() override;

  // Refills the faces from the shell's fields.
  void UpdateMeshData();
  // Merges the shell's active faces per material of its renderer.
  void buildMesh();
  // Cuts the carve shape's box out of the shell's box: up to six pieces
  // (the side pieces reach down to the shell's bottom), and the shell's own
  // renderer and collider go off.
  void carveMesh(host::SceneObject* carveshape);
  // Carves the active object of that name and type (0 to 6; a box for 0)
  // with the shell's object as the carve shape.
  void carve(const std::string& meshtofind, int type);
  static bool isIntersecting(const host::Collider* mesh, const host::Collider* MeshToCarve);
  // The shell is made hollow by its box; this does nothing.
  void hollow() {}

 private:
  void rename();
  void fill_faces();
};

}  // namespace game
