#pragma once
#include <string>
#include <cstdint>
#include <string_view>

namespace host {

inline bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
inline bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
inline bool ends_with(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
// Same 32-bit hash the animator uses for state names.
uint32_t string_hash(std::string_view s);

}  // namespace host
