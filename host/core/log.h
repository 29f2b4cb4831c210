#pragma once
// Debug log. Every world owns one; tests read its entries back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  std::string context;  // name of the object the line is about, or empty
};

class Log {
 public:
  void info(std::string_view text, std::string_view context = {}) { write(LogLevel::Info, text, context); }
  void warning(std::string_view text, std::string_view context = {}) { write(LogLevel::Warning, text, context); }
  void error(std::string_view text, std::string_view context = {}) { write(LogLevel::Error, text, context); }
  void write(LogLevel level, std::string_view text, std::string_view context);

  const std::vector<LogEntry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }
  // Whether some entry's text contains `needle` (at `level`, when given).
  bool contains(std::string_view needle) const;
  bool contains(LogLevel level, std::string_view needle) const;
  size_t count(std::string_view needle) const;

  // Also print each line to stderr as it comes (the runner turns this on).
  void set_echo(bool on) { echo_ = on; }
  // Called for every line as it is written.
  void set_sink(std::function<void(const LogEntry&)> sink) { sink_ = std::move(sink); }
  // Keeps at most this many entries (oldest dropped), so long runs stay bounded.
  void set_capacity(size_t n) { capacity_ = n; }

 private:
  std::vector<LogEntry> entries_;
  std::function<void(const LogEntry&)> sink_;
  size_t capacity_ = 100000;
  bool echo_ = false;
};

const char* to_string(LogLevel level);

}  // namespace host
