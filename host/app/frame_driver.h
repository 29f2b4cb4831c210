#pragma once
// Drives a world's frames for a program: a fixed frame time, a limit in
// frames or seconds, and a quit request that game code can make.
#include "host/scene/world.h"

namespace host {

class FrameDriver : public WorldService {
 public:
  using WorldService::WorldService;

  void request_quit(int exit_code = 0) {
    quit_ = true;
    exit_code_ = exit_code;
  }
  bool quit_requested() const { return quit_; }
  int exit_code() const { return exit_code_; }

  // Runs frames of `dt` seconds until `frames` ran or a quit was requested;
  // returns the frames run.
  int run_frames(int frames, float dt = 1.0f / 60.0f);
  // The same for a span of game time (rounded up to whole frames).
  int run_seconds(float seconds, float dt = 1.0f / 60.0f);
  // Whole frames of `dt` (> 0) that cover `seconds`, as run_seconds counts
  // them: 0 for no time, at most 1e9.
  static int frames_for(float seconds, float dt);

 private:
  bool quit_ = false;
  int exit_code_ = 0;
};

}  // namespace host
