#pragma once
// Animator graphs: the project data an animator plays. Parameters, layers of
// states with transitions between them, clips with events that call
// operations by name, and state behaviours attached to states. The file
// format is described in docs/animator-graphs.md.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/object.h"
#include "host/reflect/registry.h"
#include "host/reflect/value.h"

namespace host {

enum class ParamType { Bool, Int, Float, Trigger };
const char* to_string(ParamType t);

struct AnimatorParameter {
  std::string name;
  ParamType type = ParamType::Bool;
  // The default for the parameter's type; triggers start clear.
  bool default_bool = false;
  int default_int = 0;
  float default_float = 0;
};

// A call made when playback passes `time` (seconds into the clip).
struct ClipEvent {
  float time = 0;
  std::string op;
  // The argument. An object argument is resolved when the event fires: the
  // object at `object_path` below the animator's object (empty: the
  // animator's object itself), or its component of type `component_type`.
  Arg arg;
  std::string object_path;
  std::string component_type;
  ArgType arg_type() const { return host::arg_type(arg); }
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds, > 0
  bool loop = false;
  std::vector<ClipEvent> events;  // in time order, each within [0, length]
};

// A state behaviour to create for every animator playing the graph: a type
// registered as deriving from StateBehaviour, and field values (a map).
struct BehaviourSpec {
  std::string type;
  Value fields;
};

struct AnimatorState {
  std::string name;
  std::string tag;
  int clip = -1;      // index into the graph's clips, or -1 for none
  float length = 1;   // seconds; the clip's when there is one
  bool loop = false;  // the clip's when there is one
  float speed = 1;
  int speed_parameter = -1;  // float parameter multiplying the speed, or -1
  std::vector<BehaviourSpec> behaviours;
};

enum class ConditionTest { IsTrue, IsFalse, Greater, Less, Equals, NotEquals };
const char* to_string(ConditionTest t);

// One test on a parameter. Bools take IsTrue or IsFalse, triggers IsTrue
// (set), ints any comparison with `int_threshold`, floats Greater or Less
// with `threshold`.
struct TransitionCondition {
  int parameter = -1;
  ConditionTest test = ConditionTest::IsTrue;
  float threshold = 0;
  int int_threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // state index in the layer; -1: from any state
  int to = -1;
  std::vector<TransitionCondition> conditions;  // all must hold
  // Normalised time of the source state from which the transition may go.
  // Below 1 on a looping state it applies within every loop.
  bool has_exit_time = false;
  float exit_time = 0;
  float duration = 0;  // seconds of cross-fade; 0 switches at once
  // Any-state transitions only: whether it may restart the state it leads to.
  bool can_reenter = false;
};

struct AnimatorLayer {
  std::string name;
  int default_state = 0;
  bool ik_pass = false;  // runs inverse-kinematics callbacks
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // in priority order; any-state ones go first
  int find_state(std::string_view name) const;
};

// Shared by every animator that plays it: once an animator plays a graph,
// build a new graph rather than change this one.
class AnimatorGraph : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorLayer> layers;

  int find_parameter(std::string_view name) const;
  int find_clip(std::string_view name) const;
  int find_layer(std::string_view name) const;
  // Checks what an animator relies on: indexes in range, positive lengths,
  // finite numbers, conditions fitting their parameter's type, behaviour
  // types registered. Empty when sound, else the first problem.
  std::string validate() const;
};

// Reads a graph from JSON text; `source` names it in errors. Null, with
// `error` saying where and what, when the text is not a sound graph.
std::shared_ptr<AnimatorGraph> parse_animator_graph(std::string_view text, std::string_view source,
                                                    std::string* error = nullptr);
// The same from a document already read.
std::shared_ptr<AnimatorGraph> read_animator_graph(const Value& doc, std::string_view source,
                                                   std::string* error = nullptr);
// Reads a graph file; its path becomes the asset's path, its stem the name.
std::shared_ptr<AnimatorGraph> load_animator_graph(const std::string& path, std::string* error = nullptr);

}  // namespace host
