// The structure of the physics world and its sync with the scene. A dirty
// structure is flushed before anything reads Bullet: dead records go,
// colliders are placed (a child of their body's compound, or a standalone
// object) and bodies rebuilt (compound, centre of mass, mass, inertia).
// Sync then moves what changed: a body or collider whose transform stamp
// moved, and settings announced by the components' setters.
#include "host/physics/internal/physics_world.h"
#include "host/scene/scene_object.h"

namespace host {

using namespace physics_detail;
using Impl = Physics::Impl;

namespace {

// Pairs multiply the two frictions: 0.6 for every pair.
const float kFriction = std::sqrt(0.6f);

}  // namespace

namespace physics_detail {

bool pair_allowed(const ObjData& a, const ObjData& b) {
  if (a.shapeless || b.shapeless) return false;
  if (!a.body && !b.body) return false;  // static geometry with static geometry
  if (a.body && a.body == b.body) return false;
  return (a.layer_bits & b.collide_mask) != 0;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const ObjData* a = data_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const ObjData* b = data_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
  return a && b && pair_allowed(*a, *b);
}

bool child_pair_allowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  const auto* a = static_cast<const ColliderRec*>(s0->getUserPointer());
  const auto* b = static_cast<const ColliderRec*>(s1->getUserPointer());
  if (!a || !b) return true;
  return a->impl->layers_ok(a->layer, b->layer);
}

}  // namespace physics_detail

void Impl::detach(ColliderRec& r) {
  if (r.placement == Placement::Standalone && r.own.in_world) {
    wake_around(r.own);
    remove_own(r);
  }
  if (r.body) {
    if (r.placement == Placement::Child) {
      BodyRec& b = *r.body;
      // A body whose shape is this collider's own goes out now, while that
      // shape still exists; rebuild puts it back.
      if (b.obj.in_world && b.obj.obj->getCollisionShape() == r.shape.get()) {
        wake_around(b.obj);
        remove_obj(b.obj);
      }
      b.needs_rebuild = true;
    }
    auto& v = r.body->colliders;
    v.erase(std::remove(v.begin(), v.end(), &r), v.end());
  }
  r.placement = Placement::None;
  r.child_index = -1;
  r.body = nullptr;
}

void Impl::place(ColliderRec& r) {
  r.needs_placement = false;
  detach(r);
  Collider& c = *r.c;
  BodyRec* body = resolve_body(c);
  r.body = body;
  r.hierarchy = Transform::hierarchy_version();
  r.layer = layer_of(c);
  r.trigger = c.is_trigger;
  ShapeKey k = key_of(r);
  if (!r.has_key || !(k == r.key)) build_shape(r, k);
  r.stamp = c.transform().change_stamp();
  r.shape_pose = shape_pose_of(c);
  if (body) body->colliders.push_back(&r);
  if (!r.shape || !pose_ok(r)) return;
  bool concave = c.shape() == ColliderShape::Mesh && !k.hull;
  if (body && !r.trigger && !concave) {
    r.placement = Placement::Child;
    body->needs_rebuild = true;
    return;
  }
  r.placement = Placement::Standalone;
  ObjData& d = r.own;
  if (!d.obj) {
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, r.shape.get());
    d.obj = std::make_unique<btRigidBody>(ci);
    d.obj->setUserPointer(&d);
  } else {
    d.obj->setCollisionShape(r.shape.get());
  }
  d.single = &r;
  d.body = body;
  d.layer_bits = 1u << r.layer;
  d.collide_mask = mask_for(d.layer_bits);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (body) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  d.obj->setCollisionFlags(flags);
  d.obj->setFriction(kFriction);
  d.obj->setRestitution(0);
  Pose world_pose = r.shape_pose;
  if (body) {
    r.rel = inverse(body_frame(*body)) * r.shape_pose;
    world_pose = follower_pose(*body, r);
  }
  d.obj->setWorldTransform(bt(world_pose));
  d.obj->setInterpolationWorldTransform(bt(world_pose));
  d.obj->setLinearVelocity(btVector3(0, 0, 0));
  d.obj->setAngularVelocity(btVector3(0, 0, 0));
  add_obj(d);
  if (body)
    d.obj->forceActivationState(DISABLE_DEACTIVATION);
  else
    d.obj->forceActivationState(ISLAND_SLEEPING);
  wake_around(d);
}

