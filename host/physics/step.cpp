// The physics step and its contacts. A step syncs the scene into Bullet,
// applies the gathered forces, gives kinematic objects and moved static
// geometry the velocity of their move, simulates, and writes dynamic bodies
// back to their transforms. After it the contact table is brought up to
// date in place from Bullet's manifolds and the changes delivered in key
// order (exit, enter or stay) to every component of each collider's object
// and of its body's object.
#include <btBulletDynamicsCommon.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <type_traits>

#include "host/physics/internal/physics_world.h"
#include "host/scene/scene_object.h"

namespace host {

using namespace physics_detail;
using Impl = Physics::Impl;

namespace {

constexpr float kContactOffset = 0.01f;   // solid pairs closer than this are in contact
constexpr float kTeleportSpeed = 100.0f;  // a kinematic jump faster than this carries nothing
constexpr float kTeleportSpin = 50.0f;    // radians per second
constexpr int kMaxContactPoints = 8;

}  // namespace

// Velocity a kinematic object gets from its move since the last step;
// a jump too fast to be motion is a teleport and carries nothing.
Vec3 Impl::kinematic_velocity(btRigidBody& o, float dt) {
  btVector3 lin, ang;
  btTransformUtil::calculateVelocity(o.getInterpolationWorldTransform(), o.getWorldTransform(), dt, lin, ang);
  if (lin.length() > kTeleportSpeed || ang.length() > kTeleportSpin) {
    o.setInterpolationWorldTransform(o.getWorldTransform());
    return {};
  }
  return vec(lin);
}

void Impl::step(float dt) {
  last_dt = dt;
  sync();
  for (auto& b : bodies) {
    apply_push(*b, dt);
    btRigidBody& o = *b->obj.obj;
    b->pre_velocity = b->kinematic ? kinematic_velocity(o, dt) : vec(o.getLinearVelocity());
  }
  for (auto& b : bodies)
    for (ColliderRec* r : b->colliders)
      if (r->placement == Placement::Standalone && r->own.in_world) kinematic_velocity(*r->own.obj, dt);
  for (ColliderRec* r : moved_statics) {
    r->moved = false;
    if (r->placement != Placement::Standalone || !r->own.in_world || r->body) continue;
    // Static geometry moved by its transform rides this step as a
    // kinematic object, so what rests on it moves along.
    btRigidBody& o = *r->own.obj;
    o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    o.forceActivationState(ACTIVE_TAG);
    kinematic_velocity(o, dt);
    promoted.push_back(r);
  }
  moved_statics.clear();
  dyn.stepSimulation(dt, 0);  // updates every active box first
  aabbs_stale = false;
  for (ColliderRec* r : promoted) {
    btRigidBody& o = *r->own.obj;
    o.setCollisionFlags(o.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    o.setInterpolationWorldTransform(o.getWorldTransform());
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    o.forceActivationState(ISLAND_SLEEPING);
  }
  promoted.clear();
  // Dynamic bodies write their pose back.
  for (auto& b : bodies) {
    if (b->kinematic || !b->obj.in_world) continue;
    btRigidBody& o = *b->obj.obj;
    if (!o.isActive()) continue;
    Pose frame = pose(o.getWorldTransform());
    Pose obj = frame * Pose{-b->com_local, Quat()};
    if (!finite(obj)) continue;
    Transform& t = *b->t;
    t.set_position_and_rotation(obj.p, obj.q);
    b->stamp = t.change_stamp();
    for (ColliderRec* r : b->colliders) {
      r->stamp = r->t->change_stamp();
      if (r->placement == Placement::Standalone) move_follower(*b, *r, false);
      r->shape_pose = frame * r->rel;
    }
  }
  written_back = Transform::latest_stamp();
  // Boxes of the bodies that moved: brought up to date by the first query or
  // change that reads them, else by the next step's own update.
  aabbs_stale = true;
  ++stats.steps;
}

// The table's entry of a pair, made (and marked fresh) when it has none.
// Entries are few and sorted by key: a binary search over their keys.
PairState& Impl::pair_entry(const PairKey& key, bool& fresh) {
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                             [](const PairEntry& e, const PairKey& k) { return e.key < k; });
  fresh = it == pairs.end() || it->key != key;
  if (!fresh) return *it->state;
  std::unique_ptr<PairState> s;
  if (spare_pairs.empty()) {
    s = std::make_unique<PairState>();
  } else {
    s = std::move(spare_pairs.back());
    spare_pairs.pop_back();
  }
  s->key = key;
  return *pairs.insert(it, PairEntry{key, std::move(s)})->state;
}

// The same, through the entry a manifold named at the last step: Bullet
// keeps a pair's manifold from step to step.
PairState& Impl::pair_entry(const btPersistentManifold* m, const PairKey& key, bool& fresh) {
  ManifoldSlot& slot = manifold_slots[(reinterpret_cast<uintptr_t>(m) >> 7) % manifold_slots.size()];
  if (slot.manifold == m && slot.pair->key == key) {
    fresh = false;
    return *slot.pair;
  }
  PairState& ps = pair_entry(key, fresh);
  slot = {m, &ps};
  return ps;
}

// An entry that left the table, emptied and kept for the next new pair.
void Impl::recycle(std::unique_ptr<PairState> s) {
  s->key = {};
  s->a.reset();
  s->b.reset();
  s->body_a.reset();
  s->body_b.reset();
  s->body_seq_a = s->body_seq_b = 0;
  s->object_a.reset();
  s->object_b.reset();
  s->body_object_a.reset();
  s->body_object_b.reset();
  for (Receivers* h : {&s->heard_a, &s->heard_b}) {
    h->list.clear();
    h->layout = 0;
  }
  s->trigger = s->entered = s->fresh = s->ended = false;
  s->round = 0;
  s->points.clear();
  s->impulse = s->relative_velocity = Vec3();
  spare_pairs.push_back(std::move(s));
}

// Refreshes the table from Bullet's manifolds: an entry reported again is
// rewritten in place, a new one is marked fresh.
void Impl::collect() {
  const uint64_t round = ++contact_round;
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const ObjData* d0 = data_of(m->getBody0());
    const ObjData* d1 = data_of(m->getBody1());
    if (!d0 || !d1 || !pair_allowed(*d0, *d1)) continue;
    // Bullet keeps the points of a pair whose boxes parted until the
    // broadphase drops it, which can be a step late (one moved straight
    // out along the normal): those boxes no longer touch.
    const btBroadphaseProxy* p0 = m->getBody0()->getBroadphaseHandle();
    const btBroadphaseProxy* p1 = m->getBody1()->getBroadphaseHandle();
    if (p0 && p1 && !TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) continue;
    // The pair a point names (from the compound child indices): `a` is the
    // collider registered first.
    ColliderRec *a = nullptr, *b = nullptr;
    bool trigger = false, swap = false;
    PairKey key;
    auto name = [&](int index0, int index1) {
      ColliderRec* c0 = collider_of(d0, index0);
      ColliderRec* c1 = collider_of(d1, index1);
      if (!c0 || !c1 || c0->dead || c1->dead || !layers_ok(c0->layer, c1->layer)) return false;
      trigger = c0->trigger || c1->trigger;
      swap = c1->seq < c0->seq;
      a = swap ? c1 : c0;
      b = swap ? c0 : c1;
      key = {a->seq, b->seq};
      return true;
    };
    // Objects of one collider each: every point names the same pair.
    const bool one_pair = (d0->single || d0->children.size() == 1) && (d1->single || d1->children.size() == 1);
    if (one_pair && !name(-1, -1)) continue;
    // Points of one manifold mostly name the same pair: look it up once.
    PairState* last = nullptr;
    PairKey last_key;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (!one_pair && !name(pt.m_index0, pt.m_index1)) continue;
      if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
      if (!last || last_key != key) {
        bool fresh = false;
        last = &pair_entry(m, key, fresh);
        last_key = key;
        if (fresh) {
          last->a = a->ref;
          last->b = b->ref;
          last->object_a.reset(&a->c->object());
          last->object_b.reset(&b->c->object());
          last->fresh = true;
        }
      }
      PairState& ps = *last;
      if (ps.round != round) {
        ps.round = round;
        // A body is told by its record's sequence number, never reused.
        const uint64_t seq_a = a->body ? a->body->seq : 0, seq_b = b->body ? b->body->seq : 0;
        if (ps.body_seq_a != seq_a) {
          ps.body_seq_a = seq_a;
          ps.body_a = a->body ? a->body->ref : Ref<Rigidbody>();
          ps.body_object_a.reset(a->body ? &a->body->rb->object() : nullptr);
          ps.heard_a.layout = 0;
        }
        if (ps.body_seq_b != seq_b) {
          ps.body_seq_b = seq_b;
          ps.body_b = b->body ? b->body->ref : Ref<Rigidbody>();
          ps.body_object_b.reset(b->body ? &b->body->rb->object() : nullptr);
          ps.heard_b.layout = 0;
        }
        ps.trigger = trigger;
        Vec3 va = a->body ? a->body->pre_velocity : Vec3();
        Vec3 vb = b->body ? b->body->pre_velocity : Vec3();
        ps.relative_velocity = vb - va;
        ps.impulse = Vec3();
        ps.points.clear();
      }
      if (trigger) {
        if (one_pair) break;  // a volume needs one point
        continue;
      }
      // normalWorldOnB points from body 1 toward body 0.
      Vec3 n0 = vec(pt.m_normalWorldOnB);
      Vec3 na = swap ? -n0 : n0;
      ps.impulse += na * pt.getAppliedImpulse();
      if (static_cast<int>(ps.points.size()) < kMaxContactPoints) {
        Vec3 p = (vec(pt.getPositionWorldOnA()) + vec(pt.getPositionWorldOnB())) * 0.5f;
        ps.points.push_back({p, na, pt.getDistance(), pt.getAppliedImpulse()});
      }
    }
  }
}

