/*
 * Builds a walkable mesh from triangles and answers path, ray and nearest-point queries on it.
 * build() voxelizes the geometry tile by tile with Recast, packs the walkable layers for Detour's
 * tile cache, and has the cache turn them into navigation mesh tiles. Obstacles are kept as shapes
 * apart from the mesh: adding, changing or removing one just records it, and update() carves the
 * changes into the touched tiles. The revision counts changes of the mesh, the generation
 * replacements of it, so that followers can tell when to plan again or drop their polygon
 * references.
 */
#include "host/nav/nav_mesh.h"

#include <Recast.h>

#include <cfloat>
#include <cmath>
#include <utility>

#include "host/nav/internal/detour_mesh.h"

namespace host {

using nav_detail::ptr;
using nav_detail::vec;

namespace {

constexpr int kMaxPathPolys = 512;
// A path with more corners than this is cut off and reported as partial.
constexpr int kMaxCorners = 256;
// Detour's 32-bit polygon references: tile and polygon bits share 22 bits.
constexpr int kRefBits = 22;
// Leaves at least 256 polygons per tile, and so at most 22 - 8 = 14 bits, or 16384 tiles.
constexpr int kMinPolyBits = 8;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Collects Recast's first error for the caller.
class BuildContext final : public rcContext {
 public:
  // Logging must be on for doLog to be called at all; the timers are not needed.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string error;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && error.empty()) error.assign(msg, static_cast<size_t>(len));
  }
};

// These deleters let unique_ptr free Recast's objects on the early returns of build().
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetFree {
  void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// A plain handle without a destructor: until the tile cache takes the data, build() has to free it
// on failure.
struct TileData {
  unsigned char* data = nullptr;  // dtAlloc'd; the tile cache frees what it takes
  int size = 0;
};

std::string check_settings(const NavBuildSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  auto non_negative = [](float v) { return std::isfinite(v) && v >= 0; };
  if (!positive(s.cell_size) || !positive(s.cell_height)) return "cell sizes must be positive";
  if (!positive(s.agent_height)) return "agent height must be positive";
  if (!non_negative(s.agent_radius) || !non_negative(s.agent_max_climb)) return "agent radius and climb must not be negative";
  // Phrased as what must hold, so that NaN fails the test.
  if (!(s.agent_max_slope >= 0 && s.agent_max_slope < 90)) return "walkable slope must be in [0, 90) degrees";
  // Layer headers store sizes and cell coordinates in one byte, which sets the upper limit.
  if (s.tile_size < 8 || s.tile_size > 255) return "tile size must be 8 to 255 cells";
  if (!non_negative(s.edge_max_error)) return "edge error must not be negative";
  if (s.max_obstacles < 1) return "at least one obstacle must fit";
  if (!positive(s.search_extents.x) || !positive(s.search_extents.y) || !positive(s.search_extents.z))
    return "search extents must be positive";
  return {};
}

// Whether an obstacle shape can be carved; fills Detour's parameters.
bool obstacle_params(const NavObstacleShape& sh, const NavBuildSettings& s, Vec3& center, Vec3& half, float& radius,
                     float& height) {
  if (!finite(sh.center) || !finite(sh.size) || !std::isfinite(sh.yaw)) return false;
  // A negative size counts as its absolute value.
  Vec3 size{std::fabs(sh.size.x), std::fabs(sh.size.y), std::fabs(sh.size.z)};
  // Reaches down by one climb height, so that ground slightly below the obstacle is carved too.
  // Centre y 1, size 2 and climb 0.4 give a bottom of -0.4, a top of 2 and a height of 2.4.
  float bottom = sh.center.y - size.y * 0.5f - s.agent_max_climb;
  float top = sh.center.y + size.y * 0.5f;
  if (sh.kind == NavObstacleShape::Cylinder) {
    // Detour places a cylinder by the middle of its base but a box by its centre, hence the two
    // different y values.
    center = {sh.center.x, bottom, sh.center.z};
    // Widened by the agent's radius: paths are for the agent's centre, and its body has to clear
    // the obstacle as well.
    radius = std::max(size.x, size.z) * 0.5f + s.agent_radius;
    height = top - bottom;
  } else {
    center = {sh.center.x, (bottom + top) * 0.5f, sh.center.z};
    half = {size.x * 0.5f + s.agent_radius, (top - bottom) * 0.5f, size.z * 0.5f + s.agent_radius};
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- triangles

void NavTriangles::add_triangle(Vec3 a, Vec3 b, Vec3 c) {
  int base = static_cast<int>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

// The corners are transformed one by one, so rotation and scale are kept. The winding matters,
// because Recast judges by a triangle's normal whether it is walkable.
void NavTriangles::add_box(const Mat4& to_world, Vec3 center, Vec3 size) {
  Vec3 h = size * 0.5f;
  int base = static_cast<int>(vertices.size());
  for (int i = 0; i < 8; ++i) {
    // Bit i picks the sign on each axis: corner 5 = 1 + 4 is +x, -y, +z.
    Vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    vertices.push_back(to_world.multiply_point3x4(center + corner));
  }
  // Corner bits: 1 = +x, 2 = +y, 4 = +z. Each face's normal, cross(b - a, c - a),
  // points out of the box.
  static const int faces[12][3] = {
      {2, 6, 7}, {2, 7, 3},  // +y
      {0, 1, 5}, {0, 5, 4},  // -y
      {1, 3, 7}, {1, 7, 5},  // +x
      {0, 4, 6}, {0, 6, 2},  // -x
      {4, 5, 7}, {4, 7, 6},  // +z
      {0, 2, 3}, {0, 3, 1},  // -z
  };
  for (const auto& f : faces) indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
}

void NavTriangles::append(const NavTriangles& other) {
  int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  // Indices shift past the vertices already here: with 8 present, the other's index 2 becomes 10.
  for (int i : other.indices) indices.push_back(base + i);
}

float NavPath::length() const {
  float d = 0;
  for (size_t i = 1; i < corners.size(); ++i) d += distance(corners[i - 1], corners[i]);
  return d;
}

// ---------------------------------------------------------------- mesh

void NavMesh::Impl::release() {
  // Detour's free functions accept null, so this also works on a mesh that was never built.
  dtFreeNavMeshQuery(query);
  dtFreeTileCache(cache);
  dtFreeNavMesh(nav);
  query = nullptr;
  cache = nullptr;
  nav = nullptr;
  // These references belong to the cache just freed and mean nothing to the next one.
  stale.clear();
  for (auto& [id, o] : obstacles) {
    // The shapes outlive the mesh; marked dirty, they are carved again once there is a new cache.
    o.ref = 0;
    o.dirty = true;
  }
}

dtPolyRef NavMesh::Impl::nearest(Vec3 p, Vec3 half_extents, Vec3* on_mesh) const {
  if (!query || !finite(p) || !finite(half_extents)) return 0;
  // A zero extent would make an empty search box, so each side gets a small minimum.
  Vec3 ext{std::max(std::fabs(half_extents.x), 1e-3f), std::max(std::fabs(half_extents.y), 1e-3f),
           std::max(std::fabs(half_extents.z), 1e-3f)};
  dtPolyRef ref = 0;
  float pt[3];
  // Finding nothing is a success with reference 0 for Detour, so both the status and the reference
  // are tested.
  if (dtStatusFailed(query->findNearestPoly(ptr(p), ptr(ext), &filter, &ref, pt)) || !ref) return 0;
  if (on_mesh) *on_mesh = vec(pt);
  return ref;
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

// Works in three stages: check the input, make the compressed layers of each tile, then assemble
// cache, mesh and query in a new Impl. A failure in any of them returns false and leaves the
// current mesh in use.
bool NavMesh::build(const NavTriangles& in, const NavBuildSettings& s, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (std::string bad = check_settings(s); !bad.empty()) return fail("navigation settings: " + bad);
  if (in.indices.size() % 3 != 0)
    return fail("navigation geometry: " + std::to_string(in.indices.size()) + " indices is not whole triangles");
  const int nverts = static_cast<int>(in.vertices.size());
  // The loops below index the vertices without further checks and rely on this one.
  for (size_t i = 0; i < in.indices.size(); ++i)
    if (in.indices[i] < 0 || in.indices[i] >= nverts)
      return fail("navigation geometry: index " + std::to_string(in.indices[i]) + " at " + std::to_string(i) +
                  " is out of range (" + std::to_string(nverts) + " vertices)");
  for (size_t i = 0; i < in.vertices.size(); ++i)
    if (!finite(in.vertices[i])) return fail("navigation geometry: vertex " + std::to_string(i) + " is not finite");

  // No geometry is a valid build whose result is no mesh: it returns true, while built() is then
  // false.
  if (in.empty()) {
    impl_->release();
    impl_->settings = s;
    impl_->bounds = Bounds();
    ++impl_->revision;
    ++impl_->generation;
    return true;
  }

  // Bounds of the vertices in use.
  Vec3 lo = in.vertices[in.indices[0]], hi = lo;
  for (int i : in.indices) {
    lo = vmin(lo, in.vertices[i]);
    hi = vmax(hi, in.vertices[i]);
  }
  float bmin[3] = {lo.x, lo.y, lo.z}, bmax[3] = {hi.x, hi.y, hi.z};

  rcConfig cfg{};
  cfg.cs = s.cell_size;
  cfg.ch = s.cell_height;
  cfg.walkableSlopeAngle = s.agent_max_slope;
  // Rounded to the careful side: height and radius up, climb down. With cells 0.2 high, a height
  // of 1.9 becomes 10 cells and a climb of 0.5 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
  cfg.tileSize = s.tile_size;
  // Each tile is built with a margin, so that erosion and filtering at its edge see the
  // neighbouring geometry. A radius of 2 cells gives a border of 5, and a 64-cell tile is then 74
  // cells wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.maxSimplificationError = s.edge_max_error;
  if (cfg.walkableHeight > 255 || cfg.walkableClimb > 255)
    return fail("navigation settings: agent height or climb too large for the cell height");
  // With cells 0.2 high this allows 1600 units from the lowest to the highest vertex.
  if (hi.y - lo.y > cfg.ch * 8000) return fail("navigation geometry: too tall for the cell height");

  // Grid and tile counts, in doubles: a huge level must not overflow.
  double gw_d = std::ceil((hi.x - lo.x) / cfg.cs) + 1, gh_d = std::ceil((hi.z - lo.z) / cfg.cs) + 1;
  // For example, 100 units at cell size 0.25 are 401 cells, and tiles of 64 cells make that 7
  // tiles.
  double tw_d = std::ceil(gw_d / cfg.tileSize), th_d = std::ceil(gh_d / cfg.tileSize);
  // Checked before the conversion to int, and before any time goes into building tiles that could
  // not be addressed.
  if (tw_d * th_d > double(1 << (kRefBits - kMinPolyBits)))
    return fail("navigation geometry: the level needs " + std::to_string(static_cast<long long>(tw_d * th_d)) +
                " tiles; raise the cell or tile size");
  const int tw = static_cast<int>(tw_d), th = static_cast<int>(th_d);
  const float tcs = cfg.tileSize * cfg.cs;

  // Triangle extents, to find those that touch a tile.
  const int ntris = static_cast<int>(in.triangle_count());
  // Recast takes packed floats. The vertex order is kept, so the original indices stay valid.
  std::vector<float> verts(in.vertices.size() * 3);
  for (size_t i = 0; i < in.vertices.size(); ++i) {
    verts[i * 3] = in.vertices[i].x;
    verts[i * 3 + 1] = in.vertices[i].y;
    verts[i * 3 + 2] = in.vertices[i].z;
  }
  std::vector<float> tri_box(static_cast<size_t>(ntris) * 4);  // min x, min z, max x, max z
  for (int t = 0; t < ntris; ++t) {
    Vec3 a = in.vertices[in.indices[t * 3]], b = in.vertices[in.indices[t * 3 + 1]],
         c = in.vertices[in.indices[t * 3 + 2]];
    tri_box[t * 4] = std::min({a.x, b.x, c.x});
    tri_box[t * 4 + 1] = std::min({a.z, b.z, c.z});
    tri_box[t * 4 + 2] = std::max({a.x, b.x, c.x});
    tri_box[t * 4 + 3] = std::max({a.z, b.z, c.z});
  }

  BuildContext ctx;
  std::vector<TileData> layers;
  // Has to run on each failure while the layers are still owned here.
  auto free_layers = [&] {
    for (auto& l : layers) dtFree(l.data);
    layers.clear();
  };
  std::vector<int> tile_tris;
  std::vector<unsigned char> areas;
  for (int ty = 0; ty < th; ++ty) {
    for (int tx = 0; tx < tw; ++tx) {
      rcConfig tc = cfg;
      rcVcopy(tc.bmin, bmin);
      rcVcopy(tc.bmax, bmax);
      // The tile's square grown by the border on both sides. With tiles 16 units wide and a border
      // of 1.25, tile 1 covers 14.75 to 33.25 from the origin. The height range stays that of the
      // whole level.
      tc.bmin[0] = bmin[0] + tx * tcs - cfg.borderSize * cfg.cs;
      tc.bmin[2] = bmin[2] + ty * tcs - cfg.borderSize * cfg.cs;
      tc.bmax[0] = bmin[0] + (tx + 1) * tcs + cfg.borderSize * cfg.cs;
      tc.bmax[2] = bmin[2] + (ty + 1) * tcs + cfg.borderSize * cfg.cs;

      tile_tris.clear();
      for (int t = 0; t < ntris; ++t) {
        // Compares bounding boxes in x and z only, so a triangle near an edge goes to several
        // tiles.
        if (tri_box[t * 4] > tc.bmax[0] || tri_box[t * 4 + 2] < tc.bmin[0] || tri_box[t * 4 + 1] > tc.bmax[2] ||
            tri_box[t * 4 + 3] < tc.bmin[2])
          continue;
        tile_tris.insert(tile_tris.end(), {in.indices[t * 3], in.indices[t * 3 + 1], in.indices[t * 3 + 2]});
      }
      if (tile_tris.empty()) continue;
      const int nt = static_cast<int>(tile_tris.size() / 3);

      std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
      if (!solid || !rcCreateHeightfield(&ctx, *solid, tc.width, tc.height, tc.bmin, tc.bmax, tc.cs, tc.ch)) {
        free_layers();
        return fail("navigation build: " + (ctx.error.empty() ? std::string("out of memory") : ctx.error));
      }
      // Reset for each tile, because rcMarkWalkableTriangles writes the walkable entries and
      // leaves the others as they are.
      areas.assign(static_cast<size_t>(nt), 0);
      rcMarkWalkableTriangles(&ctx, tc.walkableSlopeAngle, verts.data(), nverts, tile_tris.data(), nt, areas.data());
      if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tile_tris.data(), areas.data(), nt, *solid,
                                tc.walkableClimb)) {
        free_layers();
        return fail("navigation build: " + ctx.error);
      }
      // The order matters: this filter makes low steps walkable, while the next two take
      // walkability away from ledges and low ceilings and must have the last word.
      rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *solid);
      rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *solid);
      rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *solid);

      std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
      std::unique_ptr<rcHeightfieldLayerSet, LayerSetFree> lset(rcAllocHeightfieldLayerSet());
      // The chain stops at the first failure. Erosion comes before the layers are cut, so they
      // already keep the agent's radius away from walls.
      if (!chf || !lset || !rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *solid, *chf) ||
          !rcErodeWalkableArea(&ctx, tc.walkableRadius, *chf) ||
          !rcBuildHeightfieldLayers(&ctx, *chf, tc.borderSize, tc.walkableHeight, *lset)) {
        free_layers();
        return fail("navigation build: " + (ctx.error.empty() ? std::string("out of memory") : ctx.error));
      }
      // Floors above each other, such as a bridge and the ground under it, become separate layers
      // with the same tx and ty.
      for (int i = 0; i < lset->nlayers && i < 255; ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        TileData td;
        if (dtStatusFailed(dtBuildTileCacheLayer(&impl_->compressor, &header, layer.heights, layer.areas,
                                                 layer.cons, &td.data, &td.size))) {
          free_layers();
          return fail("navigation build: out of memory");
        }
        layers.push_back(td);
      }
    }
  }

