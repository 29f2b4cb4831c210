/*
 * Turns each message into an entry that is echoed, passed to a sink and then stored, and answers
 * searches over what is stored. Searches are case-sensitive substring scans of the text, not the
 * context, and no longer find entries dropped to make room.
 */
#include "host/core/log.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace host {

const char* to_string(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::write(LogLevel level, std::string_view text, std::string_view context) {
  LogEntry e{level, std::string(text), std::string(context)};
  if (echo_) {
    if (e.context.empty())
      std::fprintf(stderr, "[%s] %s\n", to_string(level), e.text.c_str());
    else
      std::fprintf(stderr, "[%s] %s (%s)\n", to_string(level), e.text.c_str(), e.context.c_str());
  }
  // Echo and sink run before the move below empties e, so a sink that reads entries() does not
  // find this line there yet.
  if (sink_) sink_(e);
  if (entries_.size() >= capacity_ && !entries_.empty()) {
    // The oldest tenth goes at once, so a full log costs no more per line
    // than a short one.
    const size_t drop = std::min(entries_.size(), std::max<size_t>(1, capacity_ / 10));
    // With capacity 100000, a full log drops 10000 entries, then adds this one, leaving 90001.
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
  }
  entries_.push_back(std::move(e));
}

bool Log::contains(std::string_view needle) const {
  for (const auto& e : entries_)
    if (e.text.find(needle) != std::string::npos) return true;
  return false;
}

bool Log::contains(LogLevel level, std::string_view needle) const {
  for (const auto& e : entries_)
    if (e.level == level && e.text.find(needle) != std::string::npos) return true;
  return false;
}

size_t Log::count(std::string_view needle) const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (e.text.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace host
