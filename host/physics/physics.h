#pragma once
// The physics world of a World: simulation, layers, queries and contacts.
// Get it with world.service<host::Physics>().
//
// Each fixed step (see World::frame): the components' on_step, then this
// service moves colliders to their transforms, simulates, writes dynamic
// bodies back to their transforms, and finally delivers the contacts of the
// step (volume and collision enter / stay / exit).
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "host/core/math.h"
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"
#include "host/scene/world.h"

namespace host {

struct RaycastHit {
  Vec3 point;
  Vec3 normal;  // surface normal at the point, facing the ray's origin side
  float distance = 0;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's rigid body, if any
  int triangle_index = -1;   // mesh colliders: the triangle struck
};

class Physics final : public WorldService {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr int kLayerCount = 32;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit Physics(World& w);
  ~Physics() override;
  int order() const override { return -100; }

  // ---- World settings ----
  Vec3 gravity() const;
  void set_gravity(Vec3 g);
  // Layer collision matrix (symmetric; every pair collides at first).
  // Affects contacts and the simulation, not queries (those take a mask).
  bool layers_collide(int a, int b) const;
  void set_layers_collide(int a, int b, bool collide);
  // Whether ray casts and overlap tests see trigger volumes (default: yes).
  bool queries_hit_triggers() const;
  void set_queries_hit_triggers(bool on);

  // ---- Queries ----
  // They see every collider where its transform is now, with the enable
  // switches and the changes made through the colliders' setters. A shape
  // field written directly (size, radius, is_trigger, mesh data, the
  // object's layer) counts from the next step or sync_transforms().
  // The nearest collider along the ray on one of the mask's layers. The
  // direction need not be normalised; a zero direction hits nothing. A
  // collider that contains the origin is not reported. `hit` is reset on a
  // miss.
  bool raycast(Vec3 origin, Vec3 direction, float max_distance = kInfinity, uint32_t layer_mask = kAllLayers,
               RaycastHit* hit = nullptr);
  // Every collider along the ray (its first hit each), nearest first.
  std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance = kInfinity,
                                      uint32_t layer_mask = kAllLayers);
  // Colliders that touch or lie in the sphere, in scene order (depth first,
  // then component order on the object).
  std::vector<Collider*> overlap_sphere(Vec3 centre, float radius, uint32_t layer_mask = kAllLayers);
  // Brings every collider and body to its transform and fields now.
  void sync_transforms();

  struct Stats {
    int colliders = 0;      // registered (enabled, on active objects)
    int bodies = 0;
    int shape_builds = 0;   // collision shapes built since the world began
    int64_t steps = 0;
  };
  Stats stats() const;

  // ---- WorldService ----
  void on_frame_begin() override;
  void simulate(float dt) override;
  void after_step() override;
  void scene_unloading(Scene& s) override;

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  // Registration, from the components' enable, disable and destroy steps.
  void add_collider(Collider& c);
  void remove_collider(Collider& c);
  void collider_destroyed(Collider& c);
  void collider_changed(Collider& c);
  void add_body(Rigidbody& b);
  void remove_body(Rigidbody& b);
  // Operations of registered bodies.
  Vec3 body_velocity(const Rigidbody& b, bool angular) const;
  void set_body_velocity(Rigidbody& b, Vec3 v, bool angular);
  void body_push(Rigidbody& b, Vec3 amount, const Vec3* at, ForceMode mode, bool torque);
  void body_explosion(Rigidbody& b, float force, Vec3 centre, float radius, float upward_lift, ForceMode mode);
  bool body_sleeping(const Rigidbody& b) const;
  void body_set_sleeping(Rigidbody& b, bool sleep);
  Vec3 body_center_of_mass(const Rigidbody& b) const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace host
