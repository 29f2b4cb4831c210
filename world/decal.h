#pragma once
// Mesh-wrap decals: an object whose unit box (in its own local frame) is
// wrapped onto the static meshes it overlaps. Each triangle facing the decal
// is cut to the box; the pieces become one mesh on the decal's own object,
// textured with the sprite's rectangle and lifted off the surface.
//
// Two components share one builder: `PrefabDecal` on the templates that the
// blood effects spawn (they set its two request flags), and `Decal` placed in
// scenes. Each builds once per request in its per-frame update, also while a
// scene is edited. The builder's classes exist once per kind under their own
// names, all made from the same templates over the kind's traits.
#include <memory>
#include <vector>

#include "host/core/math.h"
#include "host/render/material.h"
#include "host/render/renderer.h"
#include "host/render/texture.h"
#include "host/scene/component.h"
#include "world/decal_geometry.h"

namespace game {

// The fields both decal components carry.
struct DecalFields {
  std::shared_ptr<host::Material> material;
  std::shared_ptr<host::Sprite> sprite;
  bool initializerenderdecal = false;  // build request, cleared when the build begins
  bool renderdecal = false;            // the decal is wanted; a build needs it too
  float maxAngle = 90;                 // degrees between forward and a reversed face normal
  float pushDistance = 0.009f;         // lift off the surface, local units
  int affectedLayers = -1;             // layers whose objects take the decal
};

// A plane as stored with a template.
struct DecalPlane {
  using host_record_tag = void;
  HOST_TYPE(DecalPlane)
 public:
  host::Vec3 normal;
  float distance = 0;
};

class PrefabDecal : public host::Component, public DecalFields {
  HOST_TYPE(PrefabDecal)
 public:
  DecalPlane planedecal;  // read by nothing
  bool updateDecal = false;  // read by nothing

  std::shared_ptr<host::Texture> texture() const { return material ? material->main_texture() : nullptr; }
  void on_frame() override;
  void on_draw_markers(host::MarkerSink& sink) override;
};

class Decal : public host::Component, public DecalFields {
  HOST_TYPE(Decal)
 public:
  std::vector<host::Ref<host::SceneObject>> planes;  // read by nothing
  int GoSize = 1;                                    // read by nothing

  std::shared_ptr<host::Texture> texture() const { return material ? material->main_texture() : nullptr; }
  void on_frame() override;
  void on_draw_markers(host::MarkerSink& sink) override;
};

// What tells the two kinds apart.
struct PrefabDecalKind {
  using Component = PrefabDecal;
  static constexpr const char* kMeshName = "PrefabDecal";
};
struct SceneDecalKind {
  using Component = Decal;
  static constexpr const char* kMeshName = "Decal";
};

template <class Kind>
struct DecalMeshBuilderOf : decal::MeshAccumulator {};
using PrefabMeshBuilder = DecalMeshBuilderOf<PrefabDecalKind>;
using MeshBuilder = DecalMeshBuilderOf<SceneDecalKind>;

template <class Kind>
struct DecalClippingOf {
  static std::vector<host::Vec3> Clip(const std::vector<host::Vec3>& poly) { return decal::clip(poly); }
  static std::vector<host::Vec3> Clip(const std::vector<host::Vec3>& poly, const decal::ClipPlane& p) {
    return decal::clip(poly, p);
  }
  static host::Vec3 PlaneLineCast(const decal::ClipPlane& p, host::Vec3 a, host::Vec3 b) {
    return decal::plane_line_cast(p, a, b);
  }
};
using PrefabPolygonClippingUtils = DecalClippingOf<PrefabDecalKind>;
using PolygonClippingUtils = DecalClippingOf<SceneDecalKind>;

template <class Kind>
struct DecalUtilsOf {
  // The mesh holders of the active, static objects on the decal's layers,
  // without a decal of the same kind, whose renderer bounds meet the decal's.
  static std::vector<host::MeshHolder*> GetAffectedObjects(const typename Kind::Component& decal);
  static host::Bounds GetBounds(const host::Transform& t) { return decal::decal_bounds(t); }
  static bool HasLayer(int mask, int layer) { return decal::has_layer(mask, layer); }
};
using PrefabDecalUtils = DecalUtilsOf<PrefabDecalKind>;
using MeshWrapDecalUtils = DecalUtilsOf<SceneDecalKind>;

template <class Kind>
struct DecalBuilderOf {
  using Accumulator = DecalMeshBuilderOf<Kind>;
  using Component = typename Kind::Component;

  // The accumulator every decal of the kind builds through.
  static Accumulator& builder() {
    static Accumulator shared;
    return shared;
  }
  static std::vector<host::SceneObject*> BuildAndSet(Component& decal) { return Build(builder(), decal); }
  // The whole build; the objects whose meshes took the decal.
  static std::vector<host::SceneObject*> Build(Accumulator& acc, Component& decal);
  // Adds the triangles of one affected mesh.
  static void Build(Accumulator& acc, Component& decal, host::MeshHolder& affected);
  static void AddTriangle(Accumulator& acc, Component& decal, host::Vec3 a, host::Vec3 b, host::Vec3 c);
  static host::Rect To01(host::Rect r, const host::Texture& t) { return decal::to01(r, t); }
};
using PrefabDecalBuilder = DecalBuilderOf<PrefabDecalKind>;
using MeshWrapDecalBuilder = DecalBuilderOf<SceneDecalKind>;

}  // namespace game
