#pragma once
// The world: loaded scenes, the objects kept across loads, and the frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "host/core/log.h"
#include "host/core/random.h"
#include "host/core/time.h"
#include "host/reflect/registry.h"
#include "host/scene/component.h"
#include "host/scene/routine.h"
#include "host/scene/scene_object.h"

namespace host {

class Scene {
 public:
  std::string name;
  std::string path;      // file it was loaded from, if any
  int build_index = -1;  // -1 when not in the build list
  // Seconds of a physics step while this is the active scene; 0 when the
  // scene does not say (the world's default step then holds).
  float fixed_step = 0;
  const std::vector<SceneObject*>& roots() const { return roots_; }
  int handle() const { return handle_; }
  bool kept() const { return kept_; }  // the scene of objects kept across loads

 private:
  friend class World;
  friend class Transform;
  std::vector<SceneObject*> roots_;
  int handle_ = 0;
  bool kept_ = false;
};

// Input that the VR runtime or a script feeds the world.
struct Input {
  bool trigger_held = false;
  Vec3 head_position;
  Quat head_rotation;
};

// An area of the host that takes part in the frame (physics, animation,
// rendering...). Get one with World::service<T>(); it is created on first use.
class WorldService {
 public:
  explicit WorldService(World& w) : world_(w) {}
  virtual ~WorldService() = default;
  World& world() const { return world_; }
  // Lower runs first within a phase.
  virtual int order() const { return 0; }

  virtual void on_frame_begin() {}
  virtual void before_steps() {}  // once a frame, before the first physics step
  virtual void simulate(float /*dt*/) {}  // each physics step, after components' on_step
  virtual void after_step() {}           // each step, after simulate (contacts)
  virtual void pointer_phase() {}
  virtual void animation_phase(float /*dt*/) {}
  virtual void render_phase() {}
  // After deferred destruction, at the very end of the frame.
  virtual void end_of_frame() {}
  // A scene finished loading: its objects exist and got their creation step.
  virtual void scene_loaded(Scene& /*s*/) {}
  virtual void scene_unloading(Scene& /*s*/) {}

 private:
  World& world_;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Log& log() { return log_; }
  // True while the world is being destroyed: objects go without contacts or
  // other callbacks reaching their neighbours.
  bool tearing_down() const { return tearing_down_; }
  Random& random() { return random_; }
  const Clock& time() const { return clock_; }
  Clock& clock() { return clock_; }
  Input& input() { return input_; }
  // The physics step of an active scene that sets none (0.02 s at first).
  // Each frame takes the step of the scene active at its start.
  void set_fixed_step(float dt);
  float default_fixed_step() const { return default_fixed_step_; }
  // Physics steps run since the world began.
  int64_t step_count() const { return step_count_; }
  // Simulated time one frame may catch up at most (a third of a second at
  // first). A frame longer than that drops the rest, logged the first time:
  // game time advances by what physics simulated, so the two stay in step.
  static constexpr float kMaxStepTimePerFrame = 1.0f / 3.0f;
  void set_max_step_time(float seconds) { max_step_time_ = seconds > 0 ? seconds : kMaxStepTimePerFrame; }

  // ---- The frame ----
  void frame(float dt);
  void run_frames(int n, float dt = 1.0f / 60.0f);
  void run_seconds(float seconds, float dt = 1.0f / 60.0f);

  // ---- Editor mode: only components registered as running while edited
  // get their lifecycle steps; physics and animation do not run. ----
  void set_editor_mode(bool on) {
    editor_mode_ = on;
    start_pending_ = true;
  }
  bool editor_mode() const { return editor_mode_; }
  bool runs(const Component& c) const;

  // ---- Scenes ----
  Scene& create_scene(std::string name, int build_index = -1);
  // The scene new objects go into when none is named: the active scene.
  Scene* active_scene() const { return active_scene_; }
  void set_active_scene(Scene& s);
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene* find_scene(std::string_view name) const;
  Scene& kept_scene() { return *kept_scene_; }
  // Destroys every object of the scene now and removes it.
  void unload_scene(Scene& s);
  // Moves a root object (and its children) to the scene kept across loads.
  void keep_across_loads(SceneObject& o);

