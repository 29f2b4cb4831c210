/*
 * Reads a timed script of head poses and trigger actions from JSON and replays it into the world's
 * input. Parsing spreads the events over separate lists of rotation keys, position keys and
 * actions, and sorts each by time; playback relies on that order. Poses are computed afresh from
 * the time asked for, while actions are consumed through a cursor that goes back only on a rewind.
 * The player turns the world's real time into script time and applies the script as a frame
 * begins.
 */
#include "host/vr/input_script.h"

#include <algorithm>
#include <cmath>

#include "host/io/files.h"
#include "host/reflect/json.h"
#include "host/vr/head.h"

namespace host {

// ---------------------------------------------------------------- parsing

struct InputScriptParser {
  std::string error;

  // Returns false so that a caller can record the message and give up in one statement. The index
  // counts from 0 in file order, as events are checked before sorting.
  bool fail(size_t index, const std::string& what) {
    error = "event " + std::to_string(index) + ": " + what;
    return false;
  }

  static bool number(const Value& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.as_double();
    // The bound lies below the largest float, about 3.4e38, so the narrowing cannot overflow.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
    out = static_cast<float>(d);
    return true;
  }

  // Needs a non-null value and a list of exactly n numbers. On failure the output may be partly
  // filled.
  bool floats(const Value* v, float* out, size_t n) {
    if (v->kind() != Value::Kind::List || v->as_list().size() != n) return false;
    for (size_t i = 0; i < n; ++i)
      if (!number(v->as_list()[i], out[i])) return false;
    return true;
  }

  // One event may do several things at once, such as set a pose and click. Entries added before a
  // later part fails stay in the script, which the caller then discards.
  bool event(InputScript& s, const Value& e, size_t i) {
    if (e.kind() != Value::Kind::Map) return fail(i, "expected an object");
    std::string unknown;
    // A misspelt key is an error, since ignoring it would silently drop what it was meant to do.
    if (!check_keys(e, {"time", "yaw", "pitch", "roll", "rotation", "position", "step", "trigger", "click", "recenter"},
                    unknown))
      return fail(i, unknown);

    float t = 0;
    const Value* time = e.find("time");
    if (!time) return fail(i, "missing 'time'");
    if (!number(*time, t) || t < 0) return fail(i, "'time' must be a number of seconds, 0 or more");
    bool step = false;
    if (const Value* v = e.find("step")) {
      if (v->kind() != Value::Kind::Bool) return fail(i, "'step' must be true or false");
      step = v->as_bool();
    }
    bool any = false;

    const char* names[3] = {"pitch", "yaw", "roll"};
    bool euler = e.find("yaw") || e.find("pitch") || e.find("roll");
    if (euler && e.find("rotation")) return fail(i, "give either yaw/pitch/roll or 'rotation', not both");
    if (euler) {
      // Angles left out count as 0 and are not carried over from the previous key: an event with
      // only a yaw of 30 also levels pitch and roll.
      float a[3] = {0, 0, 0};  // pitch, yaw, roll
      for (int k = 0; k < 3; ++k)
        if (const Value* v = e.find(names[k]); v && !number(*v, a[k]))
          return fail(i, std::string("'") + names[k] + "' must be a number of degrees");
      s.rotations_.push_back({t, Quat::euler(a[0], a[1], a[2]), step});
      any = true;
    }
    if (const Value* v = e.find("rotation")) {
      float q[4];
      if (!floats(v, q, 4)) return fail(i, "'rotation' must be [x, y, z, w]");
      Quat r{q[0], q[1], q[2], q[3]};
      // The sum is the squared length, so the limit stands for a length of 1e-6. Longer input need
      // not be a unit quaternion: [0, 0, 0, 2] is stored as [0, 0, 0, 1].
      if (q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] < 1e-12f) return fail(i, "'rotation' has no length");
      s.rotations_.push_back({t, r.normalized(), step});
      any = true;
    }
    if (const Value* v = e.find("position")) {
      float p[3];
      if (!floats(v, p, 3)) return fail(i, "'position' must be [x, y, z]");
      s.positions_.push_back({t, Vec3{p[0], p[1], p[2]}, step});
      any = true;
    }
    if (const Value* v = e.find("trigger")) {
      bool down;
      if (v->kind() == Value::Kind::Bool)
        down = v->as_bool();
      else if (*v == Value("down"))
        down = true;
      else if (*v == Value("up"))
        down = false;
      else
        return fail(i, "'trigger' must be \"down\", \"up\", true or false");
      s.actions_.push_back({t, down ? InputScript::ActionKind::TriggerDown : InputScript::ActionKind::TriggerUp});
      any = true;
    }
    if (const Value* v = e.find("click")) {
      float d = 0;
      if (!number(*v, d) || d < 0) return fail(i, "'click' must be the seconds the trigger is held, 0 or more");
      // A click of 0.1 at time 4 becomes a press at 4 and a release at 4.1. With 0 both get the
      // same time, and the stable sort keeps the press first.
      s.actions_.push_back({t, InputScript::ActionKind::TriggerDown});
      s.actions_.push_back({t + d, InputScript::ActionKind::TriggerUp});
      any = true;
    }
    if (const Value* v = e.find("recenter")) {
      if (v->kind() != Value::Kind::Bool) return fail(i, "'recenter' must be true or false");
      if (v->as_bool()) s.actions_.push_back({t, InputScript::ActionKind::Recenter});
      // A false value adds no action but still counts as content, so the event is accepted.
      any = true;
    }
    if (!any) return fail(i, "nothing to do: give a pose, 'trigger', 'click' or 'recenter'");
    return true;
  }

