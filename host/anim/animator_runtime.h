#pragma once
// Plays an animator graph: parameter values, the state of each layer, clip
// events and state callbacks. Knows nothing of scenes; the Animator
// component drives one inside a world, tests may drive one directly.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/anim/animator_graph.h"
#include "host/anim/state_behaviour.h"
#include "host/core/log.h"

namespace host {

class Animator;

class AnimatorRuntime {
 public:
  // `log` receives one line for each misuse (unknown names, wrong types),
  // with `context` as the line's context. A graph that fails validation
  // makes an inert runtime that logs why once.
  explicit AnimatorRuntime(std::shared_ptr<const AnimatorGraph> graph, Log* log = nullptr, std::string context = {});
  ~AnimatorRuntime();
  AnimatorRuntime(const AnimatorRuntime&) = delete;
  AnimatorRuntime& operator=(const AnimatorRuntime&) = delete;

  const std::shared_ptr<const AnimatorGraph>& graph() const { return graph_; }
  bool valid() const { return valid_; }

  // Overall playback speed, multiplying every state's rate and the cross-fades.
  // Inside a world the Animator's `speed` field is copied here at each advance.
  float speed = 1;

  // Called for every clip event passed, in time order.
  std::function<void(const ClipEvent&)> on_clip_event;
  // Called once per advance for every layer with the IK pass, after the
  // state behaviours' IK callbacks of that layer.
  std::function<void(int layer)> on_ik;
  // The component this runtime belongs to, when it plays inside a world.
  Animator* component = nullptr;

  // ---- Parameters by name. An unknown name, or a type that does not
  // match, logs one line and changes nothing (getters give false or 0).
  // Bool access also works on triggers. ----
  bool has_parameter(std::string_view name) const;
  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const;
  void set_int(std::string_view name, int value);
  int get_int(std::string_view name) const;
  void set_float(std::string_view name, float value);
  float get_float(std::string_view name) const;
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);

  // Switches to the state at the start of the next advance, at the given
  // normalised time; a state already playing starts again. Layer -1 takes
  // the first layer that has the state. An unknown state logs one line.
  void play(std::string_view state, int layer = -1, float normalized_time = 0);

  int layer_count() const { return static_cast<int>(layers_.size()); }
  int layer_index(std::string_view name) const;
  // The state playing on the layer; while cross-fading, the one faded out.
  AnimatorStateInfo current_state(int layer = 0) const;
  // While cross-fading, the state faded in; otherwise an invalid info.
  AnimatorStateInfo next_state(int layer = 0) const;
  bool in_transition(int layer = 0) const;

  // Back to the parameters' defaults and each layer's default state, which
  // is entered again at the next advance; the states left get no exit
  // callback. Called during an advance (from a callback), it takes effect
  // when the advance ends.
  void reset();

  // Moves time on by dt seconds (scaled by `speed`): pending plays, clip
  // events, cross-fades, at most one transition per layer, then the state
  // callbacks. Negative or non-finite dt counts as 0.
  void advance(float dt);

  // The behaviours created for a state, for inspection.
  const std::vector<std::unique_ptr<StateBehaviour>>& behaviours(int layer, int state) const;

 private:
  struct Playing {
    int state = -1;
    double time = 0;    // seconds into the clip, counting on across loops
    bool fresh = true;  // an event exactly at `time` has not fired yet
  };
  struct LayerRun {
    Playing current, next;
    bool started = false;
    bool fading = false;
    float fade_elapsed = 0, fade_duration = 0;
    int pending_play = -1;
    float pending_time = 0;
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours;  // per state
  };
  struct Slot {
    ParamType type;
    bool b = false;
    int i = 0;
    float f = 0;
  };
  enum class Callback { Enter, Update, Exit, IK };

  void warn(const std::string& text) const;
  // Index of the parameter, or -1 after logging why it cannot be used so.
  int slot_index(std::string_view name, ParamType want, bool bool_access) const;
  AnimatorStateInfo info(int layer, const Playing& p) const;
  float rate(int layer, int state) const;
  // Each returns false when the runtime was destroyed by a callback.
  bool callback(Callback kind, int layer, const Playing& p);
  bool move(int layer, Playing& p, float dt, double& n0, double& n1);
  bool fire_events(int layer, const Playing& p, double t0, double t1);
  int pick_transition(int layer, double n0, double n1) const;
  bool condition_holds(const TransitionCondition& c) const;
  bool exit_time_holds(const AnimatorTransition& t, bool loop, double n0, double n1) const;
  bool advance_layer(int layer, float dt);
  void apply_reset();

  std::shared_ptr<const AnimatorGraph> graph_;
  Log* log_;
  std::string context_;
  bool valid_ = false;
  std::vector<Slot> params_;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> param_index_;
  std::vector<LayerRun> layers_;
  bool advancing_ = false;
  bool reset_pending_ = false;
  // Cleared by the destructor, so an advance notices when a callback
  // destroyed the runtime's owner.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace host
