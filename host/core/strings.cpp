#include "host/core/strings.h"

#include <cstdint>

namespace host {

uint32_t string_hash(std::string_view s) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

}  // namespace host