namespace {

// The physics components' own classes (final) have the empty contact
// callbacks of Component: calling them does nothing, so they are left out.
template <class T>
constexpr bool hears_nothing =
    std::is_same_v<decltype(&T::on_volume_enter), void (Component::*)(Collider&)> &&
    std::is_same_v<decltype(&T::on_volume_stay), void (Component::*)(Collider&)> &&
    std::is_same_v<decltype(&T::on_volume_exit), void (Component::*)(Collider&)> &&
    std::is_same_v<decltype(&T::on_collision_enter), void (Component::*)(const Collision&)> &&
    std::is_same_v<decltype(&T::on_collision_stay), void (Component::*)(const Collision&)> &&
    std::is_same_v<decltype(&T::on_collision_exit), void (Component::*)(const Collision&)>;
static_assert(hears_nothing<BoxCollider> && hears_nothing<SphereCollider> && hears_nothing<CapsuleCollider> &&
              hears_nothing<MeshCollider> && hears_nothing<Rigidbody>);
static_assert(std::is_final_v<BoxCollider> && std::is_final_v<SphereCollider> && std::is_final_v<CapsuleCollider> &&
              std::is_final_v<MeshCollider> && std::is_final_v<Rigidbody>);

bool deaf(Component& c) {
  return SceneObject::as<BoxCollider>(c) || SceneObject::as<SphereCollider>(c) || SceneObject::as<CapsuleCollider>(c) ||
         SceneObject::as<MeshCollider>(c) || SceneObject::as<Rigidbody>(c);
}

}  // namespace

