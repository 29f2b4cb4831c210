#pragma once
// The run's map: a top-down picture (x to the right, z up) of the scenes the
// run went through, drawn one over the other, with
//   colliders: floors light grey, walls and the rest dark grey
//   doors brown, trigger volumes as green outlines
//   the player's path blue, each NPC's path red (broken at scene changes)
//   shots (the player's clip going down) yellow dots, hits (health going
//   down) magenta rings, deaths black crosses.
// The picture is square, `size` pixels a side; the drawing is fitted inside
// a margin, the same scale on both axes.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "apps/game/run_sample.h"
#include "host/render/texture.h"

namespace apps {

class RunMap {
 public:
  static constexpr int kDefaultSize = 512;
  static constexpr int kMinSize = 64, kMaxSize = 8192;

  explicit RunMap(int size = kDefaultSize);

  // After each frame, with that frame's sample.
  void observe(host::World& world, const FrameSample& s);
  std::unique_ptr<host::Texture> draw() const;
  // Draws and writes a PNG through host::files(); false with `error` set when it cannot.
  bool write(const std::filesystem::path& path, std::string& error) const;

  // The colours, for readers of the picture.
  static const host::Color kFloor, kWall, kDoor, kTrigger, kPlayer, kNpc, kShot, kHit, kDeath;

 private:
  enum class Kind { Floor, Wall, Door, Trigger };
  struct Shape {
    Kind kind;
    float x0, z0, x1, z1;
  };
  enum class Mark { Shot, Hit, Death };
  struct Event {
    Mark mark;
    host::Vec3 at;
  };
  using Path = std::vector<host::Vec3>;

  void capture_geometry(host::World& world);

  int size_;
  std::set<int> scenes_seen_;
  std::set<int> colliders_seen_;
  std::vector<Shape> shapes_;
  std::vector<Path> player_paths_;
  std::vector<Path> npc_paths_;
  std::map<int, size_t> npc_path_of_;  // NPC id: its current path in npc_paths_
  std::vector<Event> events_;
  std::optional<FrameSample> last_;
};

}  // namespace apps