  bool script(InputScript& s, const Value& root) {
    if (root.kind() != Value::Kind::Map) {
      error = "expected an object with \"events\"";
      return false;
    }
    if (!check_keys(root, {"events", "name"}, error)) return false;
    const Value* ev = root.find("events");
    if (!ev || ev->kind() != Value::Kind::List) {
      error = "\"events\" must be a list";
      return false;
    }
    for (size_t i = 0; i < ev->as_list().size(); ++i)
      if (!event(s, ev->as_list()[i], i)) return false;
    // Stable sorting keeps entries with equal times in file order, so of two keys at one time the
    // later in the file takes over from there.
    auto by_time = [](const auto& a, const auto& b) { return a.time < b.time; };
    std::stable_sort(s.rotations_.begin(), s.rotations_.end(), by_time);
    std::stable_sort(s.positions_.begin(), s.positions_.end(), by_time);
    std::stable_sort(s.actions_.begin(), s.actions_.end(), by_time);
    return true;
  }
};

InputScriptResult parse_input_script(std::string_view text, std::string_view source) {
  InputScriptResult r;
  Result<Value> root = parse_json(text, source);
  if (!root) {
    r.error = root.error();
    return r;
  }
  // Filled locally and moved out only on success, so no half-read script reaches the caller.
  InputScript s;
  InputScriptParser p;
  if (!p.script(s, root.value())) {
    r.error = std::string(source) + ": " + p.error;
    return r;
  }
  r.script = std::move(s);
  return r;
}

InputScriptResult load_input_script(const std::string& path) {
  std::string text;
  // An unreadable file becomes an error result, just like a parse failure; exceptions of other
  // types pass through.
  try {
    text = read_whole_text(path);
  } catch (const FileError& e) {
    InputScriptResult r;
    r.error = e.what();
    return r;
  }
  return parse_input_script(text, path);
}

// ---------------------------------------------------------------- playing

namespace {
// Index of the last key at or before t (keys sorted, t within range).
template <class K>
size_t key_before(const std::vector<K>& keys, float t) {
  // Finds the first key later than t and steps back one. With keys at 0, 1.5 and 2, a t of 1.6
  // finds index 2 and returns 1. A t before the first key would wrap below zero, so callers deal
  // with both ends first.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
  return static_cast<size_t>(it - keys.begin()) - 1;
}
}  // namespace

