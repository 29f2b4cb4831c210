// The game runner's command line; see apps/game/runner.h and `game --help`.
#include <cstdio>

#include "app_support.h"
#include "apps/game/component_reference.h"
#include "apps/game/run_map.h"
#include "apps/game/runner.h"

// Binds the command line to RunOptions, answers the three reference requests itself and hands
// anything else to run_game, whose result becomes the exit code. The reference requests return
// before run_game is called.
int main(int argc, char** argv) {
  // One stream, flushed line by line, so that the lines keep their order in a file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // CLI11 keeps references to these fields and fills them during parse, so o must outlive it. An
  // option that is not given leaves its field at the default from RunOptions.
  apps::RunOptions o;
  apps::Options opts("game",
                     "Plays the game headless: loads the build list's first scene (or --scene), runs it frame by "
                     "frame and prints a summary. Without --scene and --input, DATA/default_run.json (when present) "
                     "gives the input script, the length and the goal. The exit code is 0 when the run passed, 1 "
                     "when it failed (the player died, the goal was never reached, or a file such as a save could "
                     "not be written), 2 for bad arguments, or the code of a quit the game requested.");
  CLI::App& app = opts.app;
  app.add_option("--data", o.data, "the data folder (default: ./content when it has a build list, else the "
                                   "installed content, else the project's)")->type_name("DIR");
  app.add_option("--persistent", o.persistent, "the folder for saves and options (default: the user's data folder)")->type_name("DIR");
  app.add_option("--scene", o.scene, "a scene file to play instead of the build list's first")->type_name("PATH");
  // get_option throws for an option not yet declared, so this must follow the line that adds
  // --scene.
  auto* scene = app.get_option("--scene");
  auto* input =
      app.add_option("--input", o.input, "an input script for the head pose and the trigger (host/vr/input_script.h)")
          ->type_name("PATH");
  // A run file can name its own input script, so --run is refused together with --scene or --input
  // instead of one silently winning.
  app.add_option("--run", o.run_file,
                 "play this run file of the data folder (the format of default_run.json) instead of the default run")
      ->type_name("FILE")
      ->excludes(scene)
      ->excludes(input);
  // The pointer is kept so that --seconds can exclude it: a run's length is given in frames or in
  // seconds, not both.
  auto* frames = app.add_option("--frames", o.frames, "frames to run")->check(CLI::Range(0, 1000000000));
  app.add_option("--seconds", o.seconds,
                 "game seconds to run (default: 60 frames, or to the input script's last event when that is later)")
      ->check(apps::finite_range(0, 1e6))
      ->excludes(frames);
  app.add_option("--dt", o.dt, "the frame time in seconds")->check(apps::finite_range(1e-4, 10));
  // CLI11 takes the text a check returns as the error and an empty text as acceptance, so an empty
  // scene name ends with exit code 2.
  app.add_option("--goal", o.goal,
                 "the run passes once this scene is active and ends 1 s after (the default run's settle_seconds)")
      ->check([](const std::string& s) { return s.empty() ? std::string("needs a scene name") : std::string(); })
      ->type_name("SCENE");
  app.add_option("--trace", o.trace, "write one JSON line a frame to this file")->type_name("FILE");
  app.add_option("--map", o.map, "draw a top-down PNG picture of the run to this file")->type_name("FILE");
  // Uses RunMap's own limits, so the clamp in its constructor leaves an accepted size unchanged; a
  // size outside them is refused here rather than adjusted.
  app.add_option("--map-size", o.map_size, "the map's width and height in pixels")
      ->check(CLI::Range(apps::RunMap::kMinSize, apps::RunMap::kMaxSize));
  bool list = false, markdown = false;
  std::string describe;
  app.add_flag("--list-types", list, "list the component and data types a scene file can name, and exit");
  app.add_option("--describe", describe, "print a type's fields and operations, and exit")->type_name("TYPE");
  app.add_flag("--components-md", markdown, "print the component reference (docs/components.md), and exit");
  // Help, version and bad arguments leave here. Before this line the bound variables still hold
  // their defaults.
  if (std::optional<int> code = opts.parse(argc, argv)) return *code;
  // With both flags given, the list wins and the markdown is not printed.
  if (list || markdown) {
    std::fputs((list ? apps::list_types() : apps::components_markdown()).c_str(), stdout);
    return 0;
  }
  if (!describe.empty()) {
    host::Result<std::string> d = apps::describe_type(describe);
    // An unknown type goes to stderr with code 1, so stdout carries nothing but a real
    // description.
    if (!d) {
      std::fprintf(stderr, "game: %s\n", d.error().c_str());
      return 1;
    }
    std::fputs(d.value().c_str(), stdout);
    return 0;
  }
  // The log level is bound inside Options, not in o, so it has to be copied after parsing and
  // before the run.
  o.log_level = opts.log_level;
  return apps::run_game(o, stdout);
}