void Impl::receivers(Collider& self, const Ref<Rigidbody>& body, std::vector<Receiver>& out) const {
  out.clear();
  auto add_from = [&](SceneObject& o, bool on_body) {
    if (unloading_scene && o.scene() && o.scene()->handle() == unloading_scene) return;
    for (const auto& comp : o.components())
      if (comp.get() != &o.transform() && !deaf(*comp)) out.push_back({comp.get(), comp->instance_id(), on_body});
  };
  add_from(self.object(), false);
  if (Rigidbody* rb = body.get())
    if (&rb->object() != &self.object()) add_from(rb->object(), true);
}

namespace {

// Whether a receiver taken before the callbacks still exists: still a
// component of its object (which may have gone), under the same id.
bool still_there(const Receiver& r, const Ref<SceneObject>& object) {
  const SceneObject* o = object.get();
  if (!o) return false;
  for (const auto& comp : o->components())
    if (comp.get() == r.c) return comp->instance_id() == r.id;
  return false;
}

}  // namespace

// One side of a pair: `self`'s receivers hear about `other`.
void Impl::deliver_side(ContactKind kind, const PairState& ps, bool side_a) {
  // The receivers stay the same while the world's layout does: a side
  // nobody hears is done at once.
  Receivers& heard = side_a ? ps.heard_a : ps.heard_b;
  const uint64_t layout = world.layout_version();
  if (heard.layout == layout && heard.list.empty() && !unloading_scene) return;
  const Ref<Collider>& self_ref = side_a ? ps.a : ps.b;
  const Ref<Collider>& other_ref = side_a ? ps.b : ps.a;
  Collider* self = self_ref.get();
  if (!self || !other_ref || world.tearing_down()) return;
  if (heard.layout != layout || unloading_scene) {
    receivers(*self, side_a ? ps.body_a : ps.body_b, heard.list);
    heard.layout = unloading_scene ? 0 : layout;
  }
  if (heard.list.empty()) return;
  // Buffers kept between deliveries, one set per nesting level (a callback
  // that destroys a collider hears its exits from inside this one).
  if (delivery_depth == deliveries.size()) deliveries.push_back(std::make_unique<Delivery>());
  Delivery& d = *deliveries[delivery_depth];
  struct Level {
    size_t& depth;
    ~Level() { --depth; }
  } level{++delivery_depth};
  Collision& col = d.collision;
  col.collider = nullptr;
  col.rigidbody = nullptr;
  col.contacts.clear();
  col.relative_velocity = Vec3();
  col.impulse = Vec3();
  if (!ps.trigger) {
    col.rigidbody = (side_a ? ps.body_b : ps.body_a).get();
    col.relative_velocity = side_a ? ps.relative_velocity : -ps.relative_velocity;
    col.impulse = side_a ? ps.impulse : -ps.impulse;
    if (kind != ContactKind::Exit) {
      col.contacts.assign(ps.points.begin(), ps.points.end());
      if (!side_a)
        for (ContactPoint& p : col.contacts) p.normal = -p.normal;
    }
  }
  // Components are freed only after the world's layout changed: until it
  // does, every receiver taken is there.
  const Ref<SceneObject>& object = side_a ? ps.object_a : ps.object_b;
  const Ref<SceneObject>& body_object = side_a ? ps.body_object_a : ps.body_object_b;
  for (const Receiver& r : heard.list) {
    if (world.layout_version() != layout && !still_there(r, r.on_body ? body_object : object)) continue;
    Component* comp = r.c;
    Collider* other = other_ref.get();
    if (!other || !comp->live() || !comp->active_and_enabled()) continue;
    if (ps.trigger) {
      switch (kind) {
        case ContactKind::Enter: comp->on_volume_enter(*other); break;
        case ContactKind::Stay: comp->on_volume_stay(*other); break;
        case ContactKind::Exit: comp->on_volume_exit(*other); break;
      }
    } else {
      col.collider = other;
      switch (kind) {
        case ContactKind::Enter: comp->on_collision_enter(col); break;
        case ContactKind::Stay: comp->on_collision_stay(col); break;
        case ContactKind::Exit: comp->on_collision_exit(col); break;
      }
    }
  }
}

