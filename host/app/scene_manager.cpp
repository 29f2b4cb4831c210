/*
 * Turns scene load and unload requests into work done at set points of the frame. Direct loads and
 * unloads are queued for the end of the frame; asynchronous loads wait in pending_, where
 * on_frame_begin advances only the front one. Each way of loading reads the file first and changes
 * the world only in apply, so a failed read leaves the loaded scenes alone. A static list of
 * managers lets code without a world find the newest one.
 */
#include "host/app/scene_manager.h"

#include <algorithm>

namespace host {

namespace {
// One key for every direct load, so a later request in the frame replaces the earlier one.
constexpr const char* kDirectLoadKey = "host.scene_manager.load";

int frames_for(LoadPriority p) {
  switch (p) {
    case LoadPriority::Low: return 8;
    case LoadPriority::BelowNormal: return 6;
    case LoadPriority::Normal: return 4;
    case LoadPriority::High: return 2;
  }
  return 4;
}
}  // namespace

// Looks the scene up by handle on each call instead of keeping a pointer, which would dangle once
// the scene is unloaded.
Scene* SceneLoad::scene() const {
  if (!world_ || !scene_handle_) return nullptr;
  for (const auto& s : world_->scenes())
    if (s->handle() == scene_handle_) return s.get();
  return nullptr;
}

namespace {
std::vector<SceneManager*>& live_managers() {
  // Built on first use, so it exists however early a manager is made.
  static std::vector<SceneManager*> list;
  return list;
}
}  // namespace

SceneManager::SceneManager(World& w) : WorldService(w), store_(&AssetStore::shared()) {
  live_managers().push_back(this);
}

SceneManager::~SceneManager() {
  auto& list = live_managers();
  // Erases nothing when reset_main has already emptied the list.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

SceneManager* SceneManager::main() { return live_managers().empty() ? nullptr : live_managers().back(); }

void SceneManager::reset_main() { live_managers().clear(); }

// ---------------------------------------------------------------- applying

Result<Scene*> SceneManager::apply(const SceneData& data, int build_index, LoadMode mode) {
  World& w = world();
  if (mode == LoadMode::Single) {
    // Picked out before any is unloaded, so the loop does not walk scenes() while it shrinks.
    std::vector<Scene*> old;
    for (const auto& s : w.scenes())
      if (!s->kept()) old.push_back(s.get());
    for (Scene* s : old) w.unload_scene(*s);
  }
  Scene& s = build_scene(w, data, build_index);
  if (mode == LoadMode::Single) w.set_active_scene(s);
  return &s;
}

Result<Scene*> SceneManager::load_file_now(const std::string& path, LoadMode mode) {
  Result<SceneData> data = read_scene_file(path, *store_);
  if (!data) return Error{data.error()};
  return apply(data.value(), list_.index_of(path), mode);
}

Result<Scene*> SceneManager::load_now(int build_index, LoadMode mode) {
  std::string path = list_.path(build_index);
  if (path.empty())
    return fail("no scene with build index " + std::to_string(build_index) + " (the build list has " +
                std::to_string(list_.size()) + ")");
  Result<SceneData> data = read_scene_file(path, *store_);
  if (!data) return Error{data.error()};
  return apply(data.value(), build_index, mode);
}

Result<Scene*> SceneManager::load_now(std::string_view name, LoadMode mode) {
  int i = list_.index_of(name);
  if (i < 0) return fail("no scene named '" + std::string(name) + "' in the build list");
  return load_now(i, mode);
}

// ---------------------------------------------------------------- direct

bool SceneManager::load(int build_index, LoadMode mode) {
  std::string path = list_.path(build_index);
  if (path.empty()) {
    world().log().error("cannot load scene " + std::to_string(build_index) + ": the build list has " +
                        std::to_string(list_.size()) + " scenes");
    return false;
  }
  // True means only that the load is queued: the file is read when this runs, and a failure then
  // reaches the log but not the caller.
  world().at_end_of_frame(kDirectLoadKey, [this, build_index, mode] {
    Result<Scene*> r = load_now(build_index, mode);
    if (!r) world().log().error("scene load failed: " + r.error());
  });
  return true;
}

bool SceneManager::load(std::string_view name, LoadMode mode) {
  int i = list_.index_of(name);
  if (i < 0) {
    world().log().error("cannot load scene '" + std::string(name) + "': it is not in the build list");
    return false;
  }
  return load(i, mode);
}

// ---------------------------------------------------------------- asynchronous

std::shared_ptr<SceneLoad> SceneManager::failed_load(std::string error, LoadMode mode) {
  // Never enters pending_: the operation is done at once with its progress still 0, so callers get
  // a usable pointer either way.
  auto op = std::make_shared<SceneLoad>();
  op->world_ = &world();
  op->mode_ = mode;
  op->done_ = true;
  op->error_ = std::move(error);
  world().log().error(op->error_);
  return op;
}

std::shared_ptr<SceneLoad> SceneManager::start_async(const std::string& path, int build_index, LoadMode mode) {
  auto op = std::make_shared<SceneLoad>();
  op->world_ = &world();
  op->path_ = path;
  op->build_index_ = build_index;
  op->mode_ = mode;
  pending_.push_back(op);
  return op;
}

std::shared_ptr<SceneLoad> SceneManager::load_async(int build_index, LoadMode mode) {
  std::string path = list_.path(build_index);
  if (path.empty())
    return failed_load("cannot load scene " + std::to_string(build_index) + ": the build list has " +
                           std::to_string(list_.size()) + " scenes",
                       mode);
  return start_async(path, build_index, mode);
}

std::shared_ptr<SceneLoad> SceneManager::load_async(std::string_view name, LoadMode mode) {
  int i = list_.index_of(name);
  if (i < 0) return failed_load("cannot load scene '" + std::string(name) + "': it is not in the build list", mode);
  return load_async(i, mode);
}

void SceneManager::step(SceneLoad& op) {
  if (!op.read_) {
    op.read_ = true;
    // Taken once: a priority set later affects only loads not yet read.
    op.frames_needed_ = frames_for(priority_);
    Result<SceneData> data = read_scene_file(op.path_, *store_);
    if (!data) {
      op.error_ = data.error();
      op.done_ = true;
      world().log().error("scene load failed: " + op.error_);
      return;
    }
    op.data_ = std::move(data.value());
  }
  // The frame that reads also counts. At Normal, four steps give 0.225, 0.45, 0.675 and 0.9, and
  // the fifth builds the scene.
  if (op.frames_ < op.frames_needed_) {
    ++op.frames_;
    op.progress_ = op.frames_ >= op.frames_needed_ ? 0.9f : 0.9f * static_cast<float>(op.frames_) / op.frames_needed_;
    return;
  }
  // A load held back here stays at the front of pending_ and so holds up those behind it.
  if (!op.allow_activation_) return;
  Result<Scene*> r = apply(op.data_, op.build_index_, op.mode_);
  // The caller may keep the operation for long, so the scene data is let go now.
  op.data_ = SceneData{};
  if (r) op.scene_handle_ = r.value()->handle();
  op.progress_ = 1.0f;
  op.done_ = true;
}

void SceneManager::on_frame_begin() {
  while (!pending_.empty() && pending_.front()->done_) pending_.pop_front();
  if (pending_.empty()) return;
  std::shared_ptr<SceneLoad> op = pending_.front();
  step(*op);
  // start_async adds at the back, so the front is still this load even if building the scene asked
  // for more.
  if (op->done_) pending_.pop_front();
}

// ---------------------------------------------------------------- unload, queries

bool SceneManager::unload(std::string_view name) {
  if (!world().find_scene(name)) return false;
  // The view may be dead by the end of the frame, so the callback owns a copy.
  std::string n(name);
  world().at_end_of_frame("host.scene_manager.unload:" + n, [this, n] {
    // Searched again, as the scene may have gone since the request.
    if (Scene* s = world().find_scene(n)) world().unload_scene(*s);
  });
  return true;
}

std::string SceneManager::active_scene_name() const {
  Scene* s = world().active_scene();
  return s ? s->name : std::string();
}

int SceneManager::active_scene_build_index() const {
  Scene* s = world().active_scene();
  return s ? s->build_index : -1;
}

int SceneManager::loaded_scene_count() const {
  // The scene of kept objects is not counted.
  int n = 0;
  for (const auto& s : world().scenes())
    if (!s->kept()) ++n;
  return n;
}

}  // namespace host
