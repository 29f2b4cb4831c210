/*
 * Turns gaze hits into a ring size and distance that the shader can draw. Hits pass through aim,
 * which stores a clamped distance and whether the object is interactive; on_frame then moves the
 * two current angles toward their targets. Both end in publish, which converts angles to diameters
 * at the current distance and writes them to whichever material target_material picks at that
 * moment. pointer_radius hands the diameters from the last publish back as radii, so they must be
 * published before they are read.
 */
#include "host/vr/reticle.h"

#include <algorithm>
#include <cmath>

#include "host/render/renderer.h"

namespace host {

HOST_REGISTER(GazeReticle, PointerBase) {
  t.field("inner_angle", &GazeReticle::inner_angle, "degrees of view, at rest");
  t.field("outer_angle", &GazeReticle::outer_angle, "degrees of view, at rest");
  t.field("growth_angle", &GazeReticle::growth_angle, "degrees added over an interactive object");
  t.field("growth_speed", &GazeReticle::growth_speed, "degrees per second");
  t.field("min_distance", &GazeReticle::min_distance, "metres");
  t.field("rest_distance", &GazeReticle::rest_distance, "metres, when nothing is hit");
  t.field("segments", &GazeReticle::segments, "of the ring mesh");
  t.field("material", &GazeReticle::material);
  t.field("mesh", &GazeReticle::mesh);
}

namespace {
constexpr const char* kInner = "_InnerDiameter";
constexpr const char* kOuter = "_OuterDiameter";
constexpr const char* kDistance = "_DistanceInMeters";

float finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float diameter(float angle_deg, float distance) {
  // The upper limit keeps the half angle below 90 degrees, where the tangent has no finite value.
  // An angle of 0.5 at 20 metres gives 2 * 20 * tan(0.25 degrees), about 0.175 metres.
  float a = std::clamp(finite(angle_deg, 0), 0.0f, 179.0f);
  return 2.0f * distance * std::tan(a * 0.5f * kDeg2Rad);
}
}  // namespace

void GazeReticle::build_ring(int segments, std::vector<Vec3>& vertices, std::vector<int>& triangles) {
  segments = std::clamp(segments, 3, 1000);
  vertices.clear();
  triangles.clear();
  vertices.reserve(2 * (segments + 1));
  // The loop runs once past the last segment, so the final pair stands where the first does and
  // closes the ring without wrapping indices. With 20 segments there are 21 pairs, and the last
  // segment reaches vertex 41.
  for (int i = 0; i <= segments; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float x = std::sin(a), y = std::cos(a);
    vertices.push_back({x, y, 0});
    vertices.push_back({x, y, 1});
  }
  for (int i = 0; i < segments; ++i) {
    int b = 2 * i;
    triangles.insert(triangles.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
  }
}

void GazeReticle::on_create() {
  build_ring(segments, ring_vertices_, ring_triangles_);
  ring_mesh_ = std::make_shared<Mesh>("GazeReticle Ring");
  ring_mesh_->set_vertices(ring_vertices_);
  ring_mesh_->set_triangles(ring_triangles_);
  give_mesh();
  inner_now_ = finite(inner_angle, 0);
  outer_now_ = finite(outer_angle, 0);
  distance_ = std::max(finite(rest_distance, 20), 0.0f);
  publish();
}

// Components added after the reticle are there by its start.
void GazeReticle::on_start() {
  // A second attempt for a holder that was absent in on_create; it changes nothing when the holder
  // already has a mesh.
  give_mesh();
  publish();
  PointerBase::on_start();
}

void GazeReticle::give_mesh() {
  MeshHolder* holder = object().get<MeshHolder>();
  if (!holder || holder->shared_mesh()) return;
  if (mesh)
    holder->set_shared_mesh(mesh);
  else
    holder->set_mesh(ring_mesh_);
}

Material& GazeReticle::target_material() {
  std::shared_ptr<Material> m;
  if (Renderer* r = object().get<Renderer>()) {
    if (!r->shared_material()) {
      if (material)
        r->set_shared_material(material);
      else
        r->set_material(std::make_shared<Material>(Shader::find(shader_names::kUnlit), "GazeReticle"));
    }
    m = r->material();
  } else {
    // The clone is kept until `material` is pointed at another object; edits made to the shared
    // material after cloning do not reach it.
    if (!own_ || own_source_.lock() != material) {
      own_ = material ? material->clone() : std::make_shared<Material>(Shader::find(shader_names::kUnlit));
      own_->name = (material ? material->name : std::string("GazeReticle")) + kInstanceSuffix;
      own_source_ = material;
    }
    m = own_;
  }
  // Runs when the renderer, its material or the reticle's own copy has changed since the last
  // call.
  if (in_use_.lock() != m) {
    // A material new to the reticle: the colour set on the previous one moves along.
    if (color_)
      m->set_color("_Color", *color_);
    else if (!m->has_property("_Color"))
      m->set_color("_Color", Color::white());
    in_use_ = m;
  }
  return *m;
}

float GazeReticle::material_float(std::string_view name) const {
  auto m = in_use_.lock();
  return m ? m->get_float(name) : 0.0f;
}

void GazeReticle::set_material_float(std::string_view name, float v) { target_material().set_float(name, v); }

Color GazeReticle::material_color() const {
  auto m = in_use_.lock();
  return m ? m->get_color("_Color") : color_.value_or(Color::white());
}

void GazeReticle::set_material_color(Color c) {
  // Stored before target_material is called, so a material picked up by that very call already
  // receives the new colour.
  color_ = c;
  target_material().set_color("_Color", c);
}

void GazeReticle::publish() {
  inner_diameter_ = diameter(inner_now_, distance_);
  outer_diameter_ = diameter(outer_now_, distance_);
  Material& m = target_material();
  m.set_float(kInner, inner_diameter_);
  m.set_float(kOuter, outer_diameter_);
  m.set_float(kDistance, distance_);
}

void GazeReticle::aim(const PointerHit& hit, bool interactive) {
  float lo = std::max(finite(min_distance, 0), 0.0f);
  // The far limit is raised to the near one if needed, because std::clamp requires ordered bounds.
  // With 0.45 and 20, a hit at 0.2 becomes 0.45, one at 50 becomes 20, and a distance that is not
  // finite also becomes 20.
  float hi = std::max(finite(rest_distance, 20), lo);
  distance_ = std::clamp(finite(hit.distance, hi), lo, hi);
  interactive_ = interactive;
  publish();
}

void GazeReticle::pointer_enter(const PointerHit& hit, bool interactive) { aim(hit, interactive); }
void GazeReticle::pointer_hover(const PointerHit& hit, bool interactive) { aim(hit, interactive); }

void GazeReticle::pointer_exit(SceneObject*) {
  distance_ = std::max(finite(rest_distance, 20), 0.0f);
  interactive_ = false;
  publish();
}

void GazeReticle::pointer_radius(float& enter_radius, float& exit_radius) const {
  enter_radius = inner_diameter_ * 0.5f;
  exit_radius = outer_diameter_ * 0.5f;
}

void GazeReticle::on_frame() {
  float grow = interactive_ ? finite(growth_angle, 0) : 0.0f;
  // Real time drives the step, and a negative speed counts as zero. At 8 degrees per second, a
  // growth of 1.5 degrees takes about 0.19 seconds.
  float step = std::max(finite(growth_speed, 0), 0.0f) * time().real_delta;
  inner_now_ = move_toward(inner_now_, finite(inner_angle, 0) + grow, step);
  outer_now_ = move_toward(outer_now_, finite(outer_angle, 0) + grow, step);
  publish();
}

}  // namespace host
