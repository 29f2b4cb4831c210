#pragma once
// How a navigation agent moves, apart from any scene: it plans a path on a
// NavMesh to its destination, follows the path's corners at its speed with
// its acceleration, brakes so as to stop at the stopping distance, and stays
// on the mesh (sliding along edges it bumps into). With no mesh under it, it
// moves in a straight line toward its destination instead.
#include <memory>
#include <vector>

#include "host/core/math.h"
#include "host/nav/nav_mesh.h"

namespace host {

struct NavAgentParams {
  float speed = 3.5f;            // top speed, units per second
  float angular_speed = 120.0f;  // turning of its facing, degrees per second
  float acceleration = 8.0f;     // units per second squared; also its braking
  float stopping_distance = 0;   // stops this far before the end of its path
  float radius = 0.5f;           // its body, for game code (the mesh keeps the build radius)
  float height = 2.0f;
};

class NavAgentState {
 public:
  NavAgentParams params;

  NavAgentState();
  ~NavAgentState();
  NavAgentState(const NavAgentState&) = delete;
  NavAgentState& operator=(const NavAgentState&) = delete;

  // Position of its feet.
  Vec3 position() const { return position_; }
  Vec3 velocity() const { return velocity_; }
  // Horizontal facing, turned toward where it moves.
  Vec3 forward() const { return forward_; }
  // Replaces the current velocity; steering takes over again from it.
  void set_velocity(Vec3 v);
  void set_forward(Vec3 f);

  // Puts the agent at `p` with no path and no velocity.
  void warp(Vec3 p);
  // Its body was moved from outside to `p`: the destination stays and the
  // path is planned again from there.
  void relocate(Vec3 p);

  // Asks for a path to `target`, planned at the next step. Returns false for
  // a non-finite target. Asking again for the same target keeps the path
  // unless the mesh changed since it was planned. A path that falls short
  // is planned again whenever the mesh changes.
  bool set_destination(Vec3 target);
  Vec3 destination() const { return destination_; }
  // Forgets the destination and the path.
  void reset_path();
  // A stopped agent keeps its path but brakes to a halt.
  bool stopped() const { return stopped_; }
  void set_stopped(bool on) { stopped_ = on; }

  // Advances by dt seconds on `mesh` (null or unbuilt: no mesh anywhere).
  void step(const NavMesh* mesh, float dt);

  // A path is being followed (planned on the mesh, or the straight line
  // when off it); it stays after arrival until reset.
  bool has_path() const { return has_path_; }
  bool path_pending() const { return pending_; }
  NavPathStatus path_status() const { return status_; }
  // Along the path from the position to its end; the straight distance to
  // the destination while a path is pending; 0 without a path.
  float remaining_distance() const;
  // Whether the mesh was under it at the last step.
  bool on_mesh() const { return on_mesh_; }
  // The path ahead as of the last step: the position, then the corners.
  const std::vector<Vec3>& corners() const { return corners_; }

 private:
  struct Corridor;
  void plan(const NavMesh::Impl& m);
  void refresh_corners(const NavMesh::Impl* m);

  std::unique_ptr<Corridor> corridor_;
  const NavMesh::Impl* mesh_ = nullptr;  // the mesh the corridor belongs to
  uint64_t generation_ = 0;
  uint64_t planned_revision_ = 0;
  bool located_ = false;  // the corridor starts at position_

  Vec3 position_;
  Vec3 velocity_;
  Vec3 forward_{0, 0, 1};
  Vec3 destination_;
  bool has_destination_ = false;
  bool pending_ = false;
  bool reasked_ = false;  // the same destination was asked for again
  bool has_path_ = false;
  bool straight_ = false;  // following the straight line, off the mesh
  bool stopped_ = false;
  bool on_mesh_ = false;
  NavPathStatus status_ = NavPathStatus::Invalid;
  float remaining_ = 0;
  std::vector<Vec3> corners_;
};

}  // namespace host
