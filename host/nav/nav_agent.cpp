/*
 * Ties a NavAgentState to a scene object. Enabling registers the agent with NavWorld and places
 * the state at the object; disabling takes it out and drops path and velocity. In between,
 * nav_step copies the object's pose and the public fields into the state, advances it, and writes
 * position and turn back. placed_ remembers the written position, so a later difference means that
 * something else moved the object.
 */
#include "host/nav/nav_agent.h"

#include <cmath>

#include "host/nav/nav_world.h"
#include "host/scene/scene_object.h"
#include "host/scene/world.h"

namespace host {

HOST_REGISTER(NavAgent, Component) {
  t.field("speed", &NavAgent::speed, "top speed, units per second");
  t.field("angular_speed", &NavAgent::angular_speed, "turning speed, degrees per second");
  t.field("acceleration", &NavAgent::acceleration, "speeding up and braking, units per second squared");
  t.field("stopping_distance", &NavAgent::stopping_distance, "stops this far before its destination");
  t.field("radius", &NavAgent::radius, "radius of its body");
  t.field("height", &NavAgent::height, "height of its body");
  t.op("stop", &NavAgent::stop);
  t.op("resume", &NavAgent::resume);
  t.op("reset_path", &NavAgent::reset_path);
}

bool NavAgent::set_destination(Vec3 target) { return live() && state_.set_destination(target); }

Vec3 NavAgent::velocity() const { return live() ? state_.velocity() : Vec3(); }

void NavAgent::set_velocity(Vec3 v) {
  if (live()) state_.set_velocity(v);
}

bool NavAgent::warp(Vec3 p) {
  // Tested before the state is touched: NavAgentState::warp drops the path and velocity even when
  // it then refuses a non-finite point.
  if (!live() || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  state_.warp(p);
  transform().set_position(p);
  // Read back instead of copying p, so nav_step compares like with like and does not take the
  // transform's rounding for an outside move.
  placed_ = transform().position();
  return true;
}

float NavAgent::remaining_distance() const { return live() ? state_.remaining_distance() : 0.0f; }
bool NavAgent::has_path() const { return live() && state_.has_path(); }
bool NavAgent::path_pending() const { return live() && state_.path_pending(); }

void NavAgent::on_enable() {
  world().service<NavWorld>().add(*this);
  registered_ = true;
  state_.warp(transform().position());
  placed_ = transform().position();
}

void NavAgent::on_disable() {
  if (auto* nav = world().find_service<NavWorld>()) nav->remove(*this);
  registered_ = false;
  state_.reset_path();
  state_.set_velocity(Vec3());
}

void NavAgent::nav_step(const NavMesh& mesh, float dt) {
  Transform& t = transform();
  // Moved by something else since the last step (game code, physics).
  if ((t.position() - placed_).sqr_length() > 1e-8f) state_.relocate(t.position());
  // Copied at each step, so a field changed by game code takes effect at the next one.
  state_.params = {speed, angular_speed, acceleration, stopping_distance, radius, height};
  state_.set_forward(t.forward());
  // Read back after set_forward, which keeps the old facing if the object looks straight up or
  // down. The difference below is then just the turn made by step().
  Vec3 facing = state_.forward();

  state_.step(&mesh, dt);

  t.set_position(state_.position());
  placed_ = t.position();
  Vec3 now = state_.forward();
  if ((now - facing).sqr_length() > 1e-10f) {
    // Yaw runs from +z toward +x: from (0,0,1) to (1,0,0) is 90 - 0 = 90 degrees. Multiplying on
    // the left turns about the up axis and keeps the object's tilt.
    float turn = (std::atan2(now.x, now.z) - std::atan2(facing.x, facing.z)) * kRad2Deg;
    t.set_rotation(Quat::angle_axis(turn, Vec3::up()) * t.rotation());
  }
}

}  // namespace host