// Gives nothing without keys or for a NaN time, and the end keys hold outside the range. The early
// returns also guarantee that key i + 1 exists.
std::optional<Quat> InputScript::rotation_at(float t) const {
  if (rotations_.empty() || std::isnan(t)) return std::nullopt;
  if (t <= rotations_.front().time) return rotations_.front().rotation;
  if (t >= rotations_.back().time) return rotations_.back().rotation;
  size_t i = key_before(rotations_, t);
  const RotationKey& a = rotations_[i];
  const RotationKey& b = rotations_[i + 1];
  // The step flag belongs to the key being approached: the earlier pose holds until b's time
  // arrives. The time test keeps a zero span out of the division.
  if (b.step || b.time <= a.time) return a.rotation;
  // Between keys at 0 and 1.5, a t of 0.75 gives the fraction 0.5, so a turn from yaw 0 to 30
  // stands at 15.
  return slerp(a.rotation, b.rotation, (t - a.time) / (b.time - a.time));
}

// Same scheme as rotation_at, with a straight blend: an axis going from 0 at time 1 to 0.4 at time
// 3 is at 0.2 when t is 2.
std::optional<Vec3> InputScript::position_at(float t) const {
  if (positions_.empty() || std::isnan(t)) return std::nullopt;
  if (t <= positions_.front().time) return positions_.front().position;
  if (t >= positions_.back().time) return positions_.back().position;
  size_t i = key_before(positions_, t);
  const PositionKey& a = positions_[i];
  const PositionKey& b = positions_[i + 1];
  if (b.step || b.time <= a.time) return a.position;
  return lerp(a.position, b.position, (t - a.time) / (b.time - a.time));
}

// Relies on the sorted lists, whose last entries carry the latest times. A click counts up to its
// release, and an empty script gives 0.
float InputScript::duration() const {
  float d = 0;
  if (!rotations_.empty()) d = std::max(d, rotations_.back().time);
  if (!positions_.empty()) d = std::max(d, positions_.back().time);
  if (!actions_.empty()) d = std::max(d, actions_.back().time);
  return d;
}

void InputScript::rewind() {
  next_action_ = 0;
  // Below the earliest time an event can have, so the next apply at 0 or later does not rewind
  // again.
  last_time_ = -1;
  held_ = false;
}

void InputScript::apply(World& world, float t) {
  if (std::isnan(t)) return;
  // Only a strictly smaller time rewinds, so applying the same time twice does not repeat actions.
  if (t < last_time_) rewind();
  last_time_ = t;
  Input& in = world.input();
  // The pose is written before the actions run, because a recenter reads the head rotation from
  // this input.
  if (auto q = rotation_at(t)) in.head_rotation = *q;
  if (auto p = position_at(t)) in.head_position = *p;
  bool changed = false;
  while (next_action_ < actions_.size() && actions_[next_action_].time <= t) {
    const Action& a = actions_[next_action_];
    if (a.kind == ActionKind::Recenter) {
      world.service<VrRuntime>().recenter();
    } else {
      bool down = a.kind == ActionKind::TriggerDown;
      // An action that asks for the state the trigger already has is consumed without using up the
      // frame's one change.
      if (down != held_) {
        // Leaving before the cursor moves keeps this action for the next apply. Later ones, even a
        // recenter already due, wait behind it, which preserves their order.
        if (changed) break;  // one change a frame: the next frame sees the other
        changed = true;
        held_ = down;
        in.trigger_held = down;
      }
    }
    ++next_action_;
  }
}

void InputScriptPlayer::play(InputScript script) {
  script_ = std::move(script);
  // The script passed in may have been applied before, which would leave its cursor past the
  // start.
  script_.rewind();
  start_ = world().time().real_time;
  playing_ = true;
}

// Independent of playing(): after the last event the player keeps applying the final pose until
// stop is called.
bool InputScriptPlayer::finished() const { return script_.done(); }

void InputScriptPlayer::on_frame_begin() {
  if (playing_) script_.apply(world(), world().time().real_time - start_);
}

void play_input_script(World& world, InputScript script) { world.service<InputScriptPlayer>().play(std::move(script)); }

}  // namespace host
