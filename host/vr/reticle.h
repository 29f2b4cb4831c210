#pragma once
// The gaze reticle: the default pointer, a ring at the centre of the view
// that widens over interactive objects.
//
// It publishes its state the way its shader reads it, as material values:
// "_InnerDiameter", "_OuterDiameter" and "_DistanceInMeters" (floats, in
// metres) and "_Color". Until host/render's material type is in place these
// live on the reticle itself (material_float, material_color); `material`
// and `mesh` hold the render assets when the scene gives them.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  std::shared_ptr<Asset> material;  // host/render's material, when set
  std::shared_ptr<Asset> mesh;      // host/render's mesh, when set

  float inner_diameter() const { return inner_diameter_; }
  float outer_diameter() const { return outer_diameter_; }
  float distance_in_meters() const { return distance_; }
  bool over_interactive() const { return interactive_; }

  // The shader's values by name (0 for an unknown float).
  float material_float(std::string_view name) const;
  void set_material_float(std::string_view name, float v);
  Color material_color() const { return color_; }
  void set_material_color(Color c) { color_ = c; }

  // Ring geometry: `segments` + 1 pairs of vertices (inner then outer, x and
  // y on the unit circle starting at the top and turning clockwise, z 0 for
  // inner and 1 for outer), two triangles per segment.
  static void build_ring(int segments, std::vector<Vec3>& vertices, std::vector<int>& triangles);
  const std::vector<Vec3>& ring_vertices() const { return ring_vertices_; }
  const std::vector<int>& ring_triangles() const { return ring_triangles_; }

  void pointer_enter(const PointerHit& hit, bool interactive) override;
  void pointer_hover(const PointerHit& hit, bool interactive) override;
  void pointer_exit(SceneObject* previous) override;
  void pointer_radius(float& enter_radius, float& exit_radius) const override;

  void on_create() override;
  void on_frame() override;

 private:
  void aim(const PointerHit& hit, bool interactive);
  void publish();
  float inner_now_ = 0, outer_now_ = 0;  // current angles
  float distance_ = 20;
  float inner_diameter_ = 0, outer_diameter_ = 0;
  bool interactive_ = false;
  Color color_ = Color::white();
  std::map<std::string, float, std::less<>> floats_;
  std::vector<Vec3> ring_vertices_;
  std::vector<int> ring_triangles_;
};

}  // namespace host