  // ---- Objects ----
  // A new active object at the origin, in `scene` (the active one when null)
  // or under `parent`.
  SceneObject& create_object(std::string name, Scene* scene = nullptr);
  SceneObject& create_object(std::string name, Transform& parent);
  // Deferred to the end of the frame.
  void destroy(SceneObject& o);
  void destroy(Component& c);
  // Right now (the editor and the level geometry builder use this).
  void destroy_immediate(SceneObject& o);
  void destroy_immediate(Component& c);

  // While a batch is open, new objects and components wait for their
  // creation step; closing the outermost batch runs it for all of them in
  // order. Scene loading and instancing use this so fields are set first.
  void begin_batch();
  void end_batch();

  // Copies an object with its children and components; references inside
  // the copy point into the copy. The copy's root is named name + "(Clone)".
  SceneObject& clone(SceneObject& original, Transform* parent = nullptr, bool keep_world = false);
  SceneObject& clone(SceneObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);

  // ---- Queries (scene order, depth first; active only unless asked) ----
  SceneObject* find(std::string_view name, bool include_inactive = false) const;
  SceneObject* find_with_tag(std::string_view tag) const;
  std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
  std::vector<SceneObject*> all_objects(bool include_inactive = true) const;
  // Registered component classes come from the world's list of each class;
  // other classes from a walk of the whole scene.
  template <class T>
  T* find_component(bool include_inactive = false) const {
    if constexpr (std::is_base_of_v<Component, T>) {
      const int id = TypeRegistry::instance().component_id<std::remove_cv_t<T>>();
      if (id >= 0) {
        for (Component* c : components_of_kind(id))
          if (usable(*c, include_inactive)) return static_cast<T*>(c);
        return nullptr;
      }
    }
    T* out = nullptr;
    visit([&](SceneObject& o) {
      if (out || (!include_inactive && !o.active_in_hierarchy())) return;
      out = o.get<T>();
    });
    return out;
  }
  template <class T>
  std::vector<T*> find_components(bool include_inactive = false) const {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<Component, T>) {
      const int id = TypeRegistry::instance().component_id<std::remove_cv_t<T>>();
      if (id >= 0) {
        for (Component* c : components_of_kind(id))
          if (usable(*c, include_inactive)) out.push_back(static_cast<T*>(c));
        return out;
      }
    }
    visit([&](SceneObject& o) {
      if (!include_inactive && !o.active_in_hierarchy()) return;
      for (T* p : o.get_all<T>()) out.push_back(p);
    });
    return out;
  }
  // Every component of the registered class with that id (or derived from
  // it), destroyed ones aside, on active and inactive objects, in scene
  // order. Rebuilt on first use after the structure changed: copy what you
  // need before changing the world.
  const std::vector<Component*>& components_of_kind(int type_id) const;
  // Changes whenever objects or components come or go, move in the
  // hierarchy or are activated or deactivated: a look-up kept from an older
  // version may be out of date (a tag written since is not seen by it). It
  // changes before anything is freed, so pointers taken while it stays the
  // same are good.
  uint64_t layout_version() const { return layout_version_; }
  // Every object, scene by scene, depth first.
  void visit(const std::function<void(SceneObject&)>& fn) const;

  // ---- Messages and calls by name ----
  // Delivers to every component of an active object that takes the message.
  // Returns how many received it.
  int send(SceneObject& o, std::string_view message, const Arg& arg = {});
  // The same for the object and all its descendants.
  int broadcast(SceneObject& o, std::string_view message, const Arg& arg = {});
  // The same for the object and its ancestors.
  int send_upwards(SceneObject& o, std::string_view message, const Arg& arg = {});

