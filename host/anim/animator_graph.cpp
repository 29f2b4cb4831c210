/*
 * Builds an AnimatorGraph from a file, JSON text or a parsed Value, and checks that its indexes,
 * numbers and types fit together. Control runs from load_animator_graph through
 * parse_animator_graph to read_animator_graph, which reads parameters, then clips, then layers,
 * because states and conditions turn names into indexes of entries already read. The read helpers
 * carry a path string such as "layers[0].states[2].speed" and throw GraphError at the first
 * problem. read_animator_graph catches it, runs validate() on the result, and returns either a
 * complete graph or null with one message.
 */
#include "host/anim/animator_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "host/anim/state_behaviour.h"
#include "host/io/files.h"
#include "host/reflect/json.h"

namespace host {

// The names match the "type" strings read_parameters accepts, so messages use the file's own
// words; change both together. "?" is reached only by a value outside the enum.
const char* to_string(ParamType t) {
  switch (t) {
    case ParamType::Bool: return "bool";
    case ParamType::Int: return "int";
    case ParamType::Float: return "float";
    case ParamType::Trigger: return "trigger";
  }
  return "?";
}

// Keep these in step with the table in read_test, which maps the same words back to the enum.
const char* to_string(ConditionTest t) {
  switch (t) {
    case ConditionTest::IsTrue: return "true";
    case ConditionTest::IsFalse: return "false";
    case ConditionTest::Greater: return "greater";
    case ConditionTest::Less: return "less";
    case ConditionTest::Equals: return "equals";
    case ConditionTest::NotEquals: return "not_equals";
  }
  return "?";
}

// Exact match, first hit wins. The -1 for "not found" also means "any state" in
// AnimatorTransition::from, so a caller must reject it before storing the result there.
int AnimatorLayer::find_state(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// The index is what states and conditions store in place of the name, so reordering or removing
// parameters after the layers are read would point them at the wrong entry.
int AnimatorGraph::find_parameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

// A miss gives -1, which in AnimatorState::clip means "no clip"; read_state therefore turns a miss
// into an error instead of keeping it.
int AnimatorGraph::find_clip(std::string_view n) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorGraph::find_layer(std::string_view n) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {

// Used by both read_condition and validate(), so a graph read from JSON and one built in code obey
// the same table. Ints take the four comparisons, floats only Greater and Less.
bool test_fits(ParamType p, ConditionTest t) {
  switch (p) {
    case ParamType::Bool: return t == ConditionTest::IsTrue || t == ConditionTest::IsFalse;
    case ParamType::Trigger: return t == ConditionTest::IsTrue;
    case ParamType::Int: return t != ConditionTest::IsTrue && t != ConditionTest::IsFalse;
    case ParamType::Float: return t == ConditionTest::Greater || t == ConditionTest::Less;
  }
  return false;
}

// The sign is tested before the cast, since -1 as a size_t would be a huge number. With an empty
// vector every index is out of range.
template <class T>
bool in_range(int i, const std::vector<T>& v) {
  return i >= 0 && static_cast<size_t>(i) < v.size();
}

// A behaviour type the graph may name: registered, deriving from StateBehaviour.
const TypeInfo* behaviour_type(std::string_view name, std::string& err) {
  // `err` is written only when null is returned. The answer depends on which types are registered
  // at the time of the call, so registration has to come before reading or validating a graph.
  const TypeInfo* base = TypeRegistry::instance().find<StateBehaviour>();
  const TypeInfo* t = TypeRegistry::instance().find(name);
  if (!t) {
    err = "unknown state behaviour type '" + std::string(name) + "'";
    return nullptr;
  }
  // The factory is required because read_behaviour calls it without a further check. A null `base`
  // means StateBehaviour itself is not registered, and then no type can qualify.
  if (!base || !t->is_a(*base) || !t->factory) {
    err = "type '" + std::string(name) + "' is not a state behaviour";
    return nullptr;
  }
  return t;
}

}  // namespace

// Returns at the first problem, so later checks may rely on earlier ones: an index is proved in
// range before it is used to look up a parameter. A graph with no parameters, clips and layers
// passes, as there is nothing to visit.
std::string AnimatorGraph::validate() const {
  auto finite = [](float f) { return std::isfinite(f); };
  for (size_t c = 0; c < clips.size(); ++c) {
    const AnimationClip& clip = clips[c];
    std::string at = "clip '" + clip.name + "'";
    // Written as !(x > 0) so that NaN, which fails every comparison, is rejected too. Infinity
    // passes that half and is caught by the finite test.
    if (!(clip.length > 0) || !finite(clip.length)) return at + ": length must be a positive number";
    for (const ClipEvent& e : clip.events)
      if (!finite(e.time)) return at + ": event '" + e.op + "' has no finite time";
  }
  for (size_t l = 0; l < layers.size(); ++l) {
    const AnimatorLayer& layer = layers[l];
    std::string at = "layer '" + layer.name + "'";
    if (layer.states.empty()) return at + ": no states";
    if (!in_range(layer.default_state, layer.states)) return at + ": default state out of range";
    for (const AnimatorState& s : layer.states) {
      std::string sat = at + ", state '" + s.name + "'";
      if (s.name.empty()) return at + ": a state without a name";
      if (s.clip != -1 && !in_range(s.clip, clips)) return sat + ": clip out of range";
      if (!(s.length > 0) || !finite(s.length)) return sat + ": length must be a positive number";
      if (!(s.speed >= 0) || !finite(s.speed)) return sat + ": speed must be a finite number, not negative";
      // -1 means no parameter multiplies the speed; any other value must be a valid index and name
      // a float.
      if (s.speed_parameter != -1) {
        if (!in_range(s.speed_parameter, parameters)) return sat + ": speed parameter out of range";
        if (parameters[s.speed_parameter].type != ParamType::Float) return sat + ": speed parameter is not a float";
      }
      for (const BehaviourSpec& b : s.behaviours) {
        std::string err;
        if (!behaviour_type(b.type, err)) return sat + ": " + err;
        // Null fields are accepted as "none given"; read_behaviour itself always stores a map,
        // possibly an empty one.
        if (!b.fields.is_null() && b.fields.kind() != Value::Kind::Map) return sat + ": behaviour fields are not a map";
      }
    }
    // The number in these messages is the position in the stored list. read_layers moves any-state
    // transitions to the front, so it can differ from the position in the file.
    for (size_t t = 0; t < layer.transitions.size(); ++t) {
      const AnimatorTransition& tr = layer.transitions[t];
      std::string tat = at + ", transition " + std::to_string(t);
      if (tr.from != -1 && !in_range(tr.from, layer.states)) return tat + ": source state out of range";
      if (!in_range(tr.to, layer.states)) return tat + ": target state out of range";
      if (!finite(tr.exit_time)) return tat + ": exit time is not finite";
      if (!(tr.duration >= 0) || !finite(tr.duration)) return tat + ": duration must be a finite number, not negative";
      for (const TransitionCondition& c : tr.conditions) {
        if (!in_range(c.parameter, parameters)) return tat + ": condition parameter out of range";
        const AnimatorParameter& p = parameters[c.parameter];
        if (!test_fits(p.type, c.test))
          return tat + ": test '" + to_string(c.test) + "' does not apply to " + to_string(p.type) + " '" + p.name + "'";
        if (!finite(c.threshold)) return tat + ": condition threshold is not finite";
      }
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// The JSON file format.

namespace {

using Kind = Value::Kind;

// Carries one finished message from any depth of the readers up to read_animator_graph. It does
// not derive from std::exception, so only a handler naming this type, or a catch-all, stops it.
struct GraphError {
  std::string text;
};

// An empty `where` stands for the document root and adds no prefix. Being noreturn lets callers go
// on as if the check had passed, and lets read_test end without a return.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw GraphError{where.empty() ? what : where + ": " + what};
}

// Int and Float get different words so that a message such as "expected an integer, found a
// number" makes sense.
std::string kind_of(const Value& j) {
  switch (j.kind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a bool";
    case Kind::Int: return "an integer";
    case Kind::Float: return "a number";
    case Kind::String: return "a string";
    case Kind::List: return "a list";
    default: return "an object";
  }
}

// Turns a misspelt optional key into an error; otherwise its default would be used silently. `obj`
// must already be known to be a map, so expect_object comes first. A new key in the format has to
// be added to the list at the matching call.
void only_keys(const Value& obj, const std::string& where, std::initializer_list<const char*> allowed) {
  for (const auto& [key, v] : obj.as_map()) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || key == a;
    if (!ok) fail(where, "unknown key '" + key + "'");
  }
}

// Returns its argument, so it can wrap an expression in place. The reference points into the
// caller's document.
const Value& expect_object(const Value& j, const std::string& where) {
  if (j.kind() != Kind::Map) fail(where, "expected an object, found " + kind_of(j));
  return j;
}

const Value* member(const Value& obj, const char* key) { return obj.find(key); }

// Joins path parts: "" and "layers" give "layers", while "layers[0]" and "name" give
// "layers[0].name".
std::string sub(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }

// The fallback applies only when the key is absent. A value of another kind, null included, is an
// error, and an empty string counts as given, so callers that need text test for emptiness
// themselves.
std::string read_string(const Value& obj, const char* key, const std::string& where, bool required,
                        std::string fallback = {}) {
  const Value* v = member(obj, key);
  if (!v) {
    if (required) fail(where, std::string("missing '") + key + "'");
    return fallback;
  }
  if (v->kind() != Kind::String) fail(sub(where, key), "expected a string, found " + kind_of(*v));
  return v->as_string();
}

float to_float(const Value& v, const std::string& where) {
  if (!v.is_number()) fail(where, "expected a number, found " + kind_of(v));
  double d = v.as_double();
  // The range is checked on the double because converting a value beyond float's range is
  // undefined behaviour. 1e39 is refused here, as the largest float is about 3.4e38.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) fail(where, "number out of range");
  return static_cast<float>(d);
}

float read_float(const Value& obj, const char* key, const std::string& where, float fallback) {
  const Value* v = member(obj, key);
  return v ? to_float(*v, sub(where, key)) : fallback;
}

// Only the Int kind is taken, so a Float value is refused even if it is whole. The 64-bit value is
// compared with int's limits before narrowing: 3000000000 fails with a 32-bit int.
int to_int(const Value& v, const std::string& where) {
  if (v.kind() != Kind::Int) fail(where, "expected an integer, found " + kind_of(v));
  int64_t i = v.as_int();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) fail(where, "integer out of range");
  return static_cast<int>(i);
}

bool to_bool(const Value& v, const std::string& where) {
  if (v.kind() != Kind::Bool) fail(where, "expected true or false, found " + kind_of(v));
  return v.as_bool();
}

bool read_bool(const Value& obj, const char* key, const std::string& where, bool fallback) {
  const Value* v = member(obj, key);
  return v ? to_bool(*v, sub(where, key)) : fallback;
}

// An absent list reads as an empty one. The shared static gives that case something to refer to
// after the call; otherwise the reference points into the document, which must outlive its use.
const Value::List& read_list(const Value& obj, const char* key, const std::string& where) {
  static const Value::List empty;
  const Value* v = member(obj, key);
  if (!v) return empty;
  if (v->kind() != Kind::List) fail(sub(where, key), "expected a list, found " + kind_of(*v));
  return v->as_list();
}

// Names a list element, for example "layers[0].states[2]", counting from 0.
std::string item(const std::string& where, const char* key, size_t i) {
  return sub(where, key) + "[" + std::to_string(i) + "]";
}

// Must run first: clips do not need parameters, but states and conditions look them up by name.
// File order is kept and becomes the parameter index.
void read_parameters(const Value& root, AnimatorGraph& g) {
  const Value::List& list = read_list(root, "parameters", "");
  for (size_t i = 0; i < list.size(); ++i) {
    std::string at = item("", "parameters", i);
    const Value& p = expect_object(list[i], at);
    only_keys(p, at, {"name", "type", "default"});
    AnimatorParameter out;
    out.name = read_string(p, "name", at, true);
    if (out.name.empty()) fail(at, "empty parameter name");
    // From here messages show the name as well, for example "parameters[2] ('speed')". It is added
    // only once the name is known to be non-empty.
    at += " ('" + out.name + "')";
    if (g.find_parameter(out.name) >= 0) fail(at, "parameter defined twice");
    std::string type = read_string(p, "type", at, true);
    const Value* def = member(p, "default");
    std::string dat = sub(at, "default");
    if (type == "bool") {
      out.type = ParamType::Bool;
      if (def) out.default_bool = to_bool(*def, dat);
    } else if (type == "int") {
      out.type = ParamType::Int;
      if (def) out.default_int = to_int(*def, dat);
    } else if (type == "float") {
      out.type = ParamType::Float;
      if (def) out.default_float = to_float(*def, dat);
    } else if (type == "trigger") {
      out.type = ParamType::Trigger;
      if (def) fail(dat, "a trigger has no default (it starts clear)");
    } else {
      fail(sub(at, "type"), "unknown parameter type '" + type + "' (bool, int, float or trigger)");
    }
    g.parameters.push_back(std::move(out));
  }
}

// `length` is the length of the owning clip, so read_clips must have read it before any event.
void read_event(const Value& e, const std::string& at, float length, ClipEvent& out) {
  only_keys(e, at, {"time", "call", "int", "float", "string", "bool", "object", "component"});
  const Value* time = member(e, "time");
  if (!time) fail(at, "missing 'time'");
  out.time = to_float(*time, sub(at, "time"));
  out.op = read_string(e, "call", at, true);
  if (out.op.empty()) fail(sub(at, "call"), "empty operation name");
  // Both ends count: a clip of 2 seconds may have events at 0 and at 2, but not at 2.1.
  if (out.time < 0 || out.time > length) fail(sub(at, "time"), "outside the clip (0 to its length)");
  int args = 0;
  if (const Value* v = member(e, "int")) { out.arg = to_int(*v, sub(at, "int")); ++args; }
  if (const Value* v = member(e, "float")) { out.arg = to_float(*v, sub(at, "float")); ++args; }
  if (const Value* v = member(e, "bool")) { out.arg = to_bool(*v, sub(at, "bool")); ++args; }
  if (const Value* v = member(e, "string")) {
    if (v->kind() != Kind::String) fail(sub(at, "string"), "expected a string, found " + kind_of(*v));
    out.arg = v->as_string();
    ++args;
  }
  // "object" and "component" together describe one argument, so they raise the count once. With
  // "component" alone the path stays empty, which means the animator's own object. The typed null
  // pointer marks the argument as an object; the object itself is looked up when the event fires.
  if (member(e, "object") || member(e, "component")) {
    out.object_path = read_string(e, "object", at, false);
    out.component_type = read_string(e, "component", at, false);
    out.arg = static_cast<ObjectBase*>(nullptr);
    ++args;
  }
  // Each argument key overwrites `out.arg`, so without this check the last one read would win
  // silently. Zero is allowed and leaves the default argument.
  if (args > 1) fail(at, "an event takes at most one argument");
}

void read_clips(const Value& root, AnimatorGraph& g) {
  const Value::List& list = read_list(root, "clips", "");
  for (size_t i = 0; i < list.size(); ++i) {
    std::string at = item("", "clips", i);
    const Value& c = expect_object(list[i], at);
    only_keys(c, at, {"name", "length", "loop", "events"});
    AnimationClip clip;
    clip.name = read_string(c, "name", at, true);
    if (clip.name.empty()) fail(at, "empty clip name");
    at += " ('" + clip.name + "')";
    if (g.find_clip(clip.name) >= 0) fail(at, "clip defined twice");
    const Value* length = member(c, "length");
    if (!length) fail(at, "missing 'length'");
    clip.length = to_float(*length, sub(at, "length"));
    // Tested after the conversion to float, so a positive double too small for a float, which
    // becomes 0, is refused as well.
    if (!(clip.length > 0)) fail(sub(at, "length"), "must be above 0");
    clip.loop = read_bool(c, "loop", at, false);
    const Value::List& events = read_list(c, "events", at);
    for (size_t k = 0; k < events.size(); ++k) {
      std::string eat = item(at, "events", k);
      ClipEvent e;
      read_event(expect_object(events[k], eat), eat, clip.length, e);
      clip.events.push_back(std::move(e));
    }
    // The stable sort keeps file order for events at the same time: a at 0.5, b at 0.2 and c at
    // 0.5 become b, a, c. Errors were numbered before the sort and so match the file.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    g.clips.push_back(std::move(clip));
  }
}

// Checks type and field values now but keeps only the type name and the raw values. The probe
// instance is destroyed on return or when fail() throws.
BehaviourSpec read_behaviour(const Value& b, const std::string& at) {
  only_keys(b, at, {"type", "fields"});
  BehaviourSpec out;
  out.type = read_string(b, "type", at, true);
  std::string err;
  const TypeInfo* type = behaviour_type(out.type, err);
  if (!type) fail(sub(at, "type"), err);
  // Start from an empty map, not a null Value, so that as_map() below has a map to append to.
  out.fields = Value(Value::Map{});
  const Value* fields = member(b, "fields");
  if (!fields) return out;
  std::string fat = sub(at, "fields");
  expect_object(*fields, fat);
  // Try the values on a throwaway instance, so a wrong one is reported here
  // and not each time an animator starts.
  std::unique_ptr<ObjectBase> probe = type->factory();
  for (const auto& [key, v] : fields->as_map()) {
    std::string vat = fat + "." + key;
    const FieldInfo* f = type->find_field(key);
    if (!f) fail(vat, "'" + out.type + "' has no field '" + key + "'");
    // Setting the value on the probe is the check itself: the field decides whether it can take it
    // and fills `err` if not.
    if (!f->set(probe.get(), v, err)) fail(vat, err);
    out.fields.as_map().emplace_back(key, v);
  }
  return out;
}

// Appends one state to `layer` once everything about it has been read. `g` must already hold its
// parameters and clips.
void read_state(const Value& s, const std::string& at0, const AnimatorGraph& g, AnimatorLayer& layer) {
  only_keys(s, at0, {"name", "tag", "clip", "length", "loop", "speed", "speed_parameter", "behaviours"});
  AnimatorState out;
  out.name = read_string(s, "name", at0, true);
  if (out.name.empty()) fail(at0, "empty state name");
  std::string at = at0 + " ('" + out.name + "')";
  // Names need to be unique only within a layer; two layers may each have an "idle".
  if (layer.find_state(out.name) >= 0) fail(at, "state defined twice in its layer");
  out.tag = read_string(s, "tag", at, false);
  std::string clip = read_string(s, "clip", at, false);
  if (!clip.empty()) {
    out.clip = g.find_clip(clip);
    if (out.clip < 0) fail(sub(at, "clip"), "unknown clip '" + clip + "'");
    // Both values are copied from the clip below, so giving them here as well would leave two
    // answers to the same question.
    if (member(s, "length") || member(s, "loop"))
      fail(at, "a state with a clip takes its length and loop from the clip");
    out.length = g.clips[out.clip].length;
    out.loop = g.clips[out.clip].loop;
  } else {
    out.length = read_float(s, "length", at, 1.0f);
    if (!(out.length > 0)) fail(sub(at, "length"), "must be above 0");
    out.loop = read_bool(s, "loop", at, false);
  }
  out.speed = read_float(s, "speed", at, 1.0f);
  if (out.speed < 0) fail(sub(at, "speed"), "must not be negative");
  std::string sp = read_string(s, "speed_parameter", at, false);
  // An empty string is treated like a missing key and leaves -1, no multiplier.
  if (!sp.empty()) {
    out.speed_parameter = g.find_parameter(sp);
    if (out.speed_parameter < 0) fail(sub(at, "speed_parameter"), "unknown parameter '" + sp + "'");
    if (g.parameters[out.speed_parameter].type != ParamType::Float)
      fail(sub(at, "speed_parameter"), "'" + sp + "' is not a float parameter");
  }
  const Value::List& behaviours = read_list(s, "behaviours", at);
  for (size_t i = 0; i < behaviours.size(); ++i) {
    std::string bat = item(at, "behaviours", i);
    out.behaviours.push_back(read_behaviour(expect_object(behaviours[i], bat), bat));
  }
  layer.states.push_back(std::move(out));
}

ConditionTest read_test(const std::string& name, const std::string& at) {
  static const std::pair<const char*, ConditionTest> tests[] = {
      {"true", ConditionTest::IsTrue},     {"false", ConditionTest::IsFalse},
      {"greater", ConditionTest::Greater}, {"less", ConditionTest::Less},
      {"equals", ConditionTest::Equals},   {"not_equals", ConditionTest::NotEquals},
  };
  for (const auto& [n, t] : tests)
    if (name == n) return t;
  fail(at, "unknown test '" + name + "' (true, false, greater, less, equals or not_equals)");
}

// The parameter is resolved first because its type decides which tests fit, whether "test" may be
// left out and which kind of value is read.
TransitionCondition read_condition(const Value& c, const std::string& at, const AnimatorGraph& g) {
  only_keys(c, at, {"parameter", "test", "value"});
  TransitionCondition out;
  std::string name = read_string(c, "parameter", at, true);
  out.parameter = g.find_parameter(name);
  if (out.parameter < 0) fail(sub(at, "parameter"), "unknown parameter '" + name + "'");
  const AnimatorParameter& p = g.parameters[out.parameter];
  bool flag = p.type == ParamType::Bool || p.type == ParamType::Trigger;
  const Value* test = member(c, "test");
  if (!test && !flag) fail(at, "a condition on " + std::string(to_string(p.type)) + " '" + name + "' needs a 'test'");
  // Only bools and triggers get here without a "test", and for them it defaults to "true":
  // {"parameter": "jump"} holds when jump is set.
  out.test = test ? read_test(read_string(c, "test", at, true), sub(at, "test")) : ConditionTest::IsTrue;
  if (!test_fits(p.type, out.test))
    fail(sub(at, "test"),
         "'" + std::string(to_string(out.test)) + "' does not apply to " + to_string(p.type) + " '" + name + "'");
  const Value* value = member(c, "value");
  if (flag) {
    if (value) fail(sub(at, "value"), "a test on a bool or trigger takes no value");
  } else {
    if (!value) fail(at, "missing 'value'");
    // The threshold goes into the field matching the parameter's type and the other stays 0, so
    // code that evaluates the condition has to choose by type.
    if (p.type == ParamType::Int)
      out.int_threshold = to_int(*value, sub(at, "value"));
    else
      out.threshold = to_float(*value, sub(at, "value"));
  }
  return out;
}

// Needs all states of `layer` to be read, since a transition may lead to a state listed later. The
// result goes to `any` or `rest`, which read_layers joins afterwards.
void read_transition(const Value& t, const std::string& at, const AnimatorGraph& g, AnimatorLayer& layer,
                     std::vector<AnimatorTransition>& any, std::vector<AnimatorTransition>& rest) {
  only_keys(t, at, {"from", "any_state", "to", "conditions", "exit_time", "duration", "can_reenter"});
  AnimatorTransition out;
  bool from_any = read_bool(t, "any_state", at, false);
  const Value* from = member(t, "from");
  // True when both are given (true == true) and when neither is (false == false), so exactly one
  // source must be stated. For an any-state transition `from` keeps its default of -1.
  if (from_any == (from != nullptr)) fail(at, "give either 'from' or \"any_state\": true");
  if (from) {
    std::string name = read_string(t, "from", at, true);
    out.from = layer.find_state(name);
    if (out.from < 0) fail(sub(at, "from"), "unknown state '" + name + "'");
  }
  std::string to = read_string(t, "to", at, true);
  out.to = layer.find_state(to);
  if (out.to < 0) fail(sub(at, "to"), "unknown state '" + to + "'");
  const Value::List& conds = read_list(t, "conditions", at);
  for (size_t i = 0; i < conds.size(); ++i) {
    std::string cat = item(at, "conditions", i);
    out.conditions.push_back(read_condition(expect_object(conds[i], cat), cat, g));
  }
  // An explicit null means the same as leaving the key out. `has_exit_time` is kept apart from the
  // value because an exit time of 0 is valid.
  if (const Value* e = member(t, "exit_time"); e && !e->is_null()) {
    out.has_exit_time = true;
    out.exit_time = to_float(*e, sub(at, "exit_time"));
    if (out.exit_time < 0) fail(sub(at, "exit_time"), "must not be negative");
  }
  if (out.conditions.empty() && !out.has_exit_time)
    fail(at, "a transition needs a condition or an exit time (it would be taken at once, every time)");
  out.duration = read_float(t, "duration", at, 0.0f);
  if (out.duration < 0) fail(sub(at, "duration"), "must not be negative");
  out.can_reenter = read_bool(t, "can_reenter", at, false);
  if (out.can_reenter && !from_any) fail(sub(at, "can_reenter"), "applies to any-state transitions only");
  (from_any ? any : rest).push_back(std::move(out));
}

// Within a layer the order is states, then the default, then transitions, because the last two
// refer to states by name.
void read_layers(const Value& root, AnimatorGraph& g) {
  const Value::List& list = read_list(root, "layers", "");
  for (size_t i = 0; i < list.size(); ++i) {
    std::string at = item("", "layers", i);
    const Value& l = expect_object(list[i], at);
    only_keys(l, at, {"name", "default", "ik", "states", "transitions"});
    AnimatorLayer layer;
    // Unnamed layers get "Base" for index 0, then "Layer 1", "Layer 2" and so on. These names take
    // part in the duplicate check, so an unnamed first layer clashes with a later one called
    // "Base".
    layer.name = read_string(l, "name", at, false, i == 0 ? "Base" : "Layer " + std::to_string(i));
    at += " ('" + layer.name + "')";
    if (g.find_layer(layer.name) >= 0) fail(at, "layer defined twice");
    layer.ik_pass = read_bool(l, "ik", at, false);
    const Value::List& states = read_list(l, "states", at);
    if (states.empty()) fail(at, "a layer needs at least one state");
    for (size_t k = 0; k < states.size(); ++k) {
      std::string sat = item(at, "states", k);
      read_state(expect_object(states[k], sat), sat, g, layer);
    }
    std::string def = read_string(l, "default", at, false);
    // Without a default the index keeps its initial 0, the first state, which exists because an
    // empty list was refused above.
    if (!def.empty()) {
      layer.default_state = layer.find_state(def);
      if (layer.default_state < 0) fail(sub(at, "default"), "unknown state '" + def + "'");
    }
    std::vector<AnimatorTransition> any, rest;
    const Value::List& transitions = read_list(l, "transitions", at);
    for (size_t k = 0; k < transitions.size(); ++k) {
      std::string tat = item(at, "transitions", k);
      read_transition(expect_object(transitions[k], tat), tat, g, layer, any, rest);
    }
    // Puts any-state transitions ahead of the others while keeping file order inside each group,
    // since list order is priority. With A and C from states and B and D from any state, the file
    // order A, B, C, D becomes B, D, A, C.
    layer.transitions = std::move(any);
    for (auto& t : rest) layer.transitions.push_back(std::move(t));
    g.layers.push_back(std::move(layer));
  }
}

}  // namespace

// `error` may be null and is written only on failure, so callers should judge success by the
// returned pointer. On failure the partly filled graph is dropped and never reaches the caller.
std::shared_ptr<AnimatorGraph> read_animator_graph(const Value& root, std::string_view source, std::string* error) {
  std::string src = source.empty() ? std::string("animator graph") : std::string(source);
  auto g = std::make_shared<AnimatorGraph>();
  try {
    expect_object(root, "");
    only_keys(root, "", {"parameters", "clips", "layers"});
    read_parameters(root, *g);
    read_clips(root, *g);
    read_layers(root, *g);
  } catch (const GraphError& e) {
    if (error) *error = src + ": " + e.text;
    return nullptr;
  }
  // A last check on the graph as a whole, after the readers have tested each entry with its
  // position in the document.
  if (std::string err = g->validate(); !err.empty()) {
    if (error) *error = src + ": " + err;
    return nullptr;
  }
  return g;
}

std::shared_ptr<AnimatorGraph> parse_animator_graph(std::string_view text, std::string_view source,
                                                    std::string* error) {
  // The parser is given the source name directly, so its error text is passed on without a prefix.
  Result<Value> root = parse_json(text, source.empty() ? std::string_view("animator graph") : source);
  if (!root) {
    if (error) *error = root.error();
    return nullptr;
  }
  return read_animator_graph(root.value(), source, error);
}

// Only this entry point sets `path` and `name`; a graph made by the other two keeps whatever the
// asset starts with. A FileError becomes a message and a null result.
std::shared_ptr<AnimatorGraph> load_animator_graph(const std::string& path, std::string* error) {
  std::string text;
  try {
    text = read_whole_text(path);
  } catch (const FileError& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  auto g = parse_animator_graph(text, path, error);
  if (g) {
    g->path = path;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken
    // as the file name.
    std::string stem = path.substr(path.find_last_of('/') + 1);
    // Cuts only the last extension: "anim/walk.graph.json" gives "walk.graph". A dot in first
    // place is kept, so ".json" does not end up as an empty name.
    if (auto dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
    g->name = stem;
  }
  return g;
}

}  // namespace host
