/*
 * Plays a graph by index: params_ and layers_ run parallel to the graph's vectors and are sized
 * once, in the constructor. Setters and play() only record values; advance() acts on them, layer
 * by layer: a pending play, then time and clip events, then a fade or one transition, then
 * updates, and after all layers the IK pass. Callbacks run in the middle of this and may change
 * parameters, ask for a play, reset or destroy the runtime. So a reset waits for the end, and a
 * destroyed runtime is reported upward as false, after which no member may be touched.
 */
#include "host/anim/animator_runtime.h"

#include <algorithm>
#include <cmath>

#include "host/core/strings.h"

namespace host {

namespace {
// A clip so short, or an advance so long, that one event would fire more
// often than this in a single advance is capped there.
constexpr int64_t kMaxRepeatsPerAdvance = 1000;

bool is_flag(ParamType t) { return t == ParamType::Bool || t == ParamType::Trigger; }
}  // namespace

// On a missing graph or one that fails validate(), valid_ stays false and layers_ empty, so
// layer_count() is 0 and the range checks elsewhere turn layer queries away. No callback runs
// here; the first advance enters the starting states.
AnimatorRuntime::AnimatorRuntime(std::shared_ptr<const AnimatorGraph> graph, Log* log, std::string context)
    : graph_(std::move(graph)), log_(log), context_(std::move(context)) {
  if (!graph_) {
    warn("animator has no graph");
    return;
  }
  if (std::string err = graph_->validate(); !err.empty()) {
    warn("animator graph '" + graph_->name + "' cannot be played: " + err);
    return;
  }
  valid_ = true;
  // Conditions and speed parameters in the graph refer to parameters by position, so params_ must
  // keep the graph's order.
  for (size_t i = 0; i < graph_->parameters.size(); ++i) {
    param_index_.emplace(graph_->parameters[i].name, static_cast<int>(i));
    params_.push_back(Slot{graph_->parameters[i].type});
  }
  layers_.resize(graph_->layers.size());
  for (size_t l = 0; l < graph_->layers.size(); ++l) {
    const AnimatorLayer& layer = graph_->layers[l];
    layers_[l].behaviours.resize(layer.states.size());
    for (size_t s = 0; s < layer.states.size(); ++s) {
      for (const BehaviourSpec& spec : layer.states[s].behaviours) {
        const TypeInfo* type = TypeRegistry::instance().find(spec.type);
        std::unique_ptr<ObjectBase> obj = type && type->factory ? type->factory() : nullptr;
        auto* b = dynamic_cast<StateBehaviour*>(obj.get());
        if (!b) {
          warn("state behaviour '" + spec.type + "' cannot be created");
          continue;
        }
        // Ownership passes over only after the cast succeeded; until then obj deletes an object of
        // the wrong class on continue.
        obj.release();
        std::unique_ptr<StateBehaviour> owned(b);
        if (spec.fields.kind() == Value::Kind::Map) {
          for (const auto& [name, value] : spec.fields.as_map()) {
            const FieldInfo* f = type->find_field(name);
            std::string err;
            if (!f)
              warn("state behaviour '" + spec.type + "' has no field '" + name + "'");
            else if (!f->set(owned.get(), value, err))
              warn("state behaviour '" + spec.type + "', field '" + name + "': " + err);
          }
        }
        layers_[l].behaviours[s].push_back(std::move(owned));
      }
    }
  }
  apply_reset();
}

// An advance still on the stack holds its own copy of the pointer, so it can read the flag after
// the members are gone.
AnimatorRuntime::~AnimatorRuntime() { *alive_ = false; }

void AnimatorRuntime::warn(const std::string& text) const {
  if (log_) log_->warning(text, context_);
}

// ---- Parameters ----

int AnimatorRuntime::slot_index(std::string_view name, ParamType want, bool bool_access) const {
  auto it = param_index_.find(name);
  if (it == param_index_.end()) {
    warn("animator has no parameter '" + std::string(name) + "'");
    return -1;
  }
  ParamType have = params_[it->second].type;
  bool ok = have == want || (bool_access && is_flag(have));
  if (!ok) {
    warn("animator parameter '" + std::string(name) + "' is " + to_string(have) + ", not " + to_string(want));
    return -1;
  }
  return it->second;
}

// Asks the map directly instead of slot_index(), so probing for a name logs nothing.
bool AnimatorRuntime::has_parameter(std::string_view name) const { return param_index_.count(name) > 0; }

void AnimatorRuntime::set_bool(std::string_view name, bool value) {
  if (int i = slot_index(name, ParamType::Bool, true); i >= 0) params_[i].b = value;
}
bool AnimatorRuntime::get_bool(std::string_view name) const {
  int i = slot_index(name, ParamType::Bool, true);
  return i >= 0 && params_[i].b;
}
void AnimatorRuntime::set_int(std::string_view name, int value) {
  if (int i = slot_index(name, ParamType::Int, false); i >= 0) params_[i].i = value;
}
int AnimatorRuntime::get_int(std::string_view name) const {
  int i = slot_index(name, ParamType::Int, false);
  return i >= 0 ? params_[i].i : 0;
}
void AnimatorRuntime::set_float(std::string_view name, float value) {
  if (int i = slot_index(name, ParamType::Float, false); i >= 0) params_[i].f = value;
}
float AnimatorRuntime::get_float(std::string_view name) const {
  int i = slot_index(name, ParamType::Float, false);
  return i >= 0 ? params_[i].f : 0.0f;
}
void AnimatorRuntime::set_trigger(std::string_view name) {
  if (int i = slot_index(name, ParamType::Trigger, false); i >= 0) params_[i].b = true;
}
void AnimatorRuntime::reset_trigger(std::string_view name) {
  if (int i = slot_index(name, ParamType::Trigger, false); i >= 0) params_[i].b = false;
}

// ---- States ----

int AnimatorRuntime::layer_index(std::string_view name) const { return valid_ ? graph_->find_layer(name) : -1; }

// Only stores the request; a second play on the same layer before the next advance replaces the
// first.
void AnimatorRuntime::play(std::string_view state, int layer, float normalized_time) {
  if (!valid_) {
    warn("animator cannot play '" + std::string(state) + "': it has no playable graph");
    return;
  }
  if (layer >= layer_count()) {
    warn("animator has no layer " + std::to_string(layer));
    return;
  }
  int first = layer < 0 ? 0 : layer, last = layer < 0 ? layer_count() - 1 : layer;
  for (int l = first; l <= last; ++l) {
    int s = graph_->layers[l].find_state(state);
    if (s < 0) continue;
    layers_[l].pending_play = s;
    // Clamped below but not above: 2.5 is kept and means halfway through the third pass of a loop,
    // while -1 and NaN both become 0.
    layers_[l].pending_time = std::isfinite(normalized_time) ? std::max(0.0f, normalized_time) : 0.0f;
    return;
  }
  warn("animator has no state '" + std::string(state) + "'");
}

// Takes a Playing rather than reading the layer's slot, so it can also describe a state already
// moved out of its slot. Normalised time is not wrapped: 5 seconds into a 2 second clip gives 2.5.
AnimatorStateInfo AnimatorRuntime::info(int layer, const Playing& p) const {
  AnimatorStateInfo out;
  if (!valid_ || p.state < 0) return out;
  const AnimatorState& s = graph_->layers[layer].states[p.state];
  out.name = s.name;
  out.short_name_hash = string_hash(s.name);
  out.tag = s.tag;
  out.length = s.length;
  out.normalized_time = static_cast<float>(p.time / s.length);
  out.speed = s.speed;
  out.speed_multiplier = s.speed_parameter >= 0 ? params_[s.speed_parameter].f : 1.0f;
  out.loop = s.loop;
  out.layer = layer;
  return out;
}

AnimatorStateInfo AnimatorRuntime::current_state(int layer) const {
  if (layer < 0 || layer >= layer_count()) return {};
  const LayerRun& run = layers_[layer];
  // Before the first advance, and after a reset, the default state stands.
  if (!run.started) {
    Playing p;
    p.state = graph_->layers[layer].default_state;
    return info(layer, p);
  }
  return info(layer, run.current);
}

AnimatorStateInfo AnimatorRuntime::next_state(int layer) const {
  if (layer < 0 || layer >= layer_count() || !layers_[layer].fading) return {};
  return info(layer, layers_[layer].next);
}

bool AnimatorRuntime::in_transition(int layer) const {
  return layer >= 0 && layer < layer_count() && layers_[layer].fading;
}

const std::vector<std::unique_ptr<StateBehaviour>>& AnimatorRuntime::behaviours(int layer, int state) const {
  static const std::vector<std::unique_ptr<StateBehaviour>> none;
  if (layer < 0 || layer >= layer_count()) return none;
  const auto& per_state = layers_[layer].behaviours;
  if (state < 0 || static_cast<size_t>(state) >= per_state.size()) return none;
  return per_state[state];
}

void AnimatorRuntime::reset() {
  if (advancing_)
    reset_pending_ = true;
  else
    apply_reset();
}

// Also the constructor's last step, which gives the slots their defaults. Behaviour instances keep
// their fields; a pending play is dropped.
void AnimatorRuntime::apply_reset() {
  reset_pending_ = false;
  if (!valid_) return;
  for (size_t i = 0; i < params_.size(); ++i) {
    const AnimatorParameter& p = graph_->parameters[i];
    params_[i].b = p.type == ParamType::Bool && p.default_bool;
    params_[i].i = p.default_int;
    params_[i].f = p.default_float;
  }
  for (LayerRun& run : layers_) {
    run.current = Playing{};
    run.next = Playing{};
    run.started = run.fading = false;
    run.fade_elapsed = run.fade_duration = 0;
    run.pending_play = -1;
  }
}

// ---- Advancing ----

float AnimatorRuntime::rate(int layer, int state) const {
  const AnimatorState& s = graph_->layers[layer].states[state];
  float r = s.speed * speed;
  if (s.speed_parameter >= 0) r *= params_[s.speed_parameter].f;
  // Playback never runs backward: a negative or broken rate holds the state.
  return (r > 0 && std::isfinite(r)) ? r : 0.0f;
}

bool AnimatorRuntime::callback(Callback kind, int layer, const Playing& p) {
  auto& list = layers_[layer].behaviours[p.state];
  if (list.empty()) return true;
  std::shared_ptr<bool> alive = alive_;
  // Built once, before the loop, so each behaviour gets the same values even if an earlier one
  // changes a parameter.
  AnimatorStateInfo st = info(layer, p);
  for (size_t i = 0; i < list.size(); ++i) {
    StateBehaviour& b = *list[i];
    switch (kind) {
      case Callback::Enter: b.on_state_enter(*this, st, layer); break;
      case Callback::Update: b.on_state_update(*this, st, layer); break;
      case Callback::Exit: b.on_state_exit(*this, st, layer); break;
      case Callback::IK: b.on_state_ik(*this, st, layer); break;
    }
    // Must come before the loop looks at list again, since list lives inside the runtime that may
    // just have been destroyed.
    if (!*alive) return false;
  }
  return true;
}

// Collects and sorts the events due between t0 and t1 before calling out. p is the copy taken
// before the move, so its fresh flag still tells whether an event exactly at t0 is owed.
bool AnimatorRuntime::fire_events(int layer, const Playing& p, double t0, double t1) {
  const AnimatorState& s = graph_->layers[layer].states[p.state];
  if (s.clip < 0 || !on_clip_event) return true;
  const AnimationClip& clip = graph_->clips[s.clip];
  if (clip.events.empty()) return true;
  struct Due {
    double at;
    int64_t loop;  // at equal times, the end of a loop goes before the next one's start
    size_t index;
  };
  std::vector<Due> due;
  double len = s.length;
  for (size_t i = 0; i < clip.events.size(); ++i) {
    double te = clip.events[i].time;
    if (s.loop) {
      // Occurrences te + k * len, k >= 0, inside (t0, t1] ([t0, t1] when fresh).
      double lo = (t0 - te) / len, hi = (t1 - te) / len;
      // With length 2 and an event at 0.5, moving from 1.9 to 4.6 gives lo = 0.7 and hi = 2.05, so
      // k runs from 1 to 2 and the event fires at 2.5 and 4.5. For a move from exactly 2.5, lo is
      // 1: a fresh start takes k = 1, otherwise floor + 1 skips it as already fired.
      int64_t kmin = p.fresh ? static_cast<int64_t>(std::ceil(lo)) : static_cast<int64_t>(std::floor(lo)) + 1;
      int64_t kmax = static_cast<int64_t>(std::floor(hi));
      kmin = std::max<int64_t>(kmin, 0);
      // Keeps the earliest repeats; those beyond the cap are dropped, not carried into the next
      // advance.
      kmax = std::min(kmax, kmin + kMaxRepeatsPerAdvance - 1);
      for (int64_t k = kmin; k <= kmax; ++k) due.push_back({te + static_cast<double>(k) * len, k, i});
    } else if ((p.fresh ? te >= t0 : te > t0) && te <= t1 && te <= len) {
      due.push_back({te, 0, i});
    }
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.loop < b.loop; });
  std::shared_ptr<bool> alive = alive_;
  for (const Due& d : due) {
    on_clip_event(clip.events[d.index]);
    if (!*alive) return false;
  }
  return true;
}