// A transform with a non-finite pose keeps its collider out until fixed.
bool Impl::pose_ok(ColliderRec& r) {
  if (finite(r.shape_pose)) {
    r.bad_pose = false;
    return true;
  }
  if (!r.bad_pose)
    world.log().error("collider: its transform is not a finite pose; it takes no part until fixed",
                      r.c->object().name);
  r.bad_pose = true;
  return false;
}

Pose Impl::follower_pose(const BodyRec& b, const ColliderRec& r) const {
  if (b.obj.obj && b.obj.in_world) return pose(b.obj.obj->getWorldTransform()) * r.rel;
  return body_frame(b) * r.rel;
}

void Impl::rebuild(BodyRec& b) {
  b.needs_rebuild = false;
  Rigidbody& rb = *b.rb;
  ObjData& d = b.obj;
  if (d.in_world) {
    wake_around(d);
    remove_obj(d);
  }
  std::vector<ColliderRec*> kids;
  for (ColliderRec* r : b.colliders)
    if (r->placement == Placement::Child) kids.push_back(r);
  Pose obj = object_pose(rb.transform());
  if (!finite(obj)) {
    world.log().error("rigid body: its transform is not a finite pose; it starts at the origin", rb.name());
    obj = Pose{};
  }
  // Centre of mass: volume-weighted centre of the solid colliders.
  float vol = 0;
  Vec3 acc;
  for (ColliderRec* r : kids) {
    vol += r->volume;
    acc += r->shape_pose.p * r->volume;
  }
  Vec3 com_world = vol > 0 ? acc / vol : obj.p;
  b.com_local = obj.q.inverse() * (com_world - obj.p);
  Pose frame = obj * Pose{b.com_local, Quat()};
  Pose inv = inverse(frame);
  b.compound.reset();
  d.children = kids;
  d.layer_bits = 0;
  for (size_t i = 0; i < kids.size(); ++i) {
    ColliderRec* r = kids[i];
    r->rel = inv * r->shape_pose;
    r->child_index = static_cast<int>(i);
    d.layer_bits |= 1u << r->layer;
  }
  // One collider in the body's frame is the body's shape itself, as plain
  // Bullet would have it; otherwise a compound (child index = collider).
  const bool plain = kids.size() == 1 && near(kids[0]->rel, Pose{});
  if (plain) kids[0]->rel = Pose{};
  if (!kids.empty() && !plain) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(kids.size()));
    for (ColliderRec* r : kids) b.compound->addChildShape(bt(r->rel), r->shape.get());
  }
  d.collide_mask = mask_for(d.layer_bits);
  d.shapeless = kids.empty();
  d.body = &b;
  btCollisionShape* shape = kids.empty() ? static_cast<btCollisionShape*>(&b.empty)
                            : plain      ? kids[0]->shape.get()
                                         : b.compound.get();
  d.obj->setCollisionShape(shape);

  b.kinematic = rb.is_kinematic;
  b.mass = std::isfinite(rb.mass) ? std::clamp(rb.mass, 1e-7f, 1e9f) : 1.0f;
  int flags = d.obj->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) {
    d.obj->setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
  } else {
    btVector3 inertia(0, 0, 0);
    if (plain)
      kids[0]->shape->calculateLocalInertia(b.mass, inertia);
    else if (!kids.empty())
      b.compound->calculateLocalInertia(b.mass, inertia);
    else
      inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
    inertia.setMax(btVector3(1e-9f, 1e-9f, 1e-9f));
    d.obj->setMassProps(b.mass, inertia);
  }
  d.obj->setCollisionFlags(flags);
  d.obj->setWorldTransform(bt(frame));
  d.obj->setInterpolationWorldTransform(bt(frame));
  d.obj->updateInertiaTensor();
  d.obj->setFriction(kFriction);
  d.obj->setRestitution(0);
  d.obj->setSleepingThresholds(0.1f, 0.1f);
  b.gravity = !rb.use_gravity;  // force the settings below
  b.constraints = -1;
  b.drag = b.angular_drag = -1;
  b.ccd_dirty = true;
  add_obj(d);
  apply_settings(b);
  if (b.kinematic)
    d.obj->forceActivationState(DISABLE_DEACTIVATION);
  else {
    d.obj->forceActivationState(ACTIVE_TAG);
    d.obj->activate(true);
  }
  b.stamp = rb.transform().change_stamp();
  for (ColliderRec* r : b.colliders)
    if (r->placement == Placement::Standalone) {
      r->rel = inv * r->shape_pose;
      move_follower(b, *r, true);
    }
}