  // The new mesh replaces the old one only once it is complete.
  auto next = std::make_unique<Impl>();
  next->settings = s;
  next->bounds.set_min_max(lo, hi);
  // Both counters go on from the old mesh, so an agent comparing its stored numbers notices the
  // replacement.
  next->revision = impl_->revision + 1;
  next->generation = impl_->generation + 1;
  // Ids handed out earlier stay valid across a rebuild, and next_obstacle keeps new ones from
  // clashing with them.
  next->obstacles = impl_->obstacles;
  next->next_obstacle = impl_->next_obstacle;
  for (auto& [id, o] : next->obstacles) {
    o.ref = 0;
    o.dirty = true;
  }
  const int ntiles = std::max(1, static_cast<int>(layers.size()));
  // The tile count is rounded up to a power of two, and polygons get the remaining bits: 100
  // layers need 128 slots, or 7 bits, which leaves 15 bits, or 32768 polygons per tile.
  const int tile_bits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(ntiles))));
  const int poly_bits = kRefBits - tile_bits;
  auto restore = [&](std::string why) {
    free_layers();
    return fail(std::move(why));
  };
  if (poly_bits < kMinPolyBits)
    return restore("navigation geometry: " + std::to_string(layers.size()) +
                   " tile layers is too many; raise the cell or tile size");

  dtTileCacheParams tcp{};
  rcVcopy(tcp.orig, bmin);
  tcp.cs = cfg.cs;
  tcp.ch = cfg.ch;
  tcp.width = cfg.tileSize;
  tcp.height = cfg.tileSize;
  tcp.walkableHeight = s.agent_height;
  tcp.walkableRadius = s.agent_radius;
  tcp.walkableClimb = s.agent_max_climb;
  tcp.maxSimplificationError = s.edge_max_error;
  tcp.maxTiles = ntiles;
  tcp.maxObstacles = s.max_obstacles;
  next->cache = dtAllocTileCache();
  // The cache keeps pointers to these members of the new Impl. Moving the unique_ptr later does
  // not move the Impl itself, so they stay valid.
  if (!next->cache || dtStatusFailed(next->cache->init(&tcp, &next->alloc, &next->compressor, &next->flags)))
    return restore("navigation build: tile cache could not start");

  dtNavMeshParams np{};
  rcVcopy(np.orig, bmin);
  np.tileWidth = tcs;
  np.tileHeight = tcs;
  np.maxTiles = 1 << tile_bits;
  np.maxPolys = 1 << poly_bits;
  next->nav = dtAllocNavMesh();
  if (!next->nav || dtStatusFailed(next->nav->init(&np))) return restore("navigation build: mesh could not start");
  next->query = dtAllocNavMeshQuery();
  if (!next->query || dtStatusFailed(next->query->init(next->nav, 4096)))
    return restore("navigation build: query could not start");

  for (size_t i = 0; i < layers.size(); ++i) {
    if (dtStatusFailed(next->cache->addTile(layers[i].data, layers[i].size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      // The first i layers already belong to the cache; left in the list, they would be freed
      // twice.
      layers.erase(layers.begin(), layers.begin() + static_cast<long>(i));  // the rest is still ours
      return restore("navigation build: a tile layer could not be stored");
    }
  }
  layers.clear();  // owned by the tile cache now
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx)
      if (dtStatusFailed(next->cache->buildNavMeshTilesAt(tx, ty, next->nav)))
        return fail("navigation build: a tile could not be built");
  impl_ = std::move(next);
  // The obstacles carried over are marked dirty, so this carves them before the first query on the
  // new mesh.
  update();
  return true;
}

