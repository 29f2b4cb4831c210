// The game runner: starts a world, loads the build list's first scene (or
// the one given), runs it and reports.
//
//   game [--data DIR] [--persistent DIR] [--scene PATH] [--input SCRIPT] [--frames N | --seconds S] [--dt SECONDS]
#include <cstdio>
#include <filesystem>
#include <string>

#include "app_support.h"
#include "host/app/build_list.h"
#include "host/app/files.h"
#include "host/app/frame_driver.h"
#include "host/app/scene_manager.h"
#include "host/data/asset_store.h"
#include "host/scene/world.h"
#include "host/vr/head.h"
#include "host/vr/input_script.h"

namespace {

constexpr int kDefaultFrames = 60;

int usage(const char* why) {
  std::fprintf(stderr, "game: %s\nusage: game [--data DIR] [--persistent DIR] [--scene PATH] [--input SCRIPT] [--frames N | --seconds S] [--dt SECONDS]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, persistent, scene, input;
  int frames = -1;
  float seconds = -1, dt = 1.0f / 60.0f;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)what;
      return argv[++i];
    };
    if (a == "--data" || a == "--persistent" || a == "--scene" || a == "--input" || a == "--frames" || a == "--seconds" || a == "--dt") {
      const char* v = value(a.c_str());
      if (!v) return usage((a + " needs a value").c_str());
      if (a == "--data") {
        data = v;
      } else if (a == "--persistent") {
        persistent = v;
      } else if (a == "--scene") {
        scene = v;
      } else if (a == "--input") {
        input = v;
      } else if (a == "--frames") {
        if (!apps::read_int(v, frames) || frames < 0) return usage("--frames needs a whole number, 0 or more");
      } else if (a == "--seconds") {
        if (!apps::read_float(v, seconds) || !(seconds >= 0) || seconds > 1e6f)
          return usage("--seconds needs a number of seconds");
      } else if (!apps::read_float(v, dt) || !(dt > 0) || dt > 10) {
        return usage("--dt needs a frame time in seconds");
      }
    } else if (a == "--help" || a == "-h") {
      usage("runs the game");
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
    host::files().set_persistent_folder(persistent.empty() ? host::Files::user_data_folder("headset_story")
                                                           : std::filesystem::absolute(persistent));
  } catch (const host::FileError& e) {
    std::fprintf(stderr, "game: no persistent data folder: %s\n", e.what());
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

  host::Result<host::Scene*> loaded =
      scene.empty() ? (scenes.build_list().empty() ? host::Result<host::Scene*>(host::fail("the build list is empty"))
                                                   : scenes.load_now(0))
                    : scenes.load_file_now(apps::user_path(scene));
  if (!loaded) {
    std::fprintf(stderr, "game: cannot load the scene: %s\n", loaded.error().c_str());
    return 1;
  }

  auto& driver = world.service<host::FrameDriver>();
  int ran = seconds >= 0 ? driver.run_seconds(seconds, dt) : driver.run_frames(frames >= 0 ? frames : kDefaultFrames, dt);
  std::printf("game: ran %d frames (%.2f s), active scene '%s'%s\n", ran, static_cast<double>(world.time().time),
              scenes.active_scene_name().c_str(), driver.quit_requested() ? ", quit requested" : "");
  std::fflush(stdout);
  return driver.quit_requested() ? driver.exit_code() : 0;
}
