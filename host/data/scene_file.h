#pragma once
// Scene files (JSON; the format is described in docs/scene-files.md).
//
//   auto scene = host::load_scene_file(world, "scenes/level.json");
//   if (!scene) report(scene.error());   // the world is unchanged
//
// Loading reads and checks the whole file first (structure, types, fields,
// references, assets, field values), then creates everything inside a world
// batch, sets the fields, ends the batch (creation steps run once all fields
// are set) and tells the world's services the scene loaded.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/data/asset_store.h"
#include "host/core/result.h"
#include "host/scene/world.h"

namespace host {

namespace detail {
struct SceneDoc;
struct FileMemory;
}

// A read and checked scene file, ready to build (any number of times).
struct SceneData {
  std::string path;  // as given
  std::string name;  // the file's "name", or its file name without extension
  std::shared_ptr<const detail::SceneDoc> doc;
};

// `path` is relative to the store's data folder, or absolute.
Result<SceneData> read_scene_file(const std::string& path, AssetStore& store = AssetStore::shared());
Result<SceneData> parse_scene(std::string_view json_text, const std::string& path,
                              AssetStore& store = AssetStore::shared());

// Builds into a new scene of `world` and tells the services it loaded.
// `name` replaces the data's name when not empty.
Scene& build_scene(World& world, const SceneData& data, int build_index = -1, const std::string& name = {});

// read_scene_file, then build_scene (additively: other scenes stay).
Result<Scene*> load_scene_file(World& world, const std::string& path, AssetStore& store = AssetStore::shared(),
                               int build_index = -1);

struct SavedScene {
  std::string text;
  std::vector<std::string> warnings;  // what could not be stored (and became null)
};
// The scene's objects as file text.
SavedScene scene_to_json(World& world, const Scene& scene);
// Writes the scene, replacing the file through a temporary one. `path` is
// relative to the store's data folder, or absolute.
Result<SavedScene> save_scene_file(World& world, const Scene& scene, const std::string& path,
                                   AssetStore& store = AssetStore::shared());

// A scene's "settings" from its file, kept while the scene is loaded and
// saved with it. Known keys: "fixed_step" (seconds of a physics step, at
// least 0.0001; it holds while the scene is the active one). Other areas read theirs when told a scene
// loaded; asset values are already loaded.
// What each loaded scene's file said about its objects (their ids and names
// as written, which are template instances), so that saving writes the
// same file back and tools find objects as the file names them.
class SceneFileMemory : public WorldService {
 public:
  using WorldService::WorldService;
  const detail::FileMemory* get(const Scene& s) const;
  void replace(const Scene& s, detail::FileMemory memory);
  void scene_unloading(Scene& s) override;
  // The object (inactive ones too) that a loaded file gave `id`.
  SceneObject* find_by_id(int id) const;
  // The object whose path of names as written in its file is `path`
  // ("Parent/Child").
  SceneObject* find_by_written_path(std::string_view path) const;
  // The object's name as written in its file (its name when it has none).
  std::string written_name(const SceneObject& o) const;

 private:
  std::map<int, std::shared_ptr<detail::FileMemory>> by_scene_;
};

class SceneSettings : public WorldService {
 public:
  using WorldService::WorldService;
  int order() const override { return -100; }
  const Value* get(const Scene& s, std::string_view key) const;
  void set(const Scene& s, std::string key, Value v);
  // The whole map (a Value::Map; empty when the scene has none).
  Value all(const Scene& s) const;
  void replace(const Scene& s, Value settings);
  void scene_unloading(Scene& s) override;

 private:
  std::map<int, Value> by_scene_;
};

}  // namespace host
