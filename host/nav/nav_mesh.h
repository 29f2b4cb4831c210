#pragma once
// Navigation meshes. Recast builds the walkable surface from a triangle soup,
// Detour answers the queries (nearest point, path corners, ray along the
// surface), and obstacles carve holes into the mesh that paths go around.
//
// The mesh is tiled. Obstacle changes wait until update(), which rebuilds
// the tiles they touch; queries in between see the mesh as it was.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/math.h"

namespace host {

// World-space triangles. A triangle's walkable side is the one its normal
// cross(b - a, c - a) points to (clockwise seen from that side).
struct NavTriangles {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three a triangle

  void add_triangle(Vec3 a, Vec3 b, Vec3 c);
  // A closed box of `size` around `center`, both in the space that `to_world`
  // maps to world space; faces point outward.
  void add_box(const Mat4& to_world, Vec3 center, Vec3 size);
  void append(const NavTriangles& other);
  size_t triangle_count() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }
};

// What the mesh is built for. The defaults suit a standing human about 2 m
// tall; all lengths are in world units.
struct NavBuildSettings {
  float agent_height = 2.0f;      // clearance needed above a floor
  float agent_radius = 0.4f;      // distance the mesh keeps from walls and obstacles
  float agent_max_climb = 0.4f;   // highest step walked up
  float agent_max_slope = 45.0f;  // steepest walkable floor, degrees
  float cell_size = 0.2f;         // horizontal resolution
  float cell_height = 0.1f;       // vertical resolution
  int tile_size = 64;             // cells along a tile side, 8 to 255
  float edge_max_error = 1.3f;    // how far polygon edges may stray from the walls, in cells
  int max_obstacles = 256;
  // Half size of the box searched around a point for the mesh: agents, path
  // ends and nearest-point queries.
  Vec3 search_extents{2.0f, 2.0f, 2.0f};
};

enum class NavPathStatus {
  Complete,  // reaches the end point (snapped onto the mesh)
  Partial,   // the end cannot be reached; the path goes as near as it can
  Invalid,   // no mesh near the start or the end
};

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  // Start (on the mesh), the turning points, and the end reached.
  std::vector<Vec3> corners;
  float length() const;
};

struct NavRayHit {
  bool hit = false;  // the ray met the mesh's edge before its end
  Vec3 point;        // where it stopped: the hit, or the end
  Vec3 normal;       // of the edge that was hit
  float distance = 0;
};

// An obstacle's volume in world space. The mesh carves it out, grown by the
// agent radius, from floors its height range spans (extended down by the
// climb height, so that an obstacle standing on a floor cuts it).
struct NavObstacleShape {
  enum Kind { Box, Cylinder };
  Kind kind = Box;
  Vec3 center;
  // Box: full size along its own axes. Cylinder: diameter max(x, z), height y.
  Vec3 size{1, 1, 1};
  float yaw = 0;  // degrees about the vertical axis (boxes)
  bool operator==(const NavObstacleShape&) const = default;
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds the mesh anew. On bad input (an index out of range, a count that
  // is not a multiple of three, a non-finite vertex, a level too large for
  // the settings) returns false with the reason in `error` and keeps the
  // mesh it had. No triangles at all leaves no mesh (built() is false);
  // geometry with nothing walkable builds a mesh without polygons.
  // Obstacles stay and are carved into the new mesh.
  bool build(const NavTriangles& triangles, const NavBuildSettings& settings = {},
             std::string* error = nullptr);
  void clear();  // no mesh; obstacles stay for the next build
  bool built() const;
  const NavBuildSettings& settings() const;
  // Changes whenever the walkable surface may have changed.
  uint64_t revision() const;
  int tile_count() const;
  int polygon_count() const;
  Bounds bounds() const;  // of the input geometry

  // The nearest point on the mesh within the search box around `p`.
  std::optional<Vec3> nearest_point(Vec3 p) const;
  std::optional<Vec3> nearest_point(Vec3 p, Vec3 half_extents) const;
  // Path corners from `from` to `to`, both snapped onto the mesh.
  NavPath find_path(Vec3 from, Vec3 to) const;
  // Walks a straight line over the surface from `from` toward `to` (both
  // snapped onto the mesh) and stops at the first edge it cannot cross.
  NavRayHit raycast(Vec3 from, Vec3 to) const;

  // ---- Obstacles (ids are positive) ----
  int add_obstacle(const NavObstacleShape& shape);
  void set_obstacle(int id, const NavObstacleShape& shape);
  void remove_obstacle(int id);
  int obstacle_count() const;
  // Carves the pending obstacle changes into the mesh. Returns true when
  // nothing is left pending.
  bool update();

 private:
  friend class NavAgentState;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
