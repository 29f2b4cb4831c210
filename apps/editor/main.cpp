// The editor command: loads a scene, runs it in editor mode, calls
// operations by name, prints the markers drawn and saves the scene.
//
//   editor SCENE [--data DIR] [--frames N] [--call Object.Operation[=arg]]...
//          [--out PATH] [--no-save] [--dt SECONDS]
#include <cstdio>
#include <iostream>
#include <string>

#include "app_support.h"
#include "host/app/editor.h"
#include "host/io/files.h"
#include "host/data/asset_store.h"
#include "host/scene/world.h"

namespace {
int usage(const std::string& why) {
  std::fprintf(stderr,
               "editor: %s\nusage: editor SCENE [--data DIR] [--frames N] [--call Object.Operation[=arg]]... "
               "[--out PATH] [--no-save] [--dt SECONDS]\n",
               why.c_str());
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  host::EditorOptions options;
  std::string data;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool takes_value = a == "--data" || a == "--frames" || a == "--call" || a == "--out" || a == "--dt";
    if (takes_value && i + 1 >= argc) return usage(a + " needs a value");
    if (a == "--data") {
      data = argv[++i];
    } else if (a == "--frames") {
      if (!apps::read_int(argv[++i], options.frames) || options.frames < 0)
        return usage("--frames needs a whole number, 0 or more");
    } else if (a == "--call") {
      options.calls.push_back(argv[++i]);
    } else if (a == "--out") {
      options.out = apps::user_path(argv[++i]);
      if (options.out.empty()) return usage("--out needs a path");
    } else if (a == "--dt") {
      if (!apps::read_float(argv[++i], options.dt) || !(options.dt > 0) || options.dt > 10)
        return usage("--dt needs a frame time in seconds");
    } else if (a == "--no-save") {
      options.save = false;
    } else if (a == "--help" || a == "-h") {
      usage("edits a scene");
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      return usage("unknown option '" + a + "'");
    } else if (options.scene.empty()) {
      options.scene = apps::user_path(a);
    } else {
      return usage("only one scene at a time");
    }
  }
  if (options.scene.empty()) return usage("no scene given");

  host::AssetStore& store = host::AssetStore::shared();
  store.set_data_folder(apps::data_folder(data));
  host::files().set_data_folder(store.data_folder());
  host::World world;
  world.log().set_sink([](const host::LogEntry& e) {
    std::fprintf(stderr, "[%s] %s%s\n", host::to_string(e.level), e.text.c_str(),
                 e.context.empty() ? "" : (" (" + e.context + ")").c_str());
  });
  host::Result<host::EditorReport> r = host::run_editor(world, options, store, &std::cout);
  std::cout.flush();
  if (!r) {
    std::fprintf(stderr, "editor: %s\n", r.error().c_str());
    return 1;
  }
  std::printf("editor: %d frames in editor mode, %zu markers\n", r->frames, r->markers.size());
  return 0;
}