  // ---- Services ----
  template <class T>
  T& service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    add_service(std::type_index(typeid(T)), std::move(s));
    return ref;
  }
  template <class T>
  T* find_service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // The services in the order they take part in each phase.
  const std::vector<WorldService*>& services_in_order() const { return service_order_; }
  // Requests for the end of the frame, after deferred destruction (the
  // scene manager queues its direct loads here; the last one wins per key).
  void at_end_of_frame(std::string key, std::function<void()> fn);
  // Tells the services that a scene finished loading.
  void notify_scene_loaded(Scene& s);

  // ---- Routines (owned by their component) ----
  RoutineId start_routine(Component& owner, Routine r, std::string name);
  void stop_routine(RoutineId id);
  void stop_routines(const Component& owner, std::string_view name);
  void stop_routines(const Component& owner);
  int running_routines(const Component* owner = nullptr) const;

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Component;

  struct RoutineEntry {
    RoutineId id;
    Component* owner;
    std::string name;
    Routine routine;
    int64_t resume_frame = 0;
    float resume_time = 0;
    float resume_real = 0;
    int64_t resume_step = 0;
  };

  SceneObject& new_object(std::string name, Scene* scene, Transform* parent);
  template <class Fn>
  void walk(Fn&& fn) const;
  static bool usable(const Component& c, bool include_inactive) {
    return !c.destroyed_ && (include_inactive || c.owner_->active_in_hierarchy());
  }
  void rebuild_kinds() const;
  void add_service(std::type_index t, std::unique_ptr<WorldService> s);
  void rebuild_order();
  void mark_dirty() {
    order_dirty_ = kinds_dirty_ = true;
    ++layout_version_;
  }
  void run_start_phase();
  template <class Fn>
  void each_running(Fn&& fn);
  void run_routines(Wait::Kind phase);
  void arm_wait(RoutineEntry& e);
  void kill(RoutineEntry& e);
  bool wait_over(RoutineEntry& e, Wait::Kind phase);
  void process_destruction();
  void destroy_now(SceneObject& o);
  void destroy_component_now(Component& c);

  // Activation bookkeeping.
  void refresh_active(SceneObject& o, bool parent_active);
  void became_active(SceneObject& o);
  void became_inactive(SceneObject& o);
  void create_components(SceneObject& o);
  void enable_component(Component& c);
  void disable_component(Component& c);
  void component_added(Component& c);
  void move_to_scene(SceneObject& o, Scene* s);
  void remove_root(SceneObject& o);

  Log log_;
  Random random_;
  Clock clock_;
  Input input_;
  void apply_fixed_step();

  double accumulator_ = 0;
  float default_fixed_step_ = 0.02f;
  float max_step_time_ = kMaxStepTimePerFrame;
  bool dropped_time_logged_ = false;
  int64_t step_count_ = 0;
  bool editor_mode_ = false;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* kept_scene_ = nullptr;
  Scene* active_scene_ = nullptr;
  int next_scene_handle_ = 1;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> order_;
  bool order_dirty_ = true;
  // Components by registered class (index: type id), in scene order.
  mutable std::vector<std::vector<Component*>> kinds_;
  mutable std::vector<int> kinds_used_;  // ids whose list is not empty
  mutable bool kinds_dirty_ = true;
  uint64_t layout_version_ = 1;
  bool start_pending_ = true;  // some component may await its start step
  int batch_depth_ = 0;
  std::vector<Ref<SceneObject>> batched_;
  std::vector<Ref<SceneObject>> pending_objects_;
  std::vector<Ref<Component>> pending_components_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<int> running_;  // ids of routines resumed right now, innermost last
  int next_routine_id_ = 1;

  std::map<std::type_index, std::unique_ptr<WorldService>> services_;
  std::vector<WorldService*> service_order_;
  std::vector<std::pair<std::string, std::function<void()>>> end_requests_;
  bool tearing_down_ = false;
  bool in_frame_ = false;
};

}  // namespace host
