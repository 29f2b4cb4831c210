/*
 * Turns JSON text into a checked scene document, builds that document into a world, and writes a
 * live scene back to text. The read step is given no world, so a bad file is reported before any
 * scene is created. Two stores keyed by the scene's handle link loading to saving: the settings
 * map, and the record of ids and names the file used. build_scene fills both, scene_to_json reads
 * both, and unloading a scene drops its entries.
 */
#include "host/data/scene_file.h"

#include <filesystem>

#include "host/reflect/json.h"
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
  // The fallback name goes into the document too, before it is moved behind a pointer to const, so
  // that data.name and the document's name agree.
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
  // Settings go in before the objects are built and the batch ends, so code run by end_batch or
  // the load notice can already read them.
  world.service<SceneSettings>().replace(scene, doc.settings);
  if (const Value* fs = doc.settings.find("fixed_step")) scene.fixed_step = static_cast<float>(fs->as_double());
  // The scene can already be the active one here, from before fixed_step was assigned, so it is
  // made active again.
  if (world.active_scene() == &scene) world.set_active_scene(scene);  // takes its step
  detail::Built built = detail::build_doc(world, doc, &scene, nullptr);
  // Field errors are only logged: the scene stays, with whatever could be built.
  for (const std::string& e : built.errors) world.log().error(e);
  // Must come before end_batch, so that creation steps can look objects up by the ids and names of
  // the file.
  world.service<SceneFileMemory>().replace(scene, std::move(built.memory));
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
  // For a scene that came from no file, get returns null, and the objects are written with new ids
  // and their current names.
  doc.emplace_back("objects", detail::encode_objects(scene.roots(), false, out.warnings,
                                                    world.service<SceneFileMemory>().get(scene)));
  out.text = write_json(Value(std::move(doc)));
  return out;
}

Result<SavedScene> save_scene_file(World& world, const Scene& scene, const std::string& path, AssetStore& store) {
  SavedScene saved = scene_to_json(world, scene);
  Status w = write_file_replacing(store.full_path(path), saved.text);
  if (!w) return Error{w.error()};
  return saved;
}

// ---------------------------------------------------------------- file memory

const detail::FileMemory* SceneFileMemory::get(const Scene& s) const {
  // The pointer stays owned by this service and is good only until the scene's memory is replaced
  // or the scene unloads.
  auto it = by_scene_.find(s.handle());
  return it == by_scene_.end() ? nullptr : it->second.get();
}

void SceneFileMemory::replace(const Scene& s, detail::FileMemory memory) {
  by_scene_[s.handle()] = std::make_shared<detail::FileMemory>(std::move(memory));
}

void SceneFileMemory::scene_unloading(Scene& s) { by_scene_.erase(s.handle()); }

std::string SceneFileMemory::written_name(const SceneObject& o) const {
  if (const detail::FileMemory* m = o.scene() ? get(*o.scene()) : nullptr)
    if (auto it = m->names.find(o.instance_id()); it != m->names.end()) return it->second;
  return o.name;
}

// Two loaded scenes may both use the same id; the first match in the order of all_objects is
// returned. Objects without a remembered id are passed over.
SceneObject* SceneFileMemory::find_by_id(int id) const {
  for (SceneObject* o : world().all_objects(true)) {
    const detail::FileMemory* m = o->scene() ? get(*o->scene()) : nullptr;
    if (!m) continue;
    if (auto it = m->ids.find(o->instance_id()); it != m->ids.end() && it->second == id) return o;
  }
  return nullptr;
}

SceneObject* SceneFileMemory::find_by_written_path(std::string_view path) const {
  // A single name: any object of that name, as World::find takes it.
  if (path.find('/') == std::string_view::npos) {
    for (SceneObject* o : world().all_objects(true))
      if (written_name(*o) == path) return o;
    return nullptr;
  }
  for (SceneObject* o : world().all_objects(true)) {
    // Compare from the object up to its root, one name at a time.
    std::string_view rest = path;
    const Transform* t = &o->transform();
    bool ok = true;
    // For "A/B/C", object C cuts the path to "A/B", B cuts it to "A", and the root must equal what
    // is left. Matching whole names from the end also lets a written name contain '/' itself.
    while (t && ok) {
      const std::string name = written_name(t->object());
      const bool last = t->parent() == nullptr;
      if (last) {
        ok = rest == name;
      } else {
        // The size test comes first because it keeps the subtractions below from wrapping: a
        // non-root "B" against a rest of "B" fails here, as no room is left for a parent.
        ok = rest.size() > name.size() && rest.substr(rest.size() - name.size()) == name &&
             rest[rest.size() - name.size() - 1] == '/';
        if (ok) rest = rest.substr(0, rest.size() - name.size() - 1);
      }
      t = t->parent();
    }
    if (ok) return o;
  }
  return nullptr;
}

// ---------------------------------------------------------------- settings

const Value* SceneSettings::get(const Scene& s, std::string_view key) const {
  // The pointer leads into the stored map, so a later set, replace or unload of this scene can
  // invalidate it.
  auto it = by_scene_.find(s.handle());
  return it == by_scene_.end() ? nullptr : it->second.find(key);
}

void SceneSettings::set(const Scene& s, std::string key, Value v) {
  Value& m = by_scene_.try_emplace(s.handle(), Value(Value::Map{})).first->second;
  // A key that exists is overwritten in place, which keeps keys unique and their order in the
  // saved file unchanged.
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
  // Anything but a map becomes an empty one, since set and scene_to_json call as_map on the stored
  // value without checking.
  if (settings.kind() != Value::Kind::Map) settings = Value(Value::Map{});
  by_scene_[s.handle()] = std::move(settings);
}

void SceneSettings::scene_unloading(Scene& s) { by_scene_.erase(s.handle()); }

}  // namespace host
