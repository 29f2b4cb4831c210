#pragma once
// Corner editing: EditMesh makes 24 vertex handles at a box's vertices (three
// at each corner, the first carrying the other two) and writes their
// positions back into the box's mesh every frame; EditMeshGizmo is the
// component of one handle; VertexGroup a plain record of handle names.
#include <array>
#include <string>
#include <vector>

#include "host/core/math.h"
#include "host/render/mesh.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"
#include "level_geometry/box_geometry.h"
#include "level_geometry/builder_types.h"

namespace game {

class MeshMaker;
class SubMesh;
class EditMeshGizmo;

class VertexGroup {
 public:
  std::vector<std::string> verthandlegroupnames;
  host::Vec3 position;
  int groupindex = 0;

  VertexGroup() = default;
  VertexGroup(int groupindx, host::Vec3 pos, std::string name)
      : verthandlegroupnames{std::move(name)}, position(pos), groupindex(groupindx) {}
  host::Vec3 getVertGroupPosition() const { return position; }
  std::vector<std::string> getVertGroupNames() const { return verthandlegroupnames; }
  void SetVertGroupPosition(host::Vec3 pos) { position = pos; }
  void AddVertToVertGroup(std::string name) { verthandlegroupnames.push_back(std::move(name)); }
};

class EditMesh : public host::Component, public BuilderTypes {
  HOST_TYPE(EditMesh)
 public:
  // Request: remove the handles and this component in the next frame.
  bool _destroy = false;
  Ref<MeshMaker> meshmakerscript;
  Ref<SubMesh> submeshscript;
  Ref<host::Component> leftscript, rightscript, backscript, frontscript, bottomscript, topscript;
  std::shared_ptr<host::Mesh> mesh;
  // The box's vertices as the handles have moved them.
  std::vector<host::Vec3> verts;
  host::Vec3 vertPos;
  std::array<std::array<Object, 3>, kBoxCornerCount> handles;
  std::vector<Object> verthandles;
  std::vector<Ref<EditMeshGizmo>> verthandlecomponents;
  std::vector<Object> childobjects;
  std::vector<std::string> vertstomodify;
  std::vector<std::string> verthandlenames;
  std::vector<int> verthandlegroupindex;
  CornerVertexTable groupvertindices = game::groupvertindices;
  std::string tagid;
  std::vector<VertexGroup> vertgroup;
  std::vector<VertexGroup> VertexGroups;
  static constexpr const char* TAG_HANDLE = "editMesh";
  std::vector<std::string> vertfacenames{"bottom_", "left_", "front_", "back_", "right_", "top_"};

  void on_enable() override;
  void on_frame() override;
  void on_disable() override;

  std::vector<Object> EditMeshGizmoArrayToGameObjectArray(const std::vector<Ref<EditMeshGizmo>>* emg) const;
  // The face of vertex i.
  static int getNameIndexFromVertIndexPos(int i) { return static_cast<int>(std::floor(i * 0.25)); }
  // The entries that are this object or lie below it, in their order.
  std::vector<host::SceneObject*> getVertHandleArrayFromChildren(const std::vector<host::SceneObject*>& tempverthandles) const;
  // The index of the handle name, or -1.
  int getIndexFromGameObjectName(const std::string& name) const;
  // The first group at exactly `pos`, or -1.
  static int getIndexContainingPosition(const std::vector<VertexGroup>& groups, host::Vec3 pos);

 private:
  void find_handles();
  void make_handles();
  void write_handles();
};

class EditMeshGizmo : public host::Component {
  HOST_TYPE(EditMeshGizmo)
 public:
  // One cube size for every handle; not stored.
  static inline float CURRENT_SIZE = 0.08f;
  bool shoulddraw = true;
  float _size = CURRENT_SIZE;
  host::Ref<EditMesh> _parent;
  bool _destroy = false;
  int vertindex = 0;
  std::vector<host::Ref<EditMeshGizmo>> vertneighbors;
  float _lastKnownSize = CURRENT_SIZE;
  host::Color colour{0, 0, 0, 0};
  host::Color Red{1, 0, 0, 1};
  host::Color Yellow{1, 0.92f, 0.016f, 1};
  bool isselectedactive = false;

  void on_frame() override;
  void on_draw_markers(host::MarkerSink& sink) override;
  bool ActivelySelected() const { return false; }
};

}  // namespace game
