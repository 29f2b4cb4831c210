#pragma once
// Health arithmetic of the damage receivers: a huge amount (a saturated
// float message) must not overflow the health.
#include <cstdint>
#include <limits>

namespace game {

inline void subtract_damage(int& health, int amount) {
  const int64_t v = static_cast<int64_t>(health) - amount;
  health = v < std::numeric_limits<int>::min()   ? std::numeric_limits<int>::min()
           : v > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(v);
}

}  // namespace game
