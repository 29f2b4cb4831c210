/*
 * Keeps the navigation mesh in step with the world. Static geometry is gathered and built when the
 * dirty flag is found set before a frame's steps; each simulate then hands obstacle changes to the
 * mesh, updates it and only then steps the agents. Agents and obstacles are held as plain
 * pointers, so they must be removed before they die.
 */
#include "host/nav/nav_world.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "host/nav/nav_agent.h"
#include "host/nav/nav_obstacle.h"
#include "host/nav/nav_source.h"

namespace host {

namespace {

std::map<std::string, NavWorld::Gatherer>& gatherers() {
  // Built on first call, so registration during static initialisation works in whatever order
  // files are initialised.
  static std::map<std::string, NavWorld::Gatherer> list;
  return list;
}

// Small moves of an obstacle do not re-carve the mesh.
bool near_shape(const NavObstacleShape& a, const NavObstacleShape& b) {
  // The caller compares with the shape last carved, not the last step's, so slow drift adds up: at
  // 0.02 a step, the third step (0.06) carves again. The remainder wraps yaw, so 359.5 and 0.2
  // differ by 0.7.
  return a.kind == b.kind && distance(a.center, b.center) < 0.05f && distance(a.size, b.size) < 0.01f &&
         std::fabs(std::remainder(a.yaw - b.yaw, 360.0f)) < 1.0f;
}

template <class T>
void erase_one(std::vector<T*>& v, T* p) {
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

}  // namespace

void NavWorld::register_gatherer(const std::string& key, Gatherer fn) { gatherers()[key] = std::move(fn); }
void NavWorld::unregister_gatherer(const std::string& key) { gatherers().erase(key); }

bool NavWorld::build(const NavTriangles& triangles) {
  std::string error;
  if (!mesh_.build(triangles, settings_, &error)) {
    world().log().error(error);
    return false;
  }
  return true;
}

NavTriangles NavWorld::gather() const {
  NavTriangles out;
  world().visit([&](SceneObject& o) {
    if (!o.is_static || !o.active_in_hierarchy() || o.pending_destroy()) return;
    for (Component* c : o.get_all<Component>())
      if (auto* src = dynamic_cast<const NavSource*>(c); src && c->enabled()) src->nav_geometry(out);
    for (const auto& [key, fn] : gatherers())
      if (fn) fn(o, out);
  });
  return out;
}

void NavWorld::before_steps() {
  if (!dirty_ || world().editor_mode()) return;
  // Cleared before the build, so input that fails is not retried every frame. In editor mode the
  // request stays pending.
  dirty_ = false;
  rebuild();
}

void NavWorld::simulate(float dt) {
  for (NavObstacle* o : obstacles_) {
    // An obstacle would carve the floor from under its own agent.
    NavAgent* own = o->get<NavAgent>();
    if (own && own->enabled()) {
      if (!o->warned_) world().log().warning("navigation obstacle on an object with an agent is not carved", o->name());
      o->warned_ = true;
      if (o->id_) mesh_.remove_obstacle(o->id_);
      // Zero means not in the mesh, so once the agent is disabled the next step adds the obstacle
      // afresh.
      o->id_ = 0;
      continue;
    }
    NavObstacleShape s = o->world_shape();
    if (!o->id_) {
      o->id_ = mesh_.add_obstacle(s);
      o->carved_ = s;
    } else if (!near_shape(s, o->carved_)) {
      mesh_.set_obstacle(o->id_, s);
      o->carved_ = s;
    }
  }
  mesh_.update();
  for (NavAgent* a : agents_) a->nav_step(mesh_, dt);
}

void NavWorld::add(NavAgent& a) {
  if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
}
void NavWorld::remove(NavAgent& a) { erase_one(agents_, &a); }

void NavWorld::add(NavObstacle& o) {
  if (std::find(obstacles_.begin(), obstacles_.end(), &o) == obstacles_.end()) obstacles_.push_back(&o);
}
void NavWorld::remove(NavObstacle& o) {
  erase_one(obstacles_, &o);
  if (o.id_) mesh_.remove_obstacle(o.id_);
  o.id_ = 0;
}

}  // namespace host
