#pragma once
// A data folder laid out for the loading tests: a menu at build index 0, the
// shipped loading scene at 1 and two one-object levels, "level" at 2 and
// "lab" at 3.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/app/build_list.h"
#include "host/app/scene_manager.h"
#include "host/data/asset_store.h"

namespace test {

inline std::string trivial_scene(const std::string& name) {
  return R"({"format": "scene", "name": ")" + name + R"(", "objects": [{"name": ")" + name + R"(-root"}]})";
}

// Writes the four scenes into `data` and hands `scenes` a store over that
// folder with their build list; the caller keeps the store.
inline std::unique_ptr<host::AssetStore> loading_levels(const std::filesystem::path& data,
                                                        host::SceneManager& scenes) {
  namespace fs = std::filesystem;
  fs::create_directories(data / "scenes");
  for (const char* n : {"menu", "level", "lab"}) std::ofstream(data / "scenes" / (std::string(n) + ".json")) << trivial_scene(n);
  fs::copy_file(fs::path(PROJECT_SOURCE_DIR) / "content/scenes/loading.json", data / "scenes/loading.json");
  auto store = std::make_unique<host::AssetStore>(data.string());
  scenes.set_store(*store);
  scenes.set_build_list(
      host::BuildList({"scenes/menu.json", "scenes/loading.json", "scenes/level.json", "scenes/lab.json"}));
  return store;
}

}  // namespace test
