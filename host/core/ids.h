#pragma once
#include <atomic>
#include <cstdint>

namespace host {

// Instance ids, unique within a run.
inline int next_instance_id() {
  static std::atomic<int> counter{0};
  return ++counter;
}

}  // namespace host
