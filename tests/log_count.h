#pragma once
// Counting a world's log lines by level, which the host's log does not do.
#include <cstddef>
#include <string>
#include <string_view>

#include "host/core/log.h"

namespace test {

// The error lines in `log`; with `text`, only those whose text holds it.
inline size_t errors(const host::Log& log, std::string_view text = {}) {
  size_t n = 0;
  for (const auto& e : log.entries())
    if (e.level == host::LogLevel::Error && e.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace test
