#pragma once
// The resource store: assets by name (no extension) below the data folder's
// "Resources/" folder, loaded through the asset store (so once per run).
//
//   auto db = host::resources().load<ResourceDB>("ResourceDB");
//   auto frames = host::resources().load_all<Texture>("Sequence");
//
// A name that no file has falls back to the built-in assets of the kind
// (AssetLoaders::add_builtin), so "Custom/DepthShader" can come from code.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/data/asset_store.h"

namespace host {

class Resources {
 public:
  explicit Resources(AssetStore& store = AssetStore::shared()) : store_(&store) {}

  AssetStore& store() const { return *store_; }
  std::string folder() const;  // the data folder + "/Resources"

  // `kind` ("text", "mesh", "texture", "data", "shader", "template", ...)
  // limits the file types tried; empty tries every loader's.
  AssetResult load(std::string_view name, std::string_view kind = {});
  template <class T>
  Result<std::shared_ptr<T>> load(std::string_view name) {
    return load_typed<T>(name);
  }
  // Null when there is none (or it does not load).
  template <class T>
  std::shared_ptr<T> find(std::string_view name) {
    auto r = load_typed<T>(name);
    return r ? r.value() : nullptr;
  }
  std::shared_ptr<TextAsset> text(std::string_view name) { return find<TextAsset>(name); }

  // Every asset of the kind in the folder and its sub-folders, ordered by
  // path (byte order). A folder that does not exist gives an empty list; a
  // file that fails to load is an error.
  Result<std::vector<std::shared_ptr<Asset>>> load_all(std::string_view folder, std::string_view kind = {});
  template <class T>
  Result<std::vector<std::shared_ptr<T>>> load_all(std::string_view folder) {
    auto all = load_all(folder, asset_kind_of<T>());
    if (!all) return Error{all.error()};
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : all.value())
      if (auto p = std::dynamic_pointer_cast<T>(a)) out.push_back(std::move(p));
    return out;
  }

  // Files that could hold the resource `name`, in the order they are tried.
  std::vector<std::string> candidates(std::string_view name, std::string_view kind = {}) const;

 private:
  template <class T>
  Result<std::shared_ptr<T>> load_typed(std::string_view name) {
    std::string first_error;
    for (const std::string& path : candidates(name, asset_kind_of<T>())) {
      AssetResult r = store_->load(path);
      if (!r) {
        if (first_error.empty()) first_error = r.error();
        continue;
      }
      if (auto p = std::dynamic_pointer_cast<T>(r.value())) return p;
    }
    if (!first_error.empty()) return Error{first_error};
    if (std::string kind = asset_kind_of<T>(); !kind.empty()) {
      AssetResult b = store_->builtin(kind, name);
      if (b)
        if (auto p = std::dynamic_pointer_cast<T>(b.value())) return p;
    }
    return Error{missing(name)};
  }
  std::string missing(std::string_view name) const;
  AssetStore* store_;
};

// The resource store over the run's asset store.
inline Resources resources() { return Resources(AssetStore::shared()); }

}  // namespace host