void Impl::deliver(ContactKind kind, const PairState& ps) {
  deliver_side(kind, ps, true);
  deliver_side(kind, ps, false);
}

void Impl::flush_pending_exits() {
  while (!pending_exits.empty()) {
    std::vector<PairState> list = std::move(pending_exits);
    pending_exits.clear();
    for (const PairState& ps : list) deliver(ContactKind::Exit, ps);
  }
}

void Impl::contacts() {
  collect();
  // In key order: pairs no longer reported exit, the others stay or enter.
  std::vector<ContactEvent> events = std::move(contact_events);
  events.clear();
  size_t kept = 0;
  for (size_t i = 0; i < pairs.size(); ++i) {
    PairState& ps = *pairs[i].state;
    if (ps.round != contact_round) {
      events.push_back({ContactKind::Exit, &ps});
      exiting.push_back(std::move(pairs[i].state));
      continue;
    }
    if (ps.fresh) {
      ps.fresh = false;
      events.push_back({ContactKind::Enter, &ps});
    } else {
      ps.entered = true;
      events.push_back({ContactKind::Stay, &ps});
    }
    if (kept != i) pairs[kept] = std::move(pairs[i]);
    ++kept;
  }
  pairs.resize(kept);

  // Entries are delivered where they are: while this runs, a pair that ends
  // stays in the table, marked, and goes after the last callback.
  dispatching = true;
  flush_pending_exits();
  for (const ContactEvent& e : events) {
    PairState& ps = *e.pair;
    if (e.kind == ContactKind::Exit) {
      deliver(ContactKind::Exit, ps);
      continue;
    }
    if (ps.ended) continue;  // a collider went away meanwhile
    if (e.kind == ContactKind::Enter) ps.entered = true;
    deliver(e.kind, ps);
  }
  flush_pending_exits();
  dispatching = false;
  events.clear();
  contact_events = std::move(events);  // keeps its room for the next step
  for (auto& s : exiting) recycle(std::move(s));
  exiting.clear();
  if (ended_pairs) {
    ended_pairs = 0;
    size_t out = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
      if (pairs[i].state->ended) {
        recycle(std::move(pairs[i].state));
        continue;
      }
      if (out != i) pairs[out] = std::move(pairs[i]);
      ++out;
    }
    pairs.resize(out);
  }
}

