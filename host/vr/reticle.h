#pragma once
// The gaze reticle: the default pointer, a ring at the centre of the view
// that widens over interactive objects.
//
// It publishes its state the way its shader reads it, as material values:
// "_InnerDiameter", "_OuterDiameter" and "_DistanceInMeters" (floats, in
// metres) and "_Color". They go into the own copy of the material of the
// renderer on its object (which takes `material` when it has none), or into
// the reticle's own copy of `material` when the object has no renderer, so
// reticles sharing a material never overwrite each other.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/vr/pointer.h"

namespace host {

class GazeReticle : public PointerBase {
  HOST_TYPE(GazeReticle)
 public:
  float inner_angle = 0;           // degrees of view, at rest
  float outer_angle = 0.5f;
  float growth_angle = 1.5f;       // added to both over an interactive object
  float growth_speed = 8;          // degrees per second of real time
  float min_distance = 0.45f;      // the ring never comes nearer
  float rest_distance = 20;        // where it sits when the ray hits nothing
  int segments = 20;               // of the ring mesh
  std::shared_ptr<Material> material;  // the reticle's shader and values, shared
  std::shared_ptr<Mesh> mesh;          // null: the ring mesh it builds

  float inner_diameter() const { return inner_diameter_; }
  float outer_diameter() const { return outer_diameter_; }
  float distance_in_meters() const { return distance_; }
  bool over_interactive() const { return interactive_; }

  // The material its values are written into (see above); null before the
  // reticle is created.
  std::shared_ptr<Material> material_in_use() const { return in_use_.lock(); }
  // Its values by name (0 for an unknown float). "_Color" starts white
  // unless the material has its own.
  float material_float(std::string_view name) const;
  void set_material_float(std::string_view name, float v);
  Color material_color() const;
  void set_material_color(Color c);

  // Ring geometry: `segments` + 1 pairs of vertices (inner then outer, x and
  // y on the unit circle starting at the top and turning clockwise, z 0 for
  // inner and 1 for outer), two triangles per segment.
  static void build_ring(int segments, std::vector<Vec3>& vertices, std::vector<int>& triangles);
  const std::vector<Vec3>& ring_vertices() const { return ring_vertices_; }
  const std::vector<int>& ring_triangles() const { return ring_triangles_; }
  // The same ring as a mesh. A mesh holder on the reticle's object that has
  // no mesh gets `mesh`, or this one when `mesh` is unset.
  const std::shared_ptr<Mesh>& ring_mesh() const { return ring_mesh_; }

  void pointer_enter(const PointerHit& hit, bool interactive) override;
  void pointer_hover(const PointerHit& hit, bool interactive) override;
  void pointer_exit(SceneObject* previous) override;
  void pointer_radius(float& enter_radius, float& exit_radius) const override;

  void on_create() override;
  void on_start() override;
  void on_frame() override;

 private:
  void aim(const PointerHit& hit, bool interactive);
  void publish();
  void give_mesh();
  // The material to write into, made (or found) on demand.
  Material& target_material();
  float inner_now_ = 0, outer_now_ = 0;  // current angles
  float distance_ = 20;
  float inner_diameter_ = 0, outer_diameter_ = 0;
  bool interactive_ = false;
  std::optional<Color> color_;  // set through set_material_color
  std::shared_ptr<Material> own_;  // used when the object has no renderer
  std::weak_ptr<Material> own_source_;
  std::weak_ptr<Material> in_use_;
  std::vector<Vec3> ring_vertices_;
  std::vector<int> ring_triangles_;
  std::shared_ptr<Mesh> ring_mesh_;
};

}  // namespace host
