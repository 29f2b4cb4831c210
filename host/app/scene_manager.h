#pragma once
// Scene management over the build list:
//   auto& scenes = world.service<host::SceneManager>();
//   scenes.load(2);                              // direct: at the end of this frame
//   auto op = scenes.load_async("level", host::LoadMode::Additive);
//   op->set_allow_activation(false);             // stops at 0.9 until allowed
//
// Direct loads run at the end of the frame, after deferred destruction; of
// several requests in one frame the last wins. An asynchronous load reads
// and checks its file in the first frame after the request, then its
// progress climbs to 0.9 over a few frames (fewer at a higher background
// priority); when activation is allowed it is built at the start of the
// next frame: progress 1, done. Loads run one at a time, in request order.
// Single mode replaces every scene but the one of objects kept across
// loads; additive adds the scene and leaves the active scene as it was.
// A file that fails to load logs an error and changes nothing.
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "host/app/build_list.h"
#include "host/data/scene_file.h"
#include "host/scene/world.h"

namespace host {

enum class LoadMode { Single = 0, Additive = 1 };
enum class LoadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 3 };

class SceneManager;

// An asynchronous load in progress.
class SceneLoad {
 public:
  float progress() const { return progress_; }
  bool is_done() const { return done_; }
  bool allow_activation() const { return allow_activation_; }
  void set_allow_activation(bool on) { allow_activation_ = on; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // The loaded scene once done (null before, or after a failure, or once
  // it was unloaded again).
  Scene* scene() const;
  const std::string& path() const { return path_; }
  int build_index() const { return build_index_; }
  LoadMode mode() const { return mode_; }

 private:
  friend class SceneManager;
  World* world_ = nullptr;
  std::string path_;
  int build_index_ = -1;
  LoadMode mode_ = LoadMode::Single;
  float progress_ = 0;
  bool done_ = false;
  bool allow_activation_ = true;
  bool read_ = false;
  int frames_ = 0;        // loading frames so far
  int frames_needed_ = 4;  // to reach 0.9
  std::string error_;
  SceneData data_;
  int scene_handle_ = 0;
};

class SceneManager : public WorldService {
 public:
  explicit SceneManager(World& w);
  ~SceneManager() override;
  int order() const override { return -50; }

  // For static entry points that have no world at hand: the manager of the
  // most recently made world that still has one (null when none).
  static SceneManager* main();
  // Forgets every manager made so far: main() is null until a world makes
  // its next one (for tests; game code uses its own world's manager).
  static void reset_main();

  void set_build_list(BuildList list) { list_ = std::move(list); }
  const BuildList& build_list() const { return list_; }
  void set_store(AssetStore& store) { store_ = &store; }
  AssetStore& store() const { return *store_; }

  // Direct loads at the end of this frame. False (with a log line) when the
  // build list has no such scene.
  bool load(int build_index, LoadMode mode = LoadMode::Single);
  bool load(std::string_view name, LoadMode mode = LoadMode::Single);

  // Right now, for programs starting up, tools and tests. On error nothing
  // changes. `path` may be any scene file (relative to the data folder, or
  // absolute); its build index is looked up in the list.
  Result<Scene*> load_now(int build_index, LoadMode mode = LoadMode::Single);
  Result<Scene*> load_now(std::string_view name, LoadMode mode = LoadMode::Single);
  Result<Scene*> load_file_now(const std::string& path, LoadMode mode = LoadMode::Single);

  // Asynchronous loads. An unknown scene gives an operation that is done
  // and failed (and a log line).
  std::shared_ptr<SceneLoad> load_async(int build_index, LoadMode mode = LoadMode::Single);
  std::shared_ptr<SceneLoad> load_async(std::string_view name, LoadMode mode = LoadMode::Single);

  // Unloads the loaded scene of that name at the end of this frame. False
  // when none is loaded.
  bool unload(std::string_view name);

  // The active scene's name (empty when none) and build index (-1 when none
  // or not in the list).
  std::string active_scene_name() const;
  int active_scene_build_index() const;
  int loaded_scene_count() const;

  void set_background_priority(LoadPriority p) { priority_ = p; }
  LoadPriority background_priority() const { return priority_; }

  void on_frame_begin() override;

 private:
  Result<Scene*> apply(const SceneData& data, int build_index, LoadMode mode);
  std::shared_ptr<SceneLoad> failed_load(std::string error, LoadMode mode);
  std::shared_ptr<SceneLoad> start_async(const std::string& path, int build_index, LoadMode mode);
  void step(SceneLoad& op);

  BuildList list_;
  AssetStore* store_;
  LoadPriority priority_ = LoadPriority::Normal;
  std::deque<std::shared_ptr<SceneLoad>> pending_;
};

}  // namespace host
