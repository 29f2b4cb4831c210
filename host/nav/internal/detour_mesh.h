#pragma once
// The library side of NavMesh, shared by the navigation area's sources only.
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstring>
#include <map>
#include <vector>

#include "host/nav/nav_mesh.h"

namespace host::nav_detail {

inline const float* ptr(const Vec3& v) { return &v.x; }
inline Vec3 vec(const float* f) { return {f[0], f[1], f[2]}; }

// Tiles are small and few; they are kept as they are.
struct PlainCompressor final : dtTileCacheCompressor {
  int maxCompressedSize(const int size) override { return size; }
  dtStatus compress(const unsigned char* in, const int size, unsigned char* out, const int max_out,
                    int* out_size) override {
    if (size > max_out) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(out, in, static_cast<size_t>(size));
    *out_size = size;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* in, const int size, unsigned char* out, const int max_out,
                      int* out_size) override {
    if (size > max_out) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(out, in, static_cast<size_t>(size));
    *out_size = size;
    return DT_SUCCESS;
  }
};

inline constexpr unsigned short kWalkFlag = 1;

// Every walkable polygon gets the walk flag, which the default filter needs.
struct WalkableFlags final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* areas, unsigned short* flags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      if (areas[i] == DT_TILECACHE_WALKABLE_AREA) areas[i] = 0;
      flags[i] = kWalkFlag;
    }
  }
};

struct Obstacle {
  NavObstacleShape shape;
  dtObstacleRef ref = 0;  // carved as this, 0 when not (yet)
  bool dirty = true;      // shape differs from what is carved
};

}  // namespace host::nav_detail

namespace host {

struct NavMesh::Impl {
  NavBuildSettings settings;
  dtTileCacheAlloc alloc;
  nav_detail::PlainCompressor compressor;
  nav_detail::WalkableFlags flags;
  dtTileCache* cache = nullptr;
  dtNavMesh* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  Bounds bounds;
  uint64_t revision = 0;    // any change of the walkable surface
  uint64_t generation = 0;  // builds and clears: polygon references start over

  std::map<int, nav_detail::Obstacle> obstacles;
  std::vector<dtObstacleRef> stale;  // carved refs still to remove
  int next_obstacle = 1;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() { release(); }
  void release();

  // Nearest polygon within the box; 0 when none (or no mesh).
  dtPolyRef nearest(Vec3 p, Vec3 half_extents, Vec3* on_mesh) const;
  dtPolyRef nearest(Vec3 p, Vec3* on_mesh) const { return nearest(p, settings.search_extents, on_mesh); }
};

}  // namespace host
