/*
 * Maps raw 64-bit engine output onto half-open integer and closed float intervals; a call with
 * empty or reversed bounds draws nothing from the engine.
 */
#include "host/core/random.h"

namespace host {

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widened to 64 bits first, because hi - lo can overflow int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(engine_() % span));
}

float Random::range(float lo, float hi) {
  if (hi <= lo) return lo;
  double u = static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
  return static_cast<float>(lo + (hi - lo) * u);
}

}  // namespace host
