#pragma once
// Animation curves: keys of time and value with flat (zero) tangents, so that
// each segment is a cubic that eases out of one key and into the next. Past
// the last key the curve repeats from its first key.
#include <vector>

#include "host/reflect/registry.h"

namespace host {

struct CurveKey {
  using host_record_tag = void;
  HOST_TYPE(CurveKey)
 public:
  float time = 0;
  float value = 0;
};

struct AnimationCurve {
  using host_record_tag = void;
  HOST_TYPE(AnimationCurve)
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<CurveKey> k) : keys(k) { sort_keys(); }

  // In time order; add_key keeps it so. Code that fills `keys` directly
  // should call sort_keys (evaluation copes with disorder, but slowly).
  std::vector<CurveKey> keys;

  // Inserts after any key of the same time. Non-finite times are ignored.
  void add_key(float time, float value);
  void sort_keys();

  // No keys: 0. One key: its value. Before the first key: the first value.
  // From the first to the last key: the eased segment between the keys
  // around t. Past the last key: as at first + (t - first) mod (last - first).
  float evaluate(float t) const;

  float start_time() const { return keys.empty() ? 0.0f : keys.front().time; }
  float end_time() const { return keys.empty() ? 0.0f : keys.back().time; }
};

}  // namespace host