// The pairs of a collider that goes away end now; their exits wait for
// the next contact phase (or its destruction, whichever comes first).
void Impl::end_pairs_of(uint64_t seq) {
  size_t out = 0;
  for (size_t i = 0; i < pairs.size(); ++i) {
    PairState& ps = *pairs[i].state;
    const bool ends = (pairs[i].key.first == seq || pairs[i].key.second == seq) && !ps.ended;
    if (ends && dispatching) {
      // Being delivered from: it goes once the contact phase is over.
      if (ps.entered) pending_exits.push_back(ps);
      ps.ended = true;
      ++ended_pairs;
    } else if (ends) {
      if (ps.entered) pending_exits.push_back(std::move(ps));
      recycle(std::move(pairs[i].state));
      continue;
    }
    if (out != i) pairs[out] = std::move(pairs[i]);
    ++out;
  }
  pairs.resize(out);
}

void Physics::collider_destroyed(Collider& c) {
  Impl& m = *impl_;
  std::vector<PairState> now;
  for (auto it = m.pending_exits.begin(); it != m.pending_exits.end();) {
    if (it->a.get() == &c || it->b.get() == &c) {
      now.push_back(std::move(*it));
      it = m.pending_exits.erase(it);
    } else {
      ++it;
    }
  }
  for (const PairState& ps : now) m.deliver(ContactKind::Exit, ps);
}

}  // namespace host