void NavMesh::clear() {
  // Obstacles and settings survive; a later build() carves the same obstacles again.
  impl_->release();
  impl_->bounds = Bounds();
  ++impl_->revision;
  ++impl_->generation;
}

bool NavMesh::built() const { return impl_->nav != nullptr; }
const NavBuildSettings& NavMesh::settings() const { return impl_->settings; }
uint64_t NavMesh::revision() const { return impl_->revision; }
Bounds NavMesh::bounds() const { return impl_->bounds; }

int NavMesh::tile_count() const {
  if (!built()) return 0;
  const dtNavMesh& nav = *impl_->nav;
  int n = 0;
  // getMaxTiles gives the number of slots; a slot without a header holds no tile.
  for (int i = 0; i < nav.getMaxTiles(); ++i)
    if (const dtMeshTile* t = nav.getTile(i); t && t->header) ++n;
  return n;
}

int NavMesh::polygon_count() const {
  if (!built()) return 0;
  const dtNavMesh& nav = *impl_->nav;
  int n = 0;
  for (int i = 0; i < nav.getMaxTiles(); ++i)
    if (const dtMeshTile* t = nav.getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

std::optional<Vec3> NavMesh::nearest_point(Vec3 p) const { return nearest_point(p, impl_->settings.search_extents); }

std::optional<Vec3> NavMesh::nearest_point(Vec3 p, Vec3 half_extents) const {
  Vec3 out;
  // Polygon reference 0 means that nothing lies within the extents.
  if (!impl_->nearest(p, half_extents, &out)) return std::nullopt;
  return out;
}

// Finds the run of polygons first, then pulls the corners out of it. If either end has no mesh
// nearby or a search fails, the path comes back without corners.
NavPath NavMesh::find_path(Vec3 from, Vec3 to) const {
  NavPath path;
  const Impl& m = *impl_;
  Vec3 start, end;
  dtPolyRef sref = m.nearest(from, &start), eref = m.nearest(to, &end);
  if (!sref || !eref) return path;
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  dtStatus st = m.query->findPath(sref, eref, ptr(start), ptr(end), &m.filter, polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return path;
  bool partial = polys[npolys - 1] != eref || dtStatusDetail(st, DT_PARTIAL_RESULT);
  // The target's polygon was not reached, so the path ends at the point of the last polygon
  // nearest to it. That keeps the straight path inside the polygons found.
  if (polys[npolys - 1] != eref) {
    float closest[3];
    if (dtStatusSucceed(m.query->closestPointOnPoly(polys[npolys - 1], ptr(end), closest, nullptr)))
      end = vec(closest);
  }
  float corners[kMaxCorners * 3];
  int ncorners = 0;
  st = m.query->findStraightPath(ptr(start), ptr(end), polys, npolys, corners, nullptr, nullptr, &ncorners,
                                 kMaxCorners);
  if (dtStatusFailed(st) || ncorners == 0) return path;
  // The corners that fit are kept, but they stop short of the end.
  if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) partial = true;
  path.corners.reserve(static_cast<size_t>(ncorners));
  for (int i = 0; i < ncorners; ++i) path.corners.push_back(vec(&corners[i * 3]));
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return path;
}

// Follows the walkable surface from the point of the mesh nearest to `from`, and reports a hit
// where an edge stops it.
NavRayHit NavMesh::raycast(Vec3 from, Vec3 to) const {
  NavRayHit hit;
  const Impl& m = *impl_;
  Vec3 start;
  dtPolyRef sref = m.nearest(from, &start);
  if (!sref || !finite(to)) {
    // Nowhere to walk from.
    hit.hit = true;
    hit.point = from;
    return hit;
  }
  float t = 0, normal[3] = {0, 0, 0};
  dtPolyRef visited[kMaxPathPolys];
  int nvisited = 0;
  // Detour's ray works in x and z and ignores height, so the target's own y is not used.
  Vec3 end{to.x, start.y, to.z};
  if (dtStatusFailed(m.query->raycast(sref, ptr(start), ptr(end), &m.filter, &t, normal, visited, &nvisited,
                                      kMaxPathPolys))) {
    hit.hit = true;
    hit.point = start;
    return hit;
  }
  // Detour's sign that the end was reached without meeting an edge.
  if (t == FLT_MAX) {
    hit.point = end;
    if (nvisited > 0) {
      float h = 0;
      // Takes the surface height in the last polygon crossed; if that fails, the start's height
      // stays.
      if (dtStatusSucceed(m.query->getPolyHeight(visited[nvisited - 1], ptr(end), &h))) hit.point.y = h;
    }
  } else {
    hit.hit = true;
    // t is the fraction of the way: from x 0 to 10 with t 0.25 the hit is at 2.5. Its y is the
    // start's, since both ends share it.
    hit.point = lerp_unclamped(start, end, t);
    hit.normal = vec(normal);
  }
  // Measured from the start on the mesh, which may differ from `from`.
  hit.distance = distance(start, hit.point);
  return hit;
}

// ---------------------------------------------------------------- obstacles

int NavMesh::add_obstacle(const NavObstacleShape& shape) {
  // Ids count up and are not reused, so the id of a removed obstacle does not come to mean another
  // one.
  int id = impl_->next_obstacle++;
  impl_->obstacles[id].shape = shape;
  return id;
}

void NavMesh::set_obstacle(int id, const NavObstacleShape& shape) {
  auto it = impl_->obstacles.find(id);
  // An unchanged shape is left alone, so it can be set again at each step without rebuilding
  // tiles.
  if (it == impl_->obstacles.end() || it->second.shape == shape) return;
  it->second.shape = shape;
  it->second.dirty = true;
}

void NavMesh::remove_obstacle(int id) {
  auto it = impl_->obstacles.find(id);
  if (it == impl_->obstacles.end()) return;
  // Its carving is still in the tiles; the reference waits here until update() can hand it to
  // Detour.
  if (it->second.ref) impl_->stale.push_back(it->second.ref);
  impl_->obstacles.erase(it);
}

int NavMesh::obstacle_count() const { return static_cast<int>(impl_->obstacles.size()); }

// Brings the mesh in line with the recorded obstacles. Returns true once nothing is left waiting,
// which includes a mesh that was never built.
bool NavMesh::update() {
  Impl& m = *impl_;
  if (!m.cache) return true;
  bool changed = false;
  // Each round hands Detour what its request queue takes, then rebuilds one
  // touched tile; the bound only guards against a library that never settles.
  for (int round = 0; round < 100000; ++round) {
    // Moved or resized obstacles: the old carving goes, the new one comes.
    for (auto& [id, o] : m.obstacles)
      if (o.dirty && o.ref) {
        m.stale.push_back(o.ref);
        o.ref = 0;
      }
    size_t kept = 0;
    for (size_t i = 0; i < m.stale.size(); ++i) {
      dtStatus st = m.cache->removeObstacle(m.stale[i]);
      // A full request queue refuses the removal, so the reference is kept for the next round. The
      // kept ones move to the front: if the last two of four are refused, they end up in slots 0
      // and 1.
      if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) m.stale[kept++] = m.stale[i];
      else changed = true;
    }
    m.stale.resize(kept);
    // Additions use the same queue, so after a refused removal they wait as well.
    bool queue_full = kept > 0;
    for (auto& [id, o] : m.obstacles) {
      if (!o.dirty || queue_full) continue;
      Vec3 center, half;
      float radius = 0, height = 0;
      // A non-finite shape cannot be carved. Clearing the flag keeps it from holding up the loop;
      // setting a different shape raises it again.
      if (!obstacle_params(o.shape, m.settings, center, half, radius, height)) {
        o.dirty = false;  // nothing to carve
        continue;
      }
      dtObstacleRef ref = 0;
      dtStatus st = o.shape.kind == NavObstacleShape::Cylinder
                        ? m.cache->addObstacle(ptr(center), radius, height, &ref)
                        : m.cache->addBoxObstacle(ptr(center), ptr(half), o.shape.yaw * kDeg2Rad, &ref);
      if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
        // The obstacle stays dirty and is tried again in a later round, after Detour has worked
        // off some requests.
        queue_full = true;
        continue;
      }
      o.dirty = false;  // out of obstacle slots: stays uncarved
      if (dtStatusSucceed(st)) {
        o.ref = ref;
        changed = true;
      }
    }
    bool up_to_date = false;
    m.cache->update(0, m.nav, &up_to_date);
    if (up_to_date && m.stale.empty()) {
      bool pending = false;
      // Detour can be done with its queue while additions it refused still wait here, so both have
      // to be empty.
      for (auto& [id, o] : m.obstacles) pending = pending || o.dirty;
      if (!pending) break;
    }
  }
  // Raised once per call, however many obstacles changed. Agents with a partial or re-asked path
  // compare it with the revision they planned on.
  if (changed) ++m.revision;
  bool pending = !m.stale.empty();
  // Counted afresh, because the loop may also have ended at its bound with work left over.
  for (auto& [id, o] : m.obstacles) pending = pending || o.dirty;
  return !pending;
}

}  // namespace host
