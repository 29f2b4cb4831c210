// The editor command: loads a scene, runs it in editor mode, calls
// operations by name, prints the markers drawn and saves the scene.
#include <cstdio>
#include <iostream>
#include <string>

#include "app_support.h"
#include "host/app/editor.h"
#include "host/io/files.h"
#include "host/data/asset_store.h"
#include "host/scene/world.h"

// Declares the options, parses them, sets the data folder and then runs the scene. Exit code 1
// means run_editor failed; parse supplies 0 or 2.
int main(int argc, char** argv) {
  // Line buffering must be set before the first output.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  host::EditorOptions options;
  std::string data, scene, out;
  bool no_save = false;
  apps::Options opts("editor", "Runs a scene in editor mode, calls operations on its objects and saves it.");
  CLI::App& app = opts.app;
  app.add_option("scene", scene, "the scene file, from the working folder or the data folder")
      ->required()
      ->type_name("SCENE");
  app.add_option("--data", data, "the data folder (default: as the game finds it)")->type_name("DIR");
  app.add_option("--frames", options.frames, "frames to run after loading, and again after the calls")
      ->check(CLI::Range(0, 1000000));
  app.add_option("--call", options.calls,
                 "Object.Operation[=argument], in order; may be given again. The object is its id in the file or "
                 "its name (or Parent/Child path) as written in the file")
      ->type_name("CALL");
  // Kept so that --in-place and --no-save can exclude it; CLI11 then refuses either one together
  // with --out as a bad argument.
  auto* out_opt = app.add_option("--out", out, "where to save")->type_name("PATH");
  app.add_flag("--in-place", options.in_place, "save over the scene file")->excludes(out_opt);
  app.add_flag("--no-save", no_save, "do not save")->excludes(out_opt);
  app.add_flag("--list", options.list, "print the objects (path and id in the file) and their operations");
  app.add_option("--dt", options.dt, "the frame time in seconds")->check(apps::finite_range(1e-4, 10));
  // The bound variables hold the command line's values from here on, so nothing above may read
  // them.
  if (std::optional<int> code = opts.parse(argc, argv)) return *code;
  options.scene = apps::user_path(scene);
  // Left unset without --out, so user_path never sees an empty path here.
  if (!out.empty()) options.out = apps::user_path(out);
  options.save = !no_save;

  host::AssetStore& store = host::AssetStore::shared();
  store.set_data_folder(apps::data_folder(data));
  // Takes the folder as the store reports it, so both work from the same one. Both are set before
  // run_editor loads anything.
  host::files().set_data_folder(store.data_folder());
  host::World world;
  const host::LogLevel least = opts.log_level;
  // Compares levels as numbers, so the enum must rise with severity: with least at Warning, an
  // Info entry is dropped. least is captured by value, so the sink does not depend on opts.
  world.log().set_sink([least](const host::LogEntry& e) {
    if (static_cast<int>(e.level) < static_cast<int>(least)) return;
    std::printf("[%s] %s%s\n", host::to_string(e.level), e.text.c_str(),
                e.context.empty() ? "" : (" (" + e.context + ")").c_str());
  });
  host::Result<host::EditorReport> r = host::run_editor(world, options, store, &std::cout);
  // run_editor writes through std::cout and the summary below through printf; flushing in between
  // keeps the report ahead of the summary.
  std::cout.flush();
  if (!r) {
    std::printf("editor: %s\n", r.error().c_str());
    return 1;
  }
  std::printf("editor: %d frames in editor mode, %zu markers\n", r->frames, r->markers.size());
  return 0;
}
