#pragma once
#include <string>
#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

inline bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
inline bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
inline bool ends_with(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
// `s` fit for a one-line message: control bytes (NUL, newline, ...) as \xNN.
std::string printable(std::string_view s);
// Same 32-bit hash the animator uses for state names.
uint32_t string_hash(std::string_view s);

// The known name nearest to `name` (edit distance, ignoring case), or empty
// when none is close enough to be a likely slip.
std::string nearest_name(std::string_view name, const std::vector<std::string>& known);
// The tail of an "unknown ..." error: "; did you mean 'x'?" when one is
// near, then the known names (all of them, or the first `most` and a count).
std::string known_names_hint(std::string_view name, const std::vector<std::string>& known, size_t most = 40);

}  // namespace host
