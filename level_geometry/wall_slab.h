#pragma once
// The six wall slabs of a hollow room (`left`, `right`, `back`, `front`,
// `bottom`, `top`): each builds its own box mesh from the room's `Size` and
// `Thickness` so that the six tile the room's shell. One implementation,
// WallSlab, runs all six; a row of SlabClass gives each class's documented
// differences. `left` and `right` (SideSlab) can also build face objects,
// stop rebuilding once built, and merge per material.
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
#include "level_geometry/builder_steps.h"
#include "level_geometry/builder_types.h"
#include "level_geometry/edit_mesh.h"

namespace game {

class MeshMakerInner;

// How a slab spans one axis of the room: the whole size, inset by the
// thickness at both ends, or a thickness at the low or high end.
enum class SlabSpan { Full, Inset, Low, High };

struct SplitPolicy;

struct SlabClass {
  const char* word;                  // class word, template name and name marker stem
  const SplitPolicy* split;          // how its carve trims the pieces
  std::array<SlabSpan, 3> span;      // x, y, z
  int thin_axis;                     // 0 x, 1 y, 2 z
  // Corner mode: slab corner k is room corner from[k] moved by step[k] x T.
  std::array<int, kBoxCornerCount> from;
  std::array<host::Vec3, kBoxCornerCount> step;
  bool side;                         // `left` or `right`
  bool fetches_renderer_at_start;    // `left`; `right` uses its stored reference
  bool refetches_parent_edit_mesh;   // `right`: every frame in corner mode
};

extern const SlabClass kLeftSlab, kRightSlab, kBackSlab, kFrontSlab, kBottomSlab, kTopSlab;
// The six, in the order `hollow` makes them.
extern const std::array<const SlabClass*, 6> kSlabClasses;

class WallSlab : public host::Component, public FaceUVSettings, public BuilderTypes {
  HOST_TYPE(WallSlab)
 public:
  Ref<host::MeshHolder> filter;
  std::shared_ptr<host::Mesh> mesh;
  // The full outer size of the hollow room, not of the slab.
  host::Vec3 Size{0, 0, 0};
  host::Vec3 colliderSize{0, 0, 0};
  host::Vec3 colliderCenter{0, 0, 0};
  float Thickness = 0;
  bool adjustUV = false;
  // (the 18 face UV settings come from FaceUVSettings)
  Ref<host::MeshCollider> collider;
  Ref<host::MeshRenderer> Renderer;
  Template Submesh;
  Ref<host::Component> submeshscript;
  CornerVertexTable groupvertindices = game::groupvertindices;
  Ref<EditMesh> editmesh;
  std::vector<Object> verthandles;
  bool EditVerticesMode = false;
  Object parentObject;
  Ref<EditMesh> editmeshparent;
  // The room's eight corners, copied by `hollow` in corner mode.
  std::vector<host::Vec3> verts = std::vector<host::Vec3>(kBoxCornerCount);

  void on_start() override;
  void on_frame() override;

  // Rebuilds the slab in place from its fields.
  void UpdateMesh();
  static host::Vec2 Rotate(host::Vec2 input, float angle) { return game::Rotate(input, angle); }
  // Makes `child` a child of `parent`, keeping its world pose.
  void Parent(host::SceneObject* parent, host::SceneObject* child);
  // Cuts the carve shape's box out of the slab: up to six pieces around the
  // opening take its place, and the slab is hidden and stops.
  void carveMesh(host::SceneObject* carveshape);

  const SlabClass& slab_class() const { return *class_; }
  // The slab's own-component field (`leftscript`, `backscript`, ...).
  virtual host::Component* own_script() const = 0;

  // The slab's corners p0 to p7 in its local space.
  BoxCorners corners() const;
  // The UV extents of its six faces: the thin axis counts the thickness,
  // the others the room's full size.
  std::array<host::Vec2, kBoxFaceCount> uv_extents() const;

 protected:
  explicit WallSlab(const SlabClass& c) : class_(&c) {}
  virtual void fetch_own_script() = 0;
  void rename();
  void fetch_parent_edit_mesh();
  // Filter and collider fetched, the filter given a mesh of its own when it
  // has none, the collider sharing it.
  void mesh_mode_fetch();
  void record_bounds();
  BoxMeshData build() const;
  void fill_mesh(BoxMeshData data);

 private:
  const SlabClass* class_;
};

// `left` and `right`.
class SideSlab : public WallSlab {
  HOST_TYPE(SideSlab)
 public:
  Object SelectedObject;
  Template PlaneMesh;
  FaceList planes;
  ObjectList planemeshGameObject;
  std::vector<std::shared_ptr<host::Material>> mats;
  bool BuildMesh = false;
  bool RevertMesh = false;
  bool FaceMode = false;
  bool MeshMode = true;
  bool VertexMode = false;
  bool isBuilt = false;
  Ref<game::PlaneMesh> planeMesh;
  Object meshmakerinner;
  Template meshMakerinner;
  Ref<MeshMakerInner> meshmakerMesh;

  void on_start() override;
  void on_frame() override;
  void UpdateMesh();
  // Merges the slab and its children per material and marks it built.
  void buildMesh();

 protected:
  using WallSlab::WallSlab;

 private:
  void face_mode_steps();
  std::shared_ptr<host::Mesh> none_mesh_;
};

class left : public SideSlab {
  HOST_TYPE(left)
 public:
  left() : SideSlab(kLeftSlab) {}
  Ref<game::left> leftscript;
  Template Left;
  host::Component* own_script() const override { return leftscript; }

 protected:
  void fetch_own_script() override { leftscript.reset(get<game::left>()); }
};

class right : public SideSlab {
  HOST_TYPE(right)
 public:
  right() : SideSlab(kRightSlab) {}
  Ref<game::right> rightscript;
  Template Right;
  host::Component* own_script() const override { return rightscript; }

 protected:
  void fetch_own_script() override { rightscript.reset(get<game::right>()); }
};

class back : public WallSlab {
  HOST_TYPE(back)
 public:
  back() : WallSlab(kBackSlab) {}
  Ref<game::back> backscript;
  Template Back;
  host::Component* own_script() const override { return backscript; }

 protected:
  void fetch_own_script() override { backscript.reset(get<game::back>()); }
};

class front : public WallSlab {
  HOST_TYPE(front)
 public:
  front() : WallSlab(kFrontSlab) {}
  Ref<game::front> frontscript;
  Template Front;
  host::Component* own_script() const override { return frontscript; }

 protected:
  void fetch_own_script() override { frontscript.reset(get<game::front>()); }
};

class bottom : public WallSlab {
  HOST_TYPE(bottom)
 public:
  bottom() : WallSlab(kBottomSlab) {}
  Ref<game::bottom> bottomscript;
  Template Bottom;
  host::Component* own_script() const override { return bottomscript; }

 protected:
  void fetch_own_script() override { bottomscript.reset(get<game::bottom>()); }
};

class top : public WallSlab {
  HOST_TYPE(top)
 public:
  top() : WallSlab(kTopSlab) {}
  Ref<game::top> topscript;
  Template Top;
  host::Component* own_script() const override { return topscript; }

 protected:
  void fetch_own_script() override { topscript.reset(get<game::top>()); }
};

}  // namespace game
