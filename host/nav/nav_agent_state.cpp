/*
 * Moves an agent along a Detour path corridor, or in a straight line when no mesh is under it. The
 * setters just record wishes and raise pending_; step() does the work in a fixed order: find the
 * agent's polygon, plan if pending, refresh the corners, steer and brake, move, turn the facing.
 * The corridor must start at the agent's polygon before plan() runs, so the locating part comes
 * first. Changes of mesh generation or revision decide when a corridor or path is out of date.
 */
#include "host/nav/nav_agent_state.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "host/nav/internal/detour_mesh.h"

namespace host {

using nav_detail::ptr;
using nav_detail::vec;

namespace {

// Both the corridor's capacity and the buffer in plan(), so a path that was found fits into
// setCorridor.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 32;
constexpr float kArrived = 1e-3f;
constexpr float kTurnSpeed = 0.05f;  // slower than this, the facing stays

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Turns NaN, infinite and negative settings into 0, so a bad field makes the agent stand still
// instead of spreading NaN into its position.
float sane(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

// The corridor is the run of polygons from the agent to its target; Detour
// keeps it up to date as the agent moves and pulls the corners out of it.
struct NavAgentState::Corridor {
  dtPathCorridor path;
  Corridor() { path.init(kMaxPathPolys); }
};

NavAgentState::NavAgentState() = default;
NavAgentState::~NavAgentState() = default;

void NavAgentState::set_velocity(Vec3 v) {
  if (finite(v)) velocity_ = v;
}

void NavAgentState::set_forward(Vec3 f) {
  Vec3 h = flat(f).normalized();
  if (finite(h) && h.sqr_length() > 0) forward_ = h;
}

void NavAgentState::warp(Vec3 p) {
  // Clears has_destination_ before relocate() looks at it, so a warp does not ask for a new plan.
  reset_path();
  velocity_ = Vec3();
  relocate(p);
}

void NavAgentState::relocate(Vec3 p) {
  if (!finite(p)) return;
  position_ = p;
  // Makes the next step look up the polygon under the new position instead of going on from the
  // old corridor.
  located_ = false;
  if (has_destination_) pending_ = true;
}

bool NavAgentState::set_destination(Vec3 target) {
  if (!finite(target)) return false;
  // The limit is a squared distance: 1e-8 means 1e-4 units apart. has_path_ is part of the test so
  // that asking again after a failed plan does plan again.
  bool same = has_destination_ && has_path_ && (target - destination_).sqr_length() < 1e-8f;
  destination_ = target;
  has_destination_ = true;
  if (same)
    reasked_ = true;  // planned again at the step only if the mesh changed
  else
    pending_ = true;
  return true;
}

void NavAgentState::reset_path() {
  has_destination_ = false;
  pending_ = false;
  reasked_ = false;
  has_path_ = false;
  straight_ = false;
  status_ = NavPathStatus::Invalid;
  remaining_ = 0;
  corners_.clear();
}

float NavAgentState::remaining_distance() const {
  // remaining_ still measures the old path here, so the straight distance stands in until the next
  // step.
  if (pending_) return distance(position_, destination_);
  return has_path_ ? remaining_ : 0.0f;
}

void NavAgentState::plan(const NavMesh::Impl& m) {
  pending_ = false;
  if (!on_mesh_) {
    has_path_ = true;
    straight_ = true;
    status_ = NavPathStatus::Complete;
    return;
  }
  straight_ = false;
  planned_revision_ = m.revision;
  dtPathCorridor& c = corridor_->path;
  Vec3 end;
  dtPolyRef eref = m.nearest(destination_, &end);
  dtPolyRef polys[kMaxPathPolys];
  int n = 0;
  dtStatus st = DT_FAILURE;
  // step() has already put the corridor at the agent, so its first polygon and position are the
  // start of the search.
  if (eref) st = m.query->findPath(c.getFirstPoly(), eref, c.getPos(), ptr(end), &m.filter, polys, &n, kMaxPathPolys);
  if (!eref || dtStatusFailed(st) || n == 0) {
    has_path_ = false;
    status_ = NavPathStatus::Invalid;
    // Shrinks the corridor to the polygon under the agent, which lets step() go on moving it along
    // the mesh without a path.
    c.reset(c.getFirstPoly(), c.getPos());
    return;
  }
  bool partial = polys[n - 1] != eref || dtStatusDetail(st, DT_PARTIAL_RESULT);
  // The search stopped in another polygon than the target's. The end moves to the nearest point of
  // the last polygon reached, so that the corridor's target lies inside the corridor.
  if (polys[n - 1] != eref) {
    float closest[3];
    if (dtStatusSucceed(m.query->closestPointOnPoly(polys[n - 1], ptr(end), closest, nullptr))) end = vec(closest);
  }
  c.setCorridor(ptr(end), polys, n);
  has_path_ = true;
  status_ = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

void NavAgentState::refresh_corners(const NavMesh::Impl* m) {
  corners_.clear();
  remaining_ = 0;
  if (!has_path_) return;
  corners_.push_back(position_);
  if (straight_ || !m) {
    corners_.push_back(destination_);
    remaining_ = distance(position_, destination_);
    return;
  }
  dtPathCorridor& c = corridor_->path;
  float verts[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  int n = c.findCorners(verts, flags, refs, kMaxCorners, m->query, &m->filter);
  for (int i = 0; i < n; ++i) corners_.push_back(vec(&verts[i * 3]));
  // The corner buffer filled up before the end. The target is added, so the length beyond the last
  // corner counts as a straight line.
  if (n == kMaxCorners && !(flags[n - 1] & DT_STRAIGHTPATH_END)) corners_.push_back(vec(c.getTarget()));
  // Close to the target there may be no corner left; with the target added, steering still finds
  // corners_[1].
  if (corners_.size() == 1) corners_.push_back(vec(c.getTarget()));
  for (size_t i = 1; i < corners_.size(); ++i) remaining_ += distance(corners_[i - 1], corners_[i]);
}

void NavAgentState::step(const NavMesh* mesh, float dt) {
  // Written as !(dt > 0) so that NaN is refused along with zero and negative times; dt is a
  // divisor further down.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  const float speed = sane(params.speed), accel = sane(params.acceleration);
  const float stop_at = sane(params.stopping_distance), turn = sane(params.angular_speed);

  const NavMesh::Impl* m = mesh && mesh->built() ? mesh->impl_.get() : nullptr;
  // The pointer alone would miss a mesh cleared in place; the generation tells that old polygon
  // references are void.
  if (m != mesh_ || (m && m->generation != generation_)) {
    mesh_ = m;
    generation_ = m ? m->generation : 0;
    located_ = false;
    if (has_destination_) pending_ = true;
  }

  // Where on the mesh the agent is.
  on_mesh_ = false;
  if (m) {
    if (!corridor_) corridor_ = std::make_unique<Corridor>();
    dtPathCorridor& c = corridor_->path;
    // Carving an obstacle rebuilds tiles, which can make the agent's polygon reference invalid
    // while the mesh stays the same.
    if (located_ && m->nav->isValidPolyRef(c.getFirstPoly())) {
      on_mesh_ = true;
      if (has_path_ && !straight_ && !c.isValid(c.getPathCount(), m->query, &m->filter)) pending_ = true;
    } else {
      Vec3 p;
      if (dtPolyRef ref = m->nearest(position_, &p)) {
        c.reset(ref, ptr(p));
        position_ = p;
        on_mesh_ = true;
        if (has_destination_) pending_ = true;  // the old corridor is gone
      }
    }
    located_ = on_mesh_;
  }
  // Onto the mesh from a straight line, or off it from a planned path.
  if (has_path_ && straight_ == on_mesh_) pending_ = true;
  // The mesh changed since the path was planned: a path that fell short may
  // now get through, and one asked for again may now be shorter.
  if (has_path_ && !straight_ && m && m->revision != planned_revision_ &&
      (status_ == NavPathStatus::Partial || reasked_))
    pending_ = true;
  reasked_ = false;
  if (pending_ && has_destination_) {
    if (m) {
      plan(*m);
    } else {
      pending_ = false;
      has_path_ = true;
      straight_ = true;
      status_ = NavPathStatus::Complete;
    }
  }
  pending_ = false;
  refresh_corners(on_mesh_ ? m : nullptr);

  // Steering: toward the next corner at top speed, braking so as to come to
  // rest at the stopping distance from the end.
  Vec3 desired;
  float left = 0;
  bool following = has_path_ && !stopped_;
  if (following) {
    left = remaining_ - stop_at;
    if (left > kArrived && corners_.size() >= 2) {
      Vec3 dir = corners_[1] - position_;
      if (!straight_) dir = flat(dir);
      // Top speed from which braking still fits into the distance left, v = sqrt(2 * a * d). With
      // acceleration 8 and 1 unit left that is 4, so a speed of 3.5 still holds; at 0.25 units it
      // is 2.
      float top = std::min(speed, std::sqrt(2.0f * accel * left));
      desired = dir.normalized() * top;
    }
  }
  if (!straight_ && on_mesh_) velocity_.y = 0;
  // desired stays zero when stopped, arrived or without a path, so the same line also does the
  // braking.
  velocity_ = move_toward(velocity_, desired, accel * dt);

  Vec3 move = velocity_ * dt;
  if (following) {
    // Keeps a long step from passing the stopping point. The velocity is cut to match the
    // shortened move, down to zero when no room is left.
    float room = std::max(0.0f, left);
    if (move.length() > room) {
      move = move.normalized() * room;
      velocity_ = move / dt;
    }
  }
  if (on_mesh_) {
    dtPathCorridor& c = corridor_->path;
    Vec3 to = position_ + move;
    // Detour slides the move along mesh edges, sets the height from the surface and trims polygons
    // already passed, so the position is read back from the corridor.
    c.movePosition(ptr(to), m->query, &m->filter);
    position_ = vec(c.getPos());
    if (has_path_) refresh_corners(m);
  } else {
    position_ += move;
    located_ = false;
    if (has_path_) refresh_corners(nullptr);
  }

  // Facing follows the horizontal motion.
  Vec3 heading = flat(velocity_);
  if (heading.length() > kTurnSpeed) {
    float yaw = std::atan2(forward_.x, forward_.z) * kRad2Deg;
    // remainder takes the short way round: from yaw 170 to -170 the raw difference -340 becomes
    // 20. At 120 degrees per second and dt 0.02 the clamp then allows 2.4 of it.
    float delta = std::remainder(std::atan2(heading.x, heading.z) * kRad2Deg - yaw, 360.0f);
    yaw += std::clamp(delta, -turn * dt, turn * dt);
    forward_ = {std::sin(yaw * kDeg2Rad), 0, std::cos(yaw * kDeg2Rad)};
  }
}

}  // namespace host
