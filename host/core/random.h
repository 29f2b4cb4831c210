#pragma once
#include <cstdint>
#include <random>

namespace host {

// Seedable random numbers. Each world owns one, so runs repeat for a seed.
class Random {
 public:
  explicit Random(uint64_t seed = 12345) : engine_(seed) {}
  void seed(uint64_t s) { engine_.seed(s); }
  // Integer in [lo, hi): the upper bound is excluded. Gives lo when hi <= lo.
  int range(int lo, int hi);
  // Float in [lo, hi], both included.
  float range(float lo, float hi);
  // Float in [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace host
