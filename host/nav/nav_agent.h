#pragma once
// A navigation agent: moves its object along paths on the world's mesh
// (NavWorld), in the physics step after the components' own steps.
#include "host/nav/nav_agent_state.h"
#include "host/scene/component.h"

namespace host {

class NavAgent : public Component {
  HOST_TYPE(NavAgent)
 public:
  float speed = 3.5f;            // units per second
  float angular_speed = 120.0f;  // degrees per second
  float acceleration = 8.0f;     // units per second squared, braking too
  float stopping_distance = 0;   // stops this far before its destination
  float radius = 0.5f;
  float height = 2.0f;

  // Heads for `target`; the path is planned in the next physics step.
  // Does nothing and returns false while the agent is disabled (or its
  // object inactive), or for a non-finite target.
  bool set_destination(Vec3 target);
  Vec3 destination() const { return state_.destination(); }
  // A stopped agent brakes to a halt and keeps its path; resume goes on.
  void stop() { state_.set_stopped(true); }
  void resume() { state_.set_stopped(false); }
  bool is_stopped() const { return state_.stopped(); }
  void set_stopped(bool on) { state_.set_stopped(on); }
  // Zero while disabled; setting it while disabled does nothing.
  Vec3 velocity() const;
  void set_velocity(Vec3 v);
  // Moves the agent and its object to `p` without a path; false (and no
  // move) while disabled.
  bool warp(Vec3 p);
  void reset_path() { state_.reset_path(); }

  float remaining_distance() const;
  bool has_path() const;
  bool path_pending() const;
  NavPathStatus path_status() const { return state_.path_status(); }
  bool on_mesh() const { return state_.on_mesh(); }
  const NavAgentState& state() const { return state_; }

  void on_enable() override;
  void on_disable() override;

 private:
  friend class NavWorld;
  void nav_step(const NavMesh& mesh, float dt);
  bool live() const { return registered_ && active_and_enabled(); }

  NavAgentState state_;
  Vec3 placed_;  // where the last step put the object
  bool registered_ = false;
};

}  // namespace host