// A plain body whose collider moved off the body's frame: the same child
// in a compound, the frame, mass and inertia kept as they were.
void Impl::make_compound(BodyRec& b) {
  ObjData& d = b.obj;
  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(d.children.size()));
  for (ColliderRec* r : d.children) b.compound->addChildShape(btTransform::getIdentity(), r->shape.get());
  // Bullet keeps a collision algorithm per pair for the shape it had.
  if (d.in_world) broadphase.getOverlappingPairCache()->cleanProxyFromPairs(d.obj->getBroadphaseHandle(), &dispatcher);
  d.obj->setCollisionShape(b.compound.get());
}

void Impl::apply_settings(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& o = *b.obj.obj;
  if (b.gravity != rb.use_gravity) {
    b.gravity = rb.use_gravity;
    if (b.gravity) {
      o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      o.setGravity(dyn.getGravity());
    } else {
      o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      o.setGravity(btVector3(0, 0, 0));
    }
    o.activate(true);
  }
  if (b.constraints != rb.constraints) {
    b.constraints = rb.constraints;
    int f = rb.constraints;
    o.setLinearFactor(btVector3(f & FreezePositionX ? 0 : 1, f & FreezePositionY ? 0 : 1, f & FreezePositionZ ? 0 : 1));
    o.setAngularFactor(btVector3(f & FreezeRotationX ? 0 : 1, f & FreezeRotationY ? 0 : 1, f & FreezeRotationZ ? 0 : 1));
    // Frozen axes stop at once.
    o.setLinearVelocity(o.getLinearVelocity() * o.getLinearFactor());
    o.setAngularVelocity(o.getAngularVelocity() * o.getAngularFactor());
    o.activate(true);
  }
  if (b.drag != rb.drag || b.angular_drag != rb.angular_drag) {
    b.drag = rb.drag;
    b.angular_drag = rb.angular_drag;
    auto damping = [](float x) { return std::isfinite(x) && x > 0 ? x / (1 + x) : 0.0f; };
    o.setDamping(damping(rb.drag), damping(rb.angular_drag));
  }
  if (b.detection != rb.collision_detection || b.ccd_dirty) {
    b.ccd_dirty = false;
    b.detection = rb.collision_detection;
    float threshold = 0, swept = 0;
    if (b.detection != CollisionDetection::Discrete && !b.obj.shapeless) {
      btVector3 lo, hi;
      o.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 ext = hi - lo;
      float smallest = std::min({ext.x(), ext.y(), ext.z()});
      threshold = 0.5f * smallest;
      swept = 0.4f * smallest;
    }
    o.setCcdMotionThreshold(threshold);
    o.setCcdSweptSphereRadius(swept);
  }
}

void Impl::move_follower(BodyRec& b, ColliderRec& r, bool teleport) {
  if (!r.own.in_world) return;
  btTransform t = bt(follower_pose(b, r));
  r.own.obj->setWorldTransform(t);
  if (teleport) r.own.obj->setInterpolationWorldTransform(t);
  dyn.updateSingleAabb(r.own.obj.get());
}

