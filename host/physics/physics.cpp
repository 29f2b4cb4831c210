// The physics service: world settings (gravity, the layer matrix, whether
// queries see triggers), statistics and the service's place in the frame.
// Everything Bullet is behind Physics::Impl (internal/physics_world.h), one
// concept a file: shapes, bodies, structure and sync, the step and its
// contacts, queries, forces. Nothing outside this area sees a Bullet type.
#include "host/physics/physics.h"

#include "host/physics/internal/physics_world.h"

namespace host {

using namespace physics_detail;
using Impl = Physics::Impl;

Physics::Physics(World& w) : WorldService(w), impl_(std::make_unique<Impl>(*this, w)) {}

Physics::~Physics() = default;

Vec3 Physics::gravity() const { return vec(impl_->dyn.getGravity()); }

void Physics::set_gravity(Vec3 g) {
  if (!finite(g)) {
    world().log().error("physics: gravity must be finite, got " + g.str());
    return;
  }
  impl_->dyn.setGravity(bt(g));
  for (auto& b : impl_->bodies)
    if (b->obj.in_world && !b->kinematic) b->obj.obj->activate(true);
}

bool Physics::layers_collide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return impl_->layers_ok(a, b);
}

void Physics::set_layers_collide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    world().log().error("physics: layers are 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  Impl& m = *impl_;
  if (m.layers_ok(a, b) == collide) return;
  if (collide) {
    m.matrix[a] |= 1u << b;
    m.matrix[b] |= 1u << a;
  } else {
    m.matrix[a] &= ~(1u << b);
    m.matrix[b] &= ~(1u << a);
  }
  uint32_t touched = (1u << a) | (1u << b);
  auto refresh = [&](ObjData& d) {
    if (!d.obj) return;
    d.collide_mask = m.mask_for(d.layer_bits);
    if (d.in_world && (d.layer_bits & touched)) {
      m.dyn.refreshBroadphaseProxy(d.obj.get());
      m.wake_around(d);
    }
  };
  for (auto& r : m.colliders) refresh(r->own);
  for (auto& bd : m.bodies) refresh(bd->obj);
}

bool Physics::queries_hit_triggers() const { return impl_->hit_triggers; }
void Physics::set_queries_hit_triggers(bool on) { impl_->hit_triggers = on; }

void Physics::sync_transforms() { impl_->sync(); }

Physics::Stats Physics::stats() const {
  Stats s = impl_->stats;
  s.colliders = static_cast<int>(impl_->colliders.size());
  s.bodies = static_cast<int>(impl_->bodies.size());
  return s;
}

void Physics::simulate(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  impl_->step(dt);
}

void Physics::after_step() { impl_->contacts(); }

void Physics::on_frame_begin() { impl_->unloading_scene = 0; }

// Objects of a scene being unloaded hear no exits while it goes.
void Physics::scene_unloading(Scene& s) { impl_->unloading_scene = s.handle(); }

}  // namespace host
