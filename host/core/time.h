#pragma once
#include <cstdint>

namespace host {

// The world's clocks. `delta` is the step in progress: the fixed step inside
// the physics phase, the frame time elsewhere.
struct Clock {
  float delta = 0;         // current phase's step (see above)
  float frame_delta = 0;   // last frame's game time
  float fixed_delta = 0.02f;
  float time = 0;          // game time since the world started
  float fixed_time = 0;    // game time of the physics steps
  float real_time = 0;     // real (unscaled) time since start
  float real_delta = 0;
  float time_scale = 1;    // game time per real time
  int64_t frame = 0;       // frames completed
  bool in_physics_step = false;
};

}  // namespace host
