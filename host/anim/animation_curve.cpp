#include "host/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace host {

HOST_RECORD(CurveKey) {
  t.field("time", &CurveKey::time);
  t.field("value", &CurveKey::value);
}

HOST_RECORD(AnimationCurve) { t.field("keys", &AnimationCurve::keys); }

namespace {
bool earlier(const CurveKey& a, const CurveKey& b) { return a.time < b.time; }

float eval_sorted(const std::vector<CurveKey>& keys, float t) {
  if (keys.empty()) return 0.0f;
  const CurveKey& first = keys.front();
  const CurveKey& last = keys.back();
  if (keys.size() == 1 || std::isnan(t) || t <= first.time) return first.value;
  if (t > last.time) {
    float span = last.time - first.time;
    if (!(span > 0) || std::isinf(t)) return last.value;
    // Loop: the point one span past the last key shows the first key again.
    float local = std::fmod(t - first.time, span);
    t = first.time + local;
    if (t <= first.time) return first.value;
  }
  // First key strictly after t; t > first.time so it is not the first key.
  auto b = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
  if (b == keys.end()) return last.value;
  auto a = b - 1;
  float gap = b->time - a->time;
  if (!(gap > 0)) return b->value;
  float u = (t - a->time) / gap;
  return a->value + (b->value - a->value) * (u * u * (3.0f - 2.0f * u));
}
}  // namespace

void AnimationCurve::add_key(float time, float value) {
  if (!std::isfinite(time)) return;
  CurveKey k{};
  k.time = time;
  k.value = value;
  keys.insert(std::upper_bound(keys.begin(), keys.end(), k, earlier), k);
}

void AnimationCurve::sort_keys() {
  // NaN times would break the ordering; they cannot be placed, so they go.
  std::erase_if(keys, [](const CurveKey& k) { return std::isnan(k.time); });
  std::stable_sort(keys.begin(), keys.end(), earlier);
}

float AnimationCurve::evaluate(float t) const {
  bool ordered = std::is_sorted(keys.begin(), keys.end(), earlier) &&
                 std::none_of(keys.begin(), keys.end(), [](const CurveKey& k) { return std::isnan(k.time); });
  if (ordered) return eval_sorted(keys, t);
  AnimationCurve copy = *this;
  copy.sort_keys();
  return eval_sorted(copy.keys, t);
}

}  // namespace host
