#include "host/data/scene_file.h"

#include <filesystem>

#include "host/data/json.h"
#include "host/data/scene_data.h"

namespace host {

namespace {
std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }
}  // namespace

Result<SceneData> parse_scene(std::string_view json_text, const std::string& path, AssetStore& store) {
  Result<Value> doc = parse_json(json_text, path);
  if (!doc) return Error{doc.error()};
  Result<detail::SceneDoc> read = detail::read_doc(doc.value(), path, store, detail::DocKind::Scene);
  if (!read) return Error{read.error()};
  SceneData data;
  data.path = path;
  data.name = read->name.empty() ? stem(path) : read->name;
  read->name = data.name;
  data.doc = std::make_shared<const detail::SceneDoc>(std::move(read.value()));
  return data;
}

Result<SceneData> read_scene_file(const std::string& path, AssetStore& store) {
  Result<std::string> text = read_file(store.full_path(path));
  if (!text) return fail(path + ": " + text.error());
  return parse_scene(text.value(), path, store);
}

Scene& build_scene(World& world, const SceneData& data, int build_index, const std::string& name) {
  const detail::SceneDoc& doc = *data.doc;
  world.begin_batch();
  Scene& scene = world.create_scene(name.empty() ? data.name : name, build_index);
  scene.path = data.path;
  world.service<SceneSettings>().replace(scene, doc.settings);
  if (const Value* fs = doc.settings.find("fixed_step")) world.set_fixed_step(static_cast<float>(fs->as_double()));
  detail::Built built = detail::build_doc(world, doc, &scene, nullptr);
  for (const std::string& e : built.errors) world.log().error(e);
  world.end_batch();
  world.notify_scene_loaded(scene);
  return scene;
}

Result<Scene*> load_scene_file(World& world, const std::string& path, AssetStore& store, int build_index) {
  Result<SceneData> data = read_scene_file(path, store);
  if (!data) return Error{data.error()};
  return &build_scene(world, data.value(), build_index);
}

SavedScene scene_to_json(World& world, const Scene& scene) {
  SavedScene out;
  Value::Map doc;
  doc.emplace_back("format", Value("scene"));
  doc.emplace_back("version", Value(1));
  doc.emplace_back("name", Value(scene.name));
  Value settings = world.service<SceneSettings>().all(scene);
  if (!settings.as_map().empty())
    doc.emplace_back("settings", detail::encode_value(settings, nullptr, false, "settings", out.warnings));
  doc.emplace_back("objects", detail::encode_objects(scene.roots(), false, out.warnings));
  out.text = write_json(Value(std::move(doc)));
  return out;
}

Result<SavedScene> save_scene_file(World& world, const Scene& scene, const std::string& path, AssetStore& store) {
  SavedScene saved = scene_to_json(world, scene);
  Status w = write_file_replacing(store.full_path(path), saved.text);
  if (!w) return Error{w.error()};
  return saved;
}

// ---------------------------------------------------------------- settings

const Value* SceneSettings::get(const Scene& s, std::string_view key) const {
  auto it = by_scene_.find(s.handle());
  return it == by_scene_.end() ? nullptr : it->second.find(key);
}

void SceneSettings::set(const Scene& s, std::string key, Value v) {
  Value& m = by_scene_.try_emplace(s.handle(), Value(Value::Map{})).first->second;
  for (auto& [k, x] : m.as_map())
    if (k == key) {
      x = std::move(v);
      return;
    }
  m.as_map().emplace_back(std::move(key), std::move(v));
}

Value SceneSettings::all(const Scene& s) const {
  auto it = by_scene_.find(s.handle());
  return it == by_scene_.end() ? Value(Value::Map{}) : it->second;
}

void SceneSettings::replace(const Scene& s, Value settings) {
  if (settings.kind() != Value::Kind::Map) settings = Value(Value::Map{});
  by_scene_[s.handle()] = std::move(settings);
}

void SceneSettings::scene_unloading(Scene& s) { by_scene_.erase(s.handle()); }

}  // namespace host
