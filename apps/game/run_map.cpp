/*
 * Collects what happens in a run and draws it as a top-down picture, with world x to the right and
 * world z upwards. observe takes one sample a frame: it captures a scene's colliders when that
 * scene is first seen, extends the paths, and finds shots, hits and deaths by comparing the sample
 * with the previous one. draw fits everything collected into a square image, and write encodes
 * that as a PNG. Samples must therefore arrive in order, while drawing changes nothing and may
 * happen at any point.
 */
#include "apps/game/run_map.h"

#include <algorithm>
#include <cmath>

#include "characters/enemy_npc.h"
#include "game_flow/player_health.h"
#include "host/io/files.h"
#include "host/physics/collider.h"
#include "host/render/image.h"
#include "world/door.h"

namespace apps {

const host::Color RunMap::kFloor{0.85f, 0.85f, 0.85f};
const host::Color RunMap::kWall{0.35f, 0.35f, 0.35f};
const host::Color RunMap::kDoor{0.6f, 0.35f, 0.15f};
const host::Color RunMap::kTrigger{0.15f, 0.65f, 0.25f};
const host::Color RunMap::kPlayer{0.1f, 0.35f, 0.9f};
const host::Color RunMap::kNpc{0.85f, 0.15f, 0.15f};
const host::Color RunMap::kShot{0.95f, 0.75f, 0.0f};
const host::Color RunMap::kHit{0.85f, 0.0f, 0.85f};
const host::Color RunMap::kDeath{0.0f, 0.0f, 0.0f};

namespace {

constexpr int kMargin = 8;
// A collider this thin, and no higher than this, is floor (or ceiling) seen from above.
constexpr float kFloorThickness = 0.5f;

// Pixels on a texture, clipped to it.
struct Canvas {
  host::Texture& t;
  // Clipping happens here, so the line, ring and disc code may run past the edges freely.
  void dot(int x, int y, host::Color c) {
    if (x >= 0 && y >= 0 && x < t.width() && y < t.height()) t.set_pixel(x, y, c);
  }
  // Both corners are included, so a rectangle whose corners coincide still paints one pixel.
  // Expects x0 <= x1 and y0 <= y1; otherwise nothing is drawn.
  void fill(int x0, int y0, int x1, int y1, host::Color c) {
    for (int y = std::max(y0, 0); y <= std::min(y1, t.height() - 1); ++y)
      for (int x = std::max(x0, 0); x <= std::min(x1, t.width() - 1); ++x) t.set_pixel(x, y, c);
  }
  void outline(int x0, int y0, int x1, int y1, host::Color c) {
    line(x0, y0, x1, y0, c);
    line(x1, y0, x1, y1, c);
    line(x1, y1, x0, y1, c);
    line(x0, y1, x0, y0, c);
  }
  // Bresenham's line in whole numbers, for any direction and with both ends included. From (0,0)
  // to (3,1), dx is 3, dy is -1 and err starts at 2, giving (0,0), (1,0), (2,1) and (3,1).
  void line(int x0, int y0, int x1, int y1, host::Color c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      dot(x0, y0, c);
      if (x0 == x1 && y0 == y1) break;
      // Taken once, before either update, because both tests must see the same error; both may
      // pass, which makes a diagonal step.
      const int e2 = 2 * err;
      if (e2 >= dy) { err += dy; x0 += sx; }
      if (e2 <= dx) { err += dx; y0 += sy; }
    }
  }
  void thick_line(int x0, int y0, int x1, int y1, host::Color c) {
    // Four copies shifted by one pixel make a stroke two pixels wide; a line of no length becomes
    // a 2 by 2 dot.
    for (int oy = 0; oy <= 1; ++oy)
      for (int ox = 0; ox <= 1; ++ox) line(x0 + ox, y0 + oy, x1 + ox, y1 + oy, c);
  }
  void ring(int cx, int cy, int r, host::Color c) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) {
        // Squared distances avoid a root: with r at 5, the pixels with d from 16 to 25 form the
        // ring.
        const int d = x * x + y * y;
        if (d <= r * r && d >= (r - 1) * (r - 1)) dot(cx + x, cy + y, c);
      }
  }
  void disc(int cx, int cy, int r, host::Color c) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x)
        if (x * x + y * y <= r * r) dot(cx + x, cy + y, c);
  }
  void cross(int cx, int cy, int r, host::Color c) {
    thick_line(cx - r, cy - r, cx + r, cy + r, c);
    thick_line(cx - r, cy + r, cx + r, cy - r, c);
  }
};

