#pragma once
// The build list: the project's scenes by index, from content/build_list.json
//   {"format": "build_list", "version": 1, "scenes": ["scenes/menu.json", ...]}
// Paths are relative to the data folder and stay inside it (no absolute
// paths, no "..", no NUL bytes). A scene's name is its file name
// without extension; names are unique within the list.
#include <string>
#include <string_view>
#include <vector>

#include "host/data/asset_store.h"
#include "host/core/result.h"

namespace host {

class BuildList {
 public:
  BuildList() = default;
  explicit BuildList(std::vector<std::string> scenes) : scenes_(std::move(scenes)) {}

  static Result<BuildList> parse(std::string_view json_text, const std::string& source);
  // `path` relative to the store's data folder, or absolute.
  static Result<BuildList> read(const std::string& path = "build_list.json", AssetStore& store = AssetStore::shared());

  int size() const { return static_cast<int>(scenes_.size()); }
  bool empty() const { return scenes_.empty(); }
  const std::vector<std::string>& scenes() const { return scenes_; }
  // Empty when out of range.
  std::string path(int index) const;
  std::string name(int index) const;
  // By scene name or by path as listed; -1 when absent.
  int index_of(std::string_view name_or_path) const;

 private:
  std::vector<std::string> scenes_;
};

}  // namespace host
