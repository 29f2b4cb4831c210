/*
 * Steps the world frame by frame; a quit asked for during a frame stops the loop after that frame.
 */
#include "host/app/frame_driver.h"

#include <cmath>

namespace host {

int FrameDriver::run_frames(int frames, float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) dt = 1.0f / 60.0f;
  int n = 0;
  while (n < frames && !quit_) {
    world().frame(dt);
    ++n;
  }
  return n;
}

int FrameDriver::run_seconds(float seconds, float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) dt = 1.0f / 60.0f;
  return run_frames(frames_for(seconds, dt), dt);
}

int FrameDriver::frames_for(float seconds, float dt) {
  if (!(seconds > 0)) return 0;
  // 0.3f / 0.1f comes out just above 3; the 1e-4 keeps it at 3 frames, not 4.
  double n = std::ceil(static_cast<double>(seconds) / dt - 1e-4);
  if (!std::isfinite(n) || n > 1e9) n = 1e9;
  return static_cast<int>(n);
}

}  // namespace host