// Whether the collider belongs to the player or an NPC (drawn as paths, not walls).
bool on_actor(host::Collider& c) {
  return c.object().get_in_parents<game::player_health>(true) || c.object().get_in_parents<game::enemy_npc>(true);
}

}  // namespace

RunMap::RunMap(int size) : size_(std::clamp(size, kMinSize, kMaxSize)) {}

void RunMap::capture_geometry(host::World& world) {
  for (host::Collider* c : world.find_components<host::Collider>()) {
    // The insert comes last on purpose: a collider that is disabled or on an actor is not marked
    // as seen, so a later scene's capture can still take it. One already recorded is not drawn
    // twice.
    if (!c->enabled() || on_actor(*c) || !colliders_seen_.insert(c->instance_id()).second) continue;
    const host::Bounds b = c->bounds();
    const host::Vec3 lo = b.min(), hi = b.max();
    // An infinite or NaN edge would spoil the scale of the whole picture. Height is not tested, as
    // it serves just to tell floors from walls.
    if (!std::isfinite(lo.x) || !std::isfinite(lo.z) || !std::isfinite(hi.x) || !std::isfinite(hi.z)) continue;
    Kind kind = Kind::Wall;
    // The order decides: a trigger on a door counts as a trigger, and a door no thicker than a
    // floor is still a door.
    if (c->is_trigger) kind = Kind::Trigger;
    else if (c->object().get_in_parents<game::door>(true)) kind = Kind::Door;
    else if (hi.y - lo.y <= kFloorThickness) kind = Kind::Floor;
    shapes_.push_back({kind, lo.x, lo.z, hi.x, hi.z});
  }
}

void RunMap::observe(host::World& world, const FrameSample& s) {
  // The first sample counts as a new scene too, so last_ is set wherever new_scene is false.
  const bool new_scene = !last_ || last_->scene_handle != s.scene_handle;
  // Handle 0 is never captured. Returning to a handle already seen does not capture again.
  if (s.scene_handle != 0 && scenes_seen_.insert(s.scene_handle).second) capture_geometry(world);

  if (s.player) {
    // False after a scene change or a frame without a player. A new path then starts, so no line
    // is drawn across the jump and no values are compared over it.
    const bool had_player = last_ && last_->player && !new_scene;
    if (!had_player || player_paths_.empty()) player_paths_.emplace_back();
    player_paths_.back().push_back(s.player->position);
    if (had_player) {
      const PlayerSample& before = *last_->player;
      // Fires when the first ammunition number drops; a reload, which raises it, leaves no mark. A
      // drop of several in one frame makes one mark.
      if (s.player->ammunition && before.ammunition && s.player->ammunition->first < before.ammunition->first)
        events_.push_back({Mark::Shot, s.player->position});
      if (s.player->health < before.health) events_.push_back({Mark::Hit, s.player->position});
      // Marks the change to dead, not the state, so a body lying for many frames gives one cross.
      if (s.player->dead && !before.dead) events_.push_back({Mark::Death, s.player->position});
    }
  }
  // Ids are tied to a scene: the same id in the next one gets a new path. The old paths stay in
  // npc_paths_ and are still drawn.
  if (new_scene) npc_path_of_.clear();
  for (const NpcSample& n : s.npcs) {
    // The index offered is the one the new path will have after emplace_back. For a known id,
    // try_emplace changes nothing and gives the stored index.
    auto [it, first] = npc_path_of_.try_emplace(n.id, npc_paths_.size());
    if (first) npc_paths_.emplace_back();
    npc_paths_[it->second].push_back(n.position);
    if (!last_ || new_scene) continue;
    // An NPC missing from the last sample finds no match here, so its first appearance makes no
    // events.
    for (const NpcSample& before : last_->npcs) {
      if (before.id != n.id) continue;
      if (n.health < before.health) events_.push_back({Mark::Hit, n.position});
      if (n.state == "dead" && before.state != "dead") events_.push_back({Mark::Death, n.position});
    }
  }
  // Must stay last, since the comparisons above need the previous sample.
  last_ = s;
}

