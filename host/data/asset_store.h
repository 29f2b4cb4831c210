#pragma once
// Assets: loaded once per run and shared by identity. An AssetStore keys its
// assets by path (relative to its data folder, "/" between names); loaders
// registered by extension turn files into assets. Other areas add their own:
//
//   static const bool registered = host::AssetLoaders::instance().add({
//       "mesh", {".obj"}, "", [](const host::AssetFile& f) -> host::AssetResult { ... }});
//
// JSON files hold a "format" key ("template", "data", ...) that picks the
// loader among those registered for ".json"; a JSON document without one goes
// to the loader registered with an empty format (animator graphs). Longer
// extensions (".anim.json") win over shorter ones.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "host/core/object.h"
#include "host/core/result.h"
#include "host/reflect/value.h"

namespace host {

class AssetStore;

using AssetResult = Result<std::shared_ptr<Asset>>;

// A file handed to a loader.
struct AssetFile {
  std::string path;       // the store's key for it
  std::string full_path;  // where it is on disk
  std::string bytes;      // the whole file
  const Value* json = nullptr;  // the parsed document, for .json files
  AssetStore* store = nullptr;  // for the assets this one refers to
};

struct AssetLoader {
  std::string kind;                     // "text", "data", "template", "texture", "mesh", ...
  std::vector<std::string> extensions;  // lower case, with the dot: ".txt"
  std::string json_format;              // for ".json": the document's "format"
  std::function<AssetResult(const AssetFile&)> load;
};

// Process-wide table of loaders and built-in assets (filled at start-up).
class AssetLoaders {
 public:
  static AssetLoaders& instance();
  // Returns true, so a registration can initialise a static.
  bool add(AssetLoader loader);
  // A built-in asset of a kind, found by name when no resource file has it
  // (shaders the renderer provides, for example).
  bool add_builtin(std::string kind, std::string name, std::function<std::shared_ptr<Asset>()> make);

  // Built-in assets of a kind found by any name (the renderer's shaders by
  // name, for example); asked after the named built-ins.
  bool add_resolver(std::string kind, std::function<std::shared_ptr<Asset>(std::string_view name)> resolve);
  // The asset kind of a class that does not name its own (asset_kind).
  bool add_kind(std::type_index type, std::string kind);
  // Turns an asset made at run time into a JSON document (with its
  // "format"), so a scene can keep it inline; the loader of that format
  // reads it back. Meshes built in the editor are kept this way.
  using Encoder = std::function<Value(const Asset&)>;
  bool add_encoder(std::type_index type, Encoder fn);
  const Encoder* encoder(std::type_index type) const;
  std::string kind_for(std::type_index type) const;
  const std::function<std::shared_ptr<Asset>(std::string_view)>* resolver(std::string_view kind) const;

  const AssetLoader* find(std::string_view extension, std::string_view json_format = {}) const;
  // The longest registered extension that `path` ends with (lower case), or empty.
  std::string extension_of(std::string_view path) const;
  // Loaders of a kind, in registration order; every loader when `kind` is empty.
  std::vector<const AssetLoader*> of_kind(std::string_view kind) const;
  const std::function<std::shared_ptr<Asset>()>* builtin(std::string_view kind, std::string_view name) const;
  // Lower-case extensions that some loader reads.
  std::set<std::string> extensions(std::string_view kind = {}) const;

 private:
  std::vector<std::unique_ptr<AssetLoader>> loaders_;
  std::map<std::string, std::function<std::shared_ptr<Asset>()>, std::less<>> builtins_;  // "kind/name"
  std::map<std::string, std::function<std::shared_ptr<Asset>(std::string_view)>, std::less<>> resolvers_;
  std::map<std::type_index, std::string> kinds_;
  std::map<std::type_index, Encoder> encoders_;
};

// The asset kind of a type: its `static constexpr std::string_view
// asset_kind`, else what AssetLoaders::add_kind registered, else empty.
template <class T>
std::string asset_kind_of() {
  if constexpr (requires { T::asset_kind; })
    return std::string(T::asset_kind);
  else
    return AssetLoaders::instance().kind_for(std::type_index(typeid(T)));
}

class AssetStore {
 public:
  explicit AssetStore(std::string data_folder = ".");
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  // The store of the run (its data folder is set by the program at start).
  static AssetStore& shared();

  void set_data_folder(std::string folder);
  const std::string& data_folder() const { return folder_; }
  // The key of a path: relative to the data folder, normalised, "/" separators.
  std::string key(std::string_view path) const;
  std::string full_path(std::string_view path) const;

  // Loads once; later calls give the same instance. "builtin:KIND/NAME"
  // names a built-in asset. A path that leaves the data folder (or holds a
  // NUL byte) is refused; an absolute path inside it is taken as relative. A failed load is not remembered, so a fixed
  // file loads on the next try.
  AssetResult load(std::string_view path);
  template <class T>
  Result<std::shared_ptr<T>> load_as(std::string_view path) {
    AssetResult r = load(path);
    if (!r) return Error{r.error()};
    auto p = std::dynamic_pointer_cast<T>(r.value());
    if (!p) return Error{key(path) + ": not an asset of the expected kind"};
    return p;
  }
  AssetResult builtin(std::string_view kind, std::string_view name);
  // An asset from a document kept inside another file (not cached here).
  AssetResult load_document(const Value& doc, std::string_view source);

  // Already loaded, or null.
  std::shared_ptr<Asset> find(std::string_view path) const;
  // Registers an asset made in code under a path (it gets that path and name).
  void put(std::string_view path, std::shared_ptr<Asset> asset);
  // Forgets every asset (tests; the assets live on while referenced).
  void clear();
  size_t size() const { return cache_.size(); }

 private:
  AssetResult load_file(const std::string& key);
  std::string folder_;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
  std::set<std::string, std::less<>> loading_;  // guards against assets that refer to themselves
};

// Text resources (".txt").
class TextAsset : public Asset {
 public:
  static constexpr std::string_view asset_kind = "text";
  std::string text;
};

// Why a path read from data cannot name a file of the data folder: it is
// empty, holds a NUL byte (which would cut it short), is absolute, or leaves
// the folder through "..". Empty when the path is fine. Checked on the words
// of the path, so the file need not exist.
std::string data_path_fault(std::string_view path);

// Whole-file helpers. Writing goes through a temporary file and a rename,
// so a crash never leaves half a file.
Result<std::string> read_file(const std::string& path);
Status write_file_replacing(const std::string& path, std::string_view bytes);

}  // namespace host