bool AnimatorRuntime::move(int layer, Playing& p, float dt, double& n0, double& n1) {
  const AnimatorState& s = graph_->layers[layer].states[p.state];
  double t0 = p.time;
  double t1 = t0 + static_cast<double>(dt) * rate(layer, p.state);
  n0 = t0 / s.length;
  n1 = t1 / s.length;
  // The new time is stored before events fire, so a handler asking for the current state sees it;
  // the copy keeps the old fresh flag for fire_events().
  Playing before = p;
  p.time = t1;
  if (t1 > t0) p.fresh = false;
  if (!fire_events(layer, before, t0, t1)) return false;  // `p` is gone with the runtime
  // With nothing moved, an event at the start has now had its one firing.
  p.fresh = false;
  return true;
}

// The parameter's type decides how the test is read: a trigger ignores it, and a Bool takes
// everything but IsFalse as a test for true.
bool AnimatorRuntime::condition_holds(const TransitionCondition& c) const {
  const Slot& v = params_[c.parameter];
  switch (v.type) {
    case ParamType::Bool:
      return c.test == ConditionTest::IsFalse ? !v.b : v.b;
    case ParamType::Trigger:
      return v.b;
    case ParamType::Int:
      switch (c.test) {
        case ConditionTest::Greater: return v.i > c.int_threshold;
        case ConditionTest::Less: return v.i < c.int_threshold;
        case ConditionTest::Equals: return v.i == c.int_threshold;
        case ConditionTest::NotEquals: return v.i != c.int_threshold;
        default: return false;
      }
    case ParamType::Float:
      if (c.test == ConditionTest::Greater) return v.f > c.threshold;
      if (c.test == ConditionTest::Less) return v.f < c.threshold;
      return false;
  }
  return false;
}

