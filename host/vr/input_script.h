#pragma once
// Scripted input: timed head poses and trigger presses read from a JSON
// file, fed into world.input() so a run needs no person.
//
//   {
//     "events": [
//       {"time": 0,   "yaw": 0, "pitch": 0},
//       {"time": 1.5, "yaw": 30, "pitch": -10},          // turns there over 1.5 s
//       {"time": 2,   "rotation": [0, 0, 0, 1], "step": true},  // jumps there
//       {"time": 2,   "position": [0, 0.1, 0]},
//       {"time": 3,   "trigger": "down"},
//       {"time": 3.2, "trigger": "up"},
//       {"time": 4,   "click": 0.1},                     // down, and up 0.1 s later
//       {"time": 5,   "recenter": true}
//     ]
//   }
//
// Times are seconds from the start of the script, events in any order. Head
// rotations (Euler degrees yaw/pitch/roll, or a quaternion x, y, z, w) and
// positions are keys: between two keys the pose moves evenly from one to the
// next, unless the later key says "step"; before the first key the first
// holds, after the last the last. A script without rotation keys leaves the
// head rotation alone (the same for positions). Trigger changes happen at
// their times; a press shorter than a frame still holds the trigger for one
// frame, because each apply makes at most one trigger change.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene/world.h"

namespace host {

class InputScript {
 public:
  struct RotationKey {
    float time = 0;
    Quat rotation;
    bool step = false;
  };
  struct PositionKey {
    float time = 0;
    Vec3 position;
    bool step = false;
  };
  enum class ActionKind { TriggerDown, TriggerUp, Recenter };
  struct Action {
    float time = 0;
    ActionKind kind = ActionKind::TriggerDown;
  };

  // Sets the world's input to the script's state at `time` seconds. Going
  // back in time replays the actions from the start.
  void apply(World& world, float time);
  void rewind();

  std::optional<Quat> rotation_at(float time) const;
  std::optional<Vec3> position_at(float time) const;
  // Time of the last event.
  float duration() const;
  // Applied past the last event, every action done.
  bool done() const { return next_action_ >= actions_.size() && last_time_ >= duration(); }

  const std::vector<RotationKey>& rotation_keys() const { return rotations_; }
  const std::vector<PositionKey>& position_keys() const { return positions_; }
  const std::vector<Action>& actions() const { return actions_; }

 private:
  friend struct InputScriptParser;
  std::vector<RotationKey> rotations_;
  std::vector<PositionKey> positions_;
  std::vector<Action> actions_;
  size_t next_action_ = 0;
  float last_time_ = -1;
  bool held_ = false;
};

struct InputScriptResult {
  std::optional<InputScript> script;
  std::string error;  // set when script is empty: where and what
  explicit operator bool() const { return script.has_value(); }
};

InputScriptResult load_input_script(const std::string& path);
InputScriptResult parse_input_script(std::string_view json_text, std::string_view source = "input script");

// Plays a script on a world: at the start of every frame it is applied at
// the world's real time since this call (including the frame in progress).
class InputScriptPlayer : public WorldService {
 public:
  explicit InputScriptPlayer(World& w) : WorldService(w) {}
  int order() const override { return -100; }  // before the head drives the camera
  void play(InputScript script);
  void stop() { playing_ = false; }
  bool playing() const { return playing_; }
  // Past the script's last event.
  bool finished() const;
  void on_frame_begin() override;

 private:
  InputScript script_;
  float start_ = 0;
  bool playing_ = false;
};

void play_input_script(World& world, InputScript script);

}  // namespace host
