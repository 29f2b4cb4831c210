// The game runner: starts a world, loads the build list's first scene (or
// the one given), runs it and reports.
//
//   game [--data DIR] [--persistent DIR] [--scene PATH] [--input SCRIPT]
//        [--frames N | --seconds S] [--dt SECONDS] [--goal SCENE]
//
// Without --scene and --input the data folder's default_run.json, when there
// is one, gives the input script, the length and the goal; --frames or
// --seconds replace its length and --goal its goal.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app_support.h"
#include "apps/game/default_run.h"
#include "apps/game/run_report.h"
#include "host/app/build_list.h"
#include "host/io/files.h"
#include "host/app/frame_driver.h"
#include "host/app/scene_manager.h"
#include "host/data/asset_store.h"
#include "host/scene/world.h"
#include "host/vr/head.h"
#include "host/vr/input_script.h"

namespace {

constexpr int kDefaultFrames = 60;

constexpr const char* kUsage =
    "usage: game [--data DIR] [--persistent DIR] [--scene PATH] [--input SCRIPT]\n"
    "            [--frames N | --seconds S] [--dt SECONDS] [--goal SCENE]\n"
    "  --goal SCENE   the run passes once the scene named SCENE becomes active,\n"
    "                 and ends 1 s after that (the default run's settle_seconds)\n"
    "Without --scene and --input, DIR/default_run.json (when present) gives the\n"
    "input script, the length and the goal; --frames, --seconds and --goal\n"
    "replace its length and goal. The run ends with a summary; the exit code is\n"
    "0 when it passed, 1 when it failed (the player died, or the goal was never\n"
    "reached), 2 for bad arguments, or the code of a quit the game requested.\n";

int usage(const char* why) {
  std::fprintf(stderr, "game: %s\n%s", why, kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, persistent, scene, input, goal;
  int frames = -1;
  float seconds = -1, dt = 1.0f / 60.0f, settle = 1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--data" || a == "--persistent" || a == "--scene" || a == "--input" || a == "--frames" ||
        a == "--seconds" || a == "--dt" || a == "--goal") {
      if (i + 1 >= argc) return usage((a + " needs a value").c_str());
      const char* v = argv[++i];
      if (a == "--data") {
        data = v;
      } else if (a == "--persistent") {
        persistent = v;
      } else if (a == "--scene") {
        scene = v;
      } else if (a == "--input") {
        input = v;
      } else if (a == "--goal") {
        goal = v;
        if (goal.empty()) return usage("--goal needs a scene name");
      } else if (a == "--frames") {
        if (!apps::read_int(v, frames) || frames < 0) return usage("--frames needs a whole number, 0 or more");
      } else if (a == "--seconds") {
        if (!apps::read_float(v, seconds) || !(seconds >= 0) || seconds > 1e6f)
          return usage("--seconds needs a number of seconds");
      } else if (!apps::read_float(v, dt) || !(dt > 0) || dt > 10) {
        return usage("--dt needs a frame time in seconds");
      }
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      return usage(("unknown argument '" + a + "'").c_str());
    }
  }
  if (frames >= 0 && seconds >= 0) return usage("give --frames or --seconds, not both");

  host::AssetStore& store = host::AssetStore::shared();
  store.set_data_folder(apps::data_folder(data));
  host::files().set_data_folder(store.data_folder());
  try {
    host::files().set_persistent_folder(persistent.empty() ? host::Files::user_data_folder(host::kApplicationFolder)
                                                           : std::filesystem::absolute(persistent));
  } catch (const host::FileError& e) {
    std::fprintf(stderr, "game: no persistent data folder: %s\n", e.what());
  }

  if (scene.empty() && input.empty()) {
    host::Result<std::optional<apps::DefaultRun>> run = apps::read_default_run(store.data_folder());
    if (!run) {
      std::fprintf(stderr, "game: cannot read the default run: %s\n", run.error().c_str());
      return 1;
    }
    if (const std::optional<apps::DefaultRun>& d = run.value()) {
      if (!d->input.empty()) input = (std::filesystem::path(store.data_folder()) / d->input).string();
      if (frames < 0 && seconds < 0) seconds = d->seconds;
      if (goal.empty()) goal = d->goal_scene;
      settle = d->settle_seconds;
      std::printf("game: default run: %s, up to %.2f s, %s\n", d->input.empty() ? "no input script" : d->input.c_str(),
                  static_cast<double>(seconds >= 0 ? seconds : static_cast<float>(frames) * dt),
                  goal.empty() ? "no goal" : ("goal '" + goal + "'").c_str());
    }
  }

  host::World world;
  world.log().set_sink([](const host::LogEntry& e) {
    std::FILE* to = e.level == host::LogLevel::Info ? stdout : stderr;
    if (e.context.empty())
      std::fprintf(to, "[%s] %s\n", host::to_string(e.level), e.text.c_str());
    else
      std::fprintf(to, "[%s] %s (%s)\n", host::to_string(e.level), e.text.c_str(), e.context.c_str());
  });

  // The head pose and the trigger come from the input script, when one is given.
  host::vr::enable(world);
  if (!input.empty()) {
    host::InputScriptResult script = host::load_input_script(apps::user_path(input));
    if (!script) {
      std::fprintf(stderr, "game: cannot read the input script: %s\n", script.error.c_str());
      return 1;
    }
    host::play_input_script(world, std::move(*script.script));
  }

  auto& scenes = world.service<host::SceneManager>();
  scenes.set_store(store);
  host::Result<host::BuildList> list = host::BuildList::read("build_list.json", store);
  if (list) {
    scenes.set_build_list(list.value());
  } else if (scene.empty()) {
    std::fprintf(stderr, "game: cannot read the build list: %s\n", list.error().c_str());
    return 1;
  }
  if (!goal.empty() && list && list->index_of(goal) < 0)
    std::fprintf(stderr, "game: the goal scene '%s' is not in the build list\n", goal.c_str());

  host::Result<host::Scene*> loaded =
      scene.empty() ? (scenes.build_list().empty() ? host::Result<host::Scene*>(host::fail("the build list is empty"))
                                                   : scenes.load_now(0))
                    : scenes.load_file_now(apps::user_path(scene));
  if (!loaded) {
    std::fprintf(stderr, "game: cannot load the scene: %s\n", loaded.error().c_str());
    return 1;
  }

  apps::RunReport report(world, host::files().persistent_folder(), goal);
  report.begin();

  // Frame by frame, so that the report sees every frame and the run can end
  // once the goal scene has settled.
  auto& driver = world.service<host::FrameDriver>();
  const int limit = seconds >= 0 ? host::FrameDriver::frames_for(seconds, dt) : (frames >= 0 ? frames : kDefaultFrames);
  const int settle_frames = host::FrameDriver::frames_for(settle, dt);
  int ran = 0, since_goal = -1;
  while (ran < limit && !driver.quit_requested()) {
    if (since_goal >= settle_frames) break;
    if (driver.run_frames(1, dt) == 0) break;
    ++ran;
    report.observe();
    if (since_goal >= 0 || report.goal_reached()) ++since_goal;
  }
  std::printf("game: ran %d frames (%.2f s), active scene '%s'%s\n", ran, static_cast<double>(world.time().time),
              scenes.active_scene_name().c_str(), driver.quit_requested() ? ", quit requested" : "");
  std::fputs(report.summary().c_str(), stdout);
  std::fflush(stdout);
  if (driver.quit_requested() && driver.exit_code() != 0) return driver.exit_code();
  return report.passed() ? 0 : 1;
}
