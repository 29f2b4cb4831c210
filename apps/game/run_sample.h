#pragma once
// One frame of a run as the run's trace and map see it: the active scene,
// the player's pose, health and ammunition, what the gaze points at, each
// NPC's pose, health and state, and the trigger volumes entered this frame.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/core/math.h"
#include "host/scene/world.h"

namespace game {
class player_health;
}

namespace apps {

// The player the run follows: the started player_health, an active one
// before an inactive one (a scene being left may still hold one).
game::player_health* find_player(host::World& world);
// The player's drawn gun's clip and carried rounds, when it has one.
std::optional<std::pair<int, int>> player_ammunition(game::player_health& player);

struct PlayerSample {
  host::Vec3 position;
  float yaw = 0, pitch = 0;  // degrees, of the view (the main camera), else of the rig
  int health = 0, armour = 0;
  bool dead = false;
  std::optional<std::pair<int, int>> ammunition;  // clip, carried
};

struct NpcSample {
  int id = 0;
  std::string name;
  host::Vec3 position;
  float yaw = 0;
  int health = 0;
  // "dead"; "chasing" or "watching" while it sees the player, moving or
  // not; else "moving" or "idle".
  std::string state;
};

struct TriggerSample {
  std::string volume;  // the trigger's object
  std::string by;      // the player's or an NPC's object
};

struct FrameSample {
  int frame = 0;
  float time = 0;
  std::string scene;  // empty: none
  int scene_handle = 0;
  std::optional<PlayerSample> player;
  std::string gaze;  // the object under the gaze pointer; empty: nothing
  std::optional<host::Vec3> gaze_point;
  std::vector<NpcSample> npcs;
  std::vector<TriggerSample> triggers;
};

// Takes the samples; keeps which volumes were already occupied, so that a
// trigger counts on the frame it is entered.
class FrameSampler {
 public:
  FrameSample sample(host::World& world, int frame);

 private:
  std::set<std::pair<int, int>> inside_;  // (trigger collider, actor object) instance ids
  std::map<int, host::Vec3> last_npc_position_;
};

}  // namespace apps