std::unique_ptr<host::Texture> RunMap::draw() const {
  auto picture = std::make_unique<host::Texture>(size_, size_, host::TextureFormat::RGB24);
  host::Texture& t = *picture;
  t.fill(host::Color::white());

  // The area drawn: every shape and path point.
  float x0 = INFINITY, z0 = INFINITY, x1 = -INFINITY, z1 = -INFINITY;
  auto take = [&](float x, float z) {
    x0 = std::min(x0, x); z0 = std::min(z0, z);
    x1 = std::max(x1, x); z1 = std::max(z1, z);
  };
  for (const Shape& sh : shapes_) {
    take(sh.x0, sh.z0);
    take(sh.x1, sh.z1);
  }
  for (const auto* paths : {&player_paths_, &npc_paths_})
    for (const Path& p : *paths)
      for (host::Vec3 v : p)
        if (std::isfinite(v.x) && std::isfinite(v.z)) take(v.x, v.z);
  if (!(x0 <= x1)) return picture;  // nothing seen
  // The larger side sets the scale for both axes, so shapes keep their proportions. The floor of 1
  // avoids dividing by zero for a single point.
  const float span = std::max({x1 - x0, z1 - z0, 1.0f});
  // A size_ of 1017 would leave 1000 pixels between the margins, so a 20-unit span gets 50 pixels
  // a unit. An area 20 wide and 10 deep then starts at x pixel 8 and, centred, at z pixel 258.
  const float scale = static_cast<float>(size_ - 2 * kMargin - 1) / span;
  const float ox = kMargin + (span - (x1 - x0)) * scale * 0.5f, oz = kMargin + (span - (z1 - z0)) * scale * 0.5f;
  // Row 0 is the bottom row, so z grows upwards as it is.
  auto px = [&](float x) { return static_cast<int>(std::lround(std::clamp(ox + (x - x0) * scale, -1.0f, size_ + 1.0f))); };
  // The clamp, here and in px, bounds the value before rounding, so it fits an int; -1 and size_ +
  // 1 lie outside the picture and dot drops them.
  auto pz = [&](float z) { return static_cast<int>(std::lround(std::clamp(oz + (z - z0) * scale, -1.0f, size_ + 1.0f))); };

  Canvas c{t};
  // One pass per kind fixes the layers: floors lowest, then walls and doors, with trigger outlines
  // on top, whatever order the colliders were found in.
  for (Kind kind : {Kind::Floor, Kind::Wall, Kind::Door, Kind::Trigger})
    for (const Shape& sh : shapes_) {
      if (sh.kind != kind) continue;
      const int a = px(sh.x0), b = pz(sh.z0), d = px(sh.x1), e = pz(sh.z1);
      switch (kind) {
        case Kind::Floor: c.fill(a, b, d, e, kFloor); break;
        case Kind::Wall: c.fill(a, b, d, e, kWall); break;
        case Kind::Door: c.fill(a, b, d, e, kDoor); break;
        case Kind::Trigger: c.outline(a, b, d, e, kTrigger); break;
      }
    }
  auto draw_paths = [&](const std::vector<Path>& paths, host::Color colour) {
    for (const Path& p : paths)
      for (size_t i = 0; i < p.size(); ++i) {
        // The last point is joined to itself, so a path of a single point still shows as a dot.
        const host::Vec3 a = p[i], b = p[i + 1 < p.size() ? i + 1 : i];
        // A point that is not finite removes the segments on both sides of it and leaves a gap.
        if (!std::isfinite(a.x) || !std::isfinite(a.z) || !std::isfinite(b.x) || !std::isfinite(b.z)) continue;
        c.thick_line(px(a.x), pz(a.z), px(b.x), pz(b.z), colour);
      }
  };
  draw_paths(npc_paths_, kNpc);
  // The player's paths come second so that they stay visible where an NPC crossed them.
  draw_paths(player_paths_, kPlayer);
  // Deaths last, so that the hits on a body do not hide them.
  for (Mark mark : {Mark::Shot, Mark::Hit, Mark::Death})
  for (const Event& e : events_) {
    if (e.mark != mark || !std::isfinite(e.at.x) || !std::isfinite(e.at.z)) continue;
    const int x = px(e.at.x), y = pz(e.at.z);
    switch (e.mark) {
      case Mark::Shot: c.disc(x, y, 2, kShot); break;
      case Mark::Hit: c.ring(x, y, 5, kHit); break;
      case Mark::Death: c.cross(x, y, 5, kDeath); break;
    }
  }
  return picture;
}

bool RunMap::write(const std::filesystem::path& path, std::string& error) const {
  // An empty result means encoding failed, with the reason passed back through error.
  std::vector<uint8_t> png = host::encode_png(*draw(), &error);
  if (png.empty()) return false;
  try {
    // Reports failure by throwing FileError; it is turned into false and a message here, so
    // callers have one way to check.
    host::files().write_bytes(path, png);
  } catch (const host::FileError& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace apps