void Impl::flush() {
  if (!structure_dirty) return;
  structure_dirty = false;
  for (auto& r : dead_colliders) {
    detach(*r);
    r->shape.reset();
  }
  // Bodies being rebuilt below may still list a dead child until then.
  std::vector<std::unique_ptr<ColliderRec>> dead = std::move(dead_colliders);
  dead_colliders.clear();
  for (auto& b : dead_bodies) {
    wake_around(b->obj);
    remove_obj(b->obj);
    for (ColliderRec* r : b->colliders) {
      r->body = nullptr;
      if (r->placement == Placement::Standalone) remove_own(*r);
      r->placement = Placement::None;
      r->needs_placement = true;
    }
  }
  dead_bodies.clear();
  std::erase_if(moved_statics, [](const ColliderRec* r) { return r->dead; });
  for (auto& r : colliders)
    if (r->needs_placement) place(*r);
  for (auto& b : bodies)
    if (b->needs_rebuild) rebuild(*b);
  dead.clear();
}

void Impl::sync_body(BodyRec& b, bool settings) {
  Rigidbody& rb = *b.rb;
  if (settings) {
    float mass = std::isfinite(rb.mass) ? std::clamp(rb.mass, 1e-7f, 1e9f) : 1.0f;
    if (rb.is_kinematic != b.kinematic) {
      // Placement of meshes depends on it.
      for (ColliderRec* r : b.colliders) r->needs_placement = true;
      b.needs_rebuild = true;
      structure_dirty = true;
      return;
    }
    if (mass != b.mass) {
      b.needs_rebuild = true;
      structure_dirty = true;
      return;
    }
    apply_settings(b);
  }
  uint64_t stamp = b.t->change_stamp();
  if (stamp == b.stamp) return;
  b.stamp = stamp;
  btRigidBody& o = *b.obj.obj;
  Pose p = body_frame(b);
  if (!finite(p)) {
    world.log().error("rigid body: its transform is not a finite pose; it stays where it was", rb.name());
    return;
  }
  btTransform frame = bt(p);
  o.setWorldTransform(frame);
  if (!b.kinematic) {
    o.setInterpolationWorldTransform(frame);
    o.activate(true);
  }
  if (b.obj.in_world) dyn.updateSingleAabb(&o);
  for (ColliderRec* r : b.colliders)
    if (r->placement == Placement::Standalone) move_follower(b, *r, !b.kinematic);
}

void Impl::sync_collider(ColliderRec& r, bool settings) {
  Collider& c = *r.c;
  if (settings) {
    r.settings_dirty = false;
    if (c.is_trigger != r.trigger) {
      r.needs_placement = true;
      structure_dirty = true;
      return;
    }
    int layer = layer_of(c);
    if (layer != r.layer) {
      r.layer = layer;
      if (r.placement == Placement::Standalone) {
        r.own.layer_bits = 1u << layer;
        r.own.collide_mask = mask_for(r.own.layer_bits);
        dyn.refreshBroadphaseProxy(r.own.obj.get());
        wake_around(r.own);
      } else if (r.placement == Placement::Child) {
        ObjData& d = r.body->obj;
        d.layer_bits = 0;
        for (ColliderRec* k : d.children) d.layer_bits |= 1u << k->layer;
        d.collide_mask = mask_for(d.layer_bits);
        if (d.in_world) dyn.refreshBroadphaseProxy(d.obj.get());
        d.obj->activate(true);
      }
    }
  }
  uint64_t stamp = c.transform().change_stamp();
  if (stamp != r.stamp) {
    r.stamp = stamp;
    // Bodies coming and going re-place their colliders; only a change of
    // parent anywhere can put this one under another body.
    const uint64_t hierarchy = Transform::hierarchy_version();
    const bool body_changed = r.hierarchy != hierarchy && resolve_body(c) != r.body;
    r.hierarchy = hierarchy;
    if (body_changed || (r.has_key && r.key.scale != c.transform().lossy_scale())) {
      r.needs_placement = true;
      structure_dirty = true;
      return;
    }
    r.shape_pose = shape_pose_of(c);
    if (!finite(r.shape_pose) || r.bad_pose) {
      r.needs_placement = true;
      structure_dirty = true;
      return;
    }
    if (r.placement == Placement::Standalone) {
      if (r.body) {
        r.rel = inverse(body_frame(*r.body)) * r.shape_pose;
        move_follower(*r.body, r, false);
      } else {
        r.own.obj->setWorldTransform(bt(r.shape_pose));
        dyn.updateSingleAabb(r.own.obj.get());
        if (!r.moved) moved_statics.push_back(&r);
        r.moved = true;
      }
    } else if (r.placement == Placement::Child) {
      BodyRec& b = *r.body;
      Pose rel = inverse(body_frame(b)) * r.shape_pose;
      if (!near(rel, r.rel)) {
        r.rel = rel;
        if (!b.compound) make_compound(b);
        b.compound->updateChildTransform(r.child_index, bt(rel), true);
        if (b.obj.in_world) dyn.updateSingleAabb(b.obj.obj.get());
        b.obj.obj->activate(true);
      }
    }
  }
  if (settings && shape_changed(r)) {
    r.needs_placement = true;
    structure_dirty = true;
  }
}