bool AnimatorRuntime::exit_time_holds(const AnimatorTransition& t, bool loop, double n0, double n1) const {
  if (!t.has_exit_time) return true;
  double e = t.exit_time;
  // An exit time of 1 or more counts total passes even for a loop: 2.5 holds from the middle of
  // the third pass on.
  if (!loop || e >= 1) return n1 >= e;
  // Within every loop: past e in this loop, or crossed some k + e just now.
  double frac = n1 - std::floor(n1);
  // The second test catches an advance that jumps over the point: with e = 0.9, n0 = 0.7 and n1 =
  // 1.2, frac is only 0.2, but floor(0.3) = 0 exceeds floor(-0.2) = -1.
  return frac >= e || std::floor(n1 - e) > std::floor(n0 - e);
}

// The first match in graph order wins, so the order of the list is its priority. Nothing is
// changed here; advance_layer() clears the triggers once the transition is taken.
int AnimatorRuntime::pick_transition(int layer, double n0, double n1) const {
  const AnimatorLayer& def = graph_->layers[layer];
  int current = layers_[layer].current.state;
  bool loop = def.states[current].loop;
  for (size_t i = 0; i < def.transitions.size(); ++i) {
    const AnimatorTransition& t = def.transitions[i];
    if (t.from == -1) {
      if (t.to == current && !t.can_reenter) continue;
    } else if (t.from != current) {
      continue;
    }
    if (!exit_time_holds(t, loop, n0, n1)) continue;
    bool all = true;
    for (const TransitionCondition& c : t.conditions) all = all && condition_holds(c);
    if (all) return static_cast<int>(i);
  }
  return -1;
}

