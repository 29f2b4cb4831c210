#pragma once
// Small helpers shared by the programs in apps/.
#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>

namespace apps {

// The data folder: the one given, else "content" under the working folder
// when it holds a build list, else the project's own content folder.
inline std::string data_folder(const std::string& given) {
  namespace fs = std::filesystem;
  if (!given.empty()) return fs::absolute(given).lexically_normal().string();
  std::error_code ec;
  if (fs::exists("content/build_list.json", ec)) return fs::absolute("content").lexically_normal().string();
  return HOST_CONTENT_DIR;
}

// A path given on the command line: as given when it exists from the
// working folder (made absolute), otherwise left relative to the data folder.
inline std::string user_path(const std::string& p) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::path(p).is_absolute() || fs::exists(p, ec)) return fs::absolute(p).lexically_normal().string();
  return p;
}

inline bool read_int(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

inline bool read_float(std::string_view s, float& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace apps