// Whether the collider's shape fields differ from the shape it has. The
// scale is not read here: a new scale comes with a new transform stamp.
bool Impl::shape_changed(ColliderRec& r) {
  if (!r.has_key) return true;
  const Collider& c = *r.c;
  const ShapeKey& k = r.key;  // made from this collider: its type is the collider's
  auto differ = [](Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) != 0; };
  switch (k.type) {
    case ColliderShape::Box: {
      auto& b = static_cast<const BoxCollider&>(c);
      return differ(b.center, k.center) || differ(b.size, k.size);
    }
    case ColliderShape::Sphere: {
      auto& sp = static_cast<const SphereCollider&>(c);
      return differ(sp.center, k.center) || sp.radius != k.radius;
    }
    case ColliderShape::Capsule: {
      auto& cp = static_cast<const CapsuleCollider&>(c);
      return differ(cp.center, k.center) || cp.radius != k.radius || cp.height != k.height ||
             cp.direction != k.direction;
    }
    case ColliderShape::Mesh: break;
  }
  return !(key_of(r) == k);
}

// Whether any transform anywhere changed since the last call.
bool Impl::mark_epoch() {
  uint64_t now = Transform::latest_stamp();
  bool changed = now != epoch;
  epoch = now;
  return changed;
}

// The same for meshes.
bool Impl::mark_mesh_epoch() {
  uint64_t now = Mesh::latest_stamp();
  bool changed = now != mesh_epoch;
  mesh_epoch = now;
  return changed;
}

// Steps and sync_transforms(): settings, shapes and poses of everything.
void Impl::sync() {
  mark_epoch();
  mark_mesh_epoch();
  settings_dirty = false;
  flush();
  for (auto& b : bodies) sync_body(*b, true);
  // No transform moved since the last step wrote its bodies back (and their
  // colliders' stamps): every stamp seen is current.
  const bool moved = Transform::latest_stamp() != written_back;
  for (auto& rp : colliders) {
    ColliderRec& r = *rp;
    // Settings are plain fields: compared with what is in effect, which
    // mostly finds nothing to do.
    r.settings_dirty = false;
    if (r.c->is_trigger == r.trigger && layer_in(r.obj->layer) == r.layer &&
        (!moved || r.t->change_stamp() == r.stamp) && !shape_changed(r))
      continue;
    sync_collider(r, true);
  }
  flush();
}

// Queries: structure and announced shape changes at once, poses when
// some transform moved since the last look.
void Impl::sync_poses() {
  fresh_aabbs();
  flush();
  if (settings_dirty) {
    settings_dirty = false;
    for (auto& r : colliders)
      if (r->settings_dirty) sync_collider(*r, true);
  }
  if (mark_epoch()) {
    for (auto& b : bodies) sync_body(*b, false);
    for (auto& r : colliders) sync_collider(*r, false);
  }
  if (mark_mesh_epoch())
    for (auto& r : colliders)
      if (r->c->shape() == ColliderShape::Mesh) sync_collider(*r, true);
  flush();
}

}  // namespace host