bool AnimatorRuntime::advance_layer(int l, float dt) {
  LayerRun& run = layers_[l];
  const AnimatorLayer& def = graph_->layers[l];
  // Which of the layer's two slots began or ended in this advance, so they
  // get no update callback.
  bool current_new = false, next_new = false;

  if (!run.started && run.pending_play < 0) {
    run.started = true;
    run.current = Playing{def.default_state, 0.0, true};
    current_new = true;
    if (!callback(Callback::Enter, l, run.current)) return false;
  }
  // The default state's Enter callback may have called play() just above; that request is taken in
  // this same advance, and the default state is left again at once.
  if (run.pending_play >= 0) {
    // A play asked for before the first advance starts there, in place of
    // the default state.
    Playing target{run.pending_play, run.pending_time * static_cast<double>(def.states[run.pending_play].length), true};
    // Cleared before the callbacks below, so that a play() made from Exit or Enter stays pending
    // for the next advance instead of being wiped.
    run.pending_play = -1;
    if (run.started) {
      if (run.fading) {
        // Both states of a fade were entered, so both get their exit, the incoming one first.
        run.fading = false;
        if (!callback(Callback::Exit, l, run.next)) return false;
      }
      if (!callback(Callback::Exit, l, run.current)) return false;
    }
    run.started = true;
    run.current = target;
    current_new = true;
    if (!callback(Callback::Enter, l, run.current)) return false;
  }

  double n0 = 0, n1 = 0, m0 = 0, m1 = 0;
  if (!move(l, run.current, dt, n0, n1)) return false;
  // Both sides of a fade keep moving and firing events. Transitions are looked for only when no
  // fade runs, so only play() or reset() cuts one short.
  if (run.fading && !move(l, run.next, dt, m0, m1)) return false;

  if (run.fading) {
    // Follows the overall speed, not the states' rates: at speed 2 and dt 0.1, a fade of 0.5
    // seconds ends on the third advance after the one that began it.
    run.fade_elapsed += dt * (speed > 0 && std::isfinite(speed) ? speed : 0.0f);
    if (run.fade_elapsed >= run.fade_duration) {
      // The slots change before Exit runs, so that callback already finds the new state current,
      // with the time it gathered during the fade.
      Playing leaving = run.current;
      run.current = run.next;
      run.fading = false;
      current_new = next_new;
      if (!callback(Callback::Exit, l, leaving)) return false;
    }
  } else if (int t = pick_transition(l, n0, n1); t >= 0) {
    const AnimatorTransition& tr = def.transitions[t];
    // Parameters are shared, so a layer with a higher index no longer sees the trigger in this
    // advance. Triggers of transitions not taken stay set.
    for (const TransitionCondition& c : tr.conditions)
      if (params_[c.parameter].type == ParamType::Trigger) params_[c.parameter].b = false;
    // Starts at 0 and first moves in the next advance; time past the exit point is not handed on.
    Playing target{tr.to, 0.0, true};
    if (tr.duration > 0) {
      run.next = target;
      run.fading = true;
      run.fade_elapsed = 0;
      run.fade_duration = tr.duration;
      next_new = true;
      if (!callback(Callback::Enter, l, run.next)) return false;
    } else {
      Playing leaving = run.current;
      run.current = target;
      current_new = true;
      if (!callback(Callback::Exit, l, leaving)) return false;
      if (!callback(Callback::Enter, l, run.current)) return false;
    }
  }

  if (!current_new && !callback(Callback::Update, l, run.current)) return false;
  if (run.fading && !next_new && !callback(Callback::Update, l, run.next)) return false;
  return true;
}

void AnimatorRuntime::advance(float dt) {
  if (!valid_ || advancing_) return;
  // Written as !(dt >= 0) so that NaN, which fails the comparison, also becomes 0.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  std::shared_ptr<bool> alive = alive_;
  // Callbacks may drop the last other owner of the graph; events and states
  // they are handed must outlive them.
  std::shared_ptr<const AnimatorGraph> keep = graph_;
  advancing_ = true;
  for (int l = 0; l < layer_count(); ++l)
    if (!advance_layer(l, dt)) return;  // destroyed by a callback: touch nothing
  // A separate pass, so IK runs after every layer has moved and switched; unlike updates, it also
  // reaches states entered just now.
  for (int l = 0; l < layer_count(); ++l) {
    if (!graph_->layers[l].ik_pass) continue;
    LayerRun& run = layers_[l];
    if (!callback(Callback::IK, l, run.current)) return;
    if (run.fading && !callback(Callback::IK, l, run.next)) return;
    if (on_ik) {
      on_ik(l);
      if (!*alive) return;
    }
  }
  advancing_ = false;
  if (reset_pending_) apply_reset();
}

}  // namespace host
