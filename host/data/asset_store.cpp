/*
 * Turns asset paths into shared, cached assets, using a registry of loaders, built-in makers and
 * resolvers. A load reduces the path to a key, tries the cache, then either makes a built-in or
 * reads the file and picks a loader by extension and JSON format. Loaders get a pointer to the
 * store and may load further assets through it, so the store tracks the keys in progress to stop
 * cycles. Failures travel as Result values, and the file helpers at the end convert FileError into
 * that form.
 */
#include "host/data/asset_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/core/strings.h"
#include "host/io/files.h"
#include "host/reflect/json.h"

namespace fs = std::filesystem;

namespace host {

namespace {
std::string lower(std::string s) {
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char
  // parameter.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

// ---------------------------------------------------------------- loaders

AssetLoaders& AssetLoaders::instance() {
  // Built on the first call, so static initialisers in other source files can register whatever
  // order they run in.
  static AssetLoaders table;
  return table;
}

bool AssetLoaders::add(AssetLoader loader) {
  // Stored in lower case because the lookups lower their argument: "A.PNG" then matches ".png".
  for (auto& e : loader.extensions) e = lower(e);
  // Each loader has its own allocation, so pointers given out by find() and of_kind() stay valid
  // when the vector grows.
  loaders_.push_back(std::make_unique<AssetLoader>(std::move(loader)));
  return true;
}

bool AssetLoaders::add_builtin(std::string kind, std::string name, std::function<std::shared_ptr<Asset>()> make) {
  // Registering the same kind and name again replaces the earlier maker. Loaders differ: there the
  // first match wins.
  builtins_[kind + "/" + name] = std::move(make);
  return true;
}

bool AssetLoaders::add_resolver(std::string kind, std::function<std::shared_ptr<Asset>(std::string_view)> resolve) {
  resolvers_[std::move(kind)] = std::move(resolve);
  return true;
}

bool AssetLoaders::add_kind(std::type_index type, std::string kind) {
  kinds_[type] = std::move(kind);
  return true;
}

bool AssetLoaders::add_encoder(std::type_index type, Encoder fn) {
  encoders_[type] = std::move(fn);
  return true;
}

const AssetLoaders::Encoder* AssetLoaders::encoder(std::type_index type) const {
  auto it = encoders_.find(type);
  return it == encoders_.end() ? nullptr : &it->second;
}

// Makes an asset from a document embedded in another file. Here "format" is mandatory, source
// serves as the path given to the loader and in messages, and the result is not cached, so two
// calls make two assets.
AssetResult AssetStore::load_document(const Value& doc, std::string_view source) {
  const Value* format = doc.find("format");
  if (!format || format->kind() != Value::Kind::String) return fail(std::string(source) + ": no \"format\"");
  const AssetLoader* loader = AssetLoaders::instance().find(".json", format->as_string());
  if (!loader) return fail(std::string(source) + ": no loader for the format '" + format->as_string() + "'");
  AssetFile file;
  file.path = std::string(source);
  file.full_path = file.path;
  file.json = &doc;
  file.store = this;
  AssetResult r = loader->load(file);
  if (!r) return r;
  r.value()->path.clear();  // kept inside its file; it has none of its own
  return r;
}

std::string AssetLoaders::kind_for(std::type_index type) const {
  auto it = kinds_.find(type);
  return it == kinds_.end() ? std::string() : it->second;
}

const std::function<std::shared_ptr<Asset>(std::string_view)>* AssetLoaders::resolver(std::string_view kind) const {
  auto it = resolvers_.find(kind);
  return it == resolvers_.end() ? nullptr : &it->second;
}

// Picks the longest registered suffix, so if both ".json" and ".x.json" were registered,
// "a.x.json" would give ".x.json". Returns empty when none fits.
std::string AssetLoaders::extension_of(std::string_view path) const {
  std::string p = lower(std::string(path));
  std::string best;
  for (const auto& l : loaders_)
    for (const std::string& e : l->extensions)
      if (e.size() > best.size() && ends_with(p, e)) best = e;
  return best;
}

// json_format counts for ".json" alone; there an empty one selects the loader registered without a
// format. Null means no match.
const AssetLoader* AssetLoaders::find(std::string_view extension, std::string_view json_format) const {
  std::string ext = lower(std::string(extension));
  for (const auto& l : loaders_)
    if (std::find(l->extensions.begin(), l->extensions.end(), ext) != l->extensions.end() &&
        (ext != ".json" || l->json_format == json_format))
      return l.get();
  return nullptr;
}

std::vector<const AssetLoader*> AssetLoaders::of_kind(std::string_view kind) const {
  std::vector<const AssetLoader*> out;
  // An empty kind selects every loader.
  for (const auto& l : loaders_)
    if (kind.empty() || l->kind == kind) out.push_back(l.get());
  return out;
}

const std::function<std::shared_ptr<Asset>()>* AssetLoaders::builtin(std::string_view kind,
                                                                       std::string_view name) const {
  auto it = builtins_.find(std::string(kind) + "/" + std::string(name));
  return it == builtins_.end() ? nullptr : &it->second;
}

std::set<std::string> AssetLoaders::extensions(std::string_view kind) const {
  // A set, because loaders of different kinds may share an extension such as ".json".
  std::set<std::string> out;
  for (const AssetLoader* l : of_kind(kind)) out.insert(l->extensions.begin(), l->extensions.end());
  return out;
}

// ---------------------------------------------------------------- text

static const bool kTextLoader = AssetLoaders::instance().add(
    {"text", {".txt"}, "", [](const AssetFile& f) -> AssetResult {
       auto t = std::make_shared<TextAsset>();
       t->text = f.bytes;
       return std::shared_ptr<Asset>(std::move(t));
     }});

// ---------------------------------------------------------------- store

AssetStore::AssetStore(std::string data_folder) { set_data_folder(std::move(data_folder)); }

AssetStore& AssetStore::shared() {
  static AssetStore store;
  return store;
}

void AssetStore::set_data_folder(std::string folder) {
  // An empty folder means the current one. The trailing slash is dropped later, but the size test
  // keeps a bare "/" whole.
  if (folder.empty()) folder = ".";
  folder_ = fs::path(folder).lexically_normal().generic_string();
  if (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

// Gives the spellings of one path a single cache key: "tex\a.png", "./tex/a.png" and
// "tex/b/../a.png" all become "tex/a.png". The work is purely textual, so links on disk are not
// followed.
std::string AssetStore::key(std::string_view path) const {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  // Returned before normalising, since this is a name and not a file path.
  if (starts_with(p, "builtin:")) return p;
  fs::path fp = fs::path(p).lexically_normal();
  if (fp.is_absolute()) {
    fs::path rel = fp.lexically_relative(fs::path(folder_).lexically_normal());
    // With the folder "/data", "/data/tex/a.png" becomes "tex/a.png", while "/other/a.png" would
    // start with ".." and so stays absolute. The relative path is empty when the folder itself is
    // relative, and the path then stays absolute too.
    if (!rel.empty() && !starts_with(rel.generic_string(), "..")) fp = rel;
  }
  std::string k = fp.generic_string();
  if (starts_with(k, "./")) k = k.substr(2);
  return k;
}

std::string AssetStore::full_path(std::string_view path) const {
  std::string k = key(path);
  fs::path p(k);
  if (p.is_absolute()) return k;
  return (fs::path(folder_) / p).generic_string();
}

// Looks in the cache and never loads.
std::shared_ptr<Asset> AssetStore::find(std::string_view path) const {
  auto it = cache_.find(key(path));
  return it == cache_.end() ? nullptr : it->second;
}

void AssetStore::put(std::string_view path, std::shared_ptr<Asset> asset) {
  std::string k = key(path);
  // Putting null removes the entry.
  if (!asset) {
    cache_.erase(k);
    return;
  }
  asset->path = k;
  // An existing name is kept; otherwise "tex/a.png" gives "a".
  if (asset->name.empty()) asset->name = fs::path(k).stem().string();
  cache_[k] = std::move(asset);
}

// Releases just the store's own references; assets still held elsewhere live on.
void AssetStore::clear() { cache_.clear(); }

AssetResult AssetStore::builtin(std::string_view kind, std::string_view name) {
  std::string k = "builtin:" + std::string(kind) + "/" + std::string(name);
  if (auto it = cache_.find(k); it != cache_.end()) return it->second;
  auto& loaders = AssetLoaders::instance();
  std::shared_ptr<Asset> a;
  // A maker registered for the exact name comes before the resolver for the whole kind.
  if (const auto* make = loaders.builtin(kind, name))
    a = (*make)();
  else if (const auto* resolve = loaders.resolver(kind))
    a = (*resolve)(name);
  if (!a) return fail(k + ": no such built-in asset");
  a->path = k;
  if (a->name.empty()) a->name = std::string(name);
  cache_[k] = a;
  return a;
}

// Returns a description of what is wrong, or empty when the path is acceptable. It is stricter
// than load(): an absolute path is refused even if it points inside the data folder.
std::string data_path_fault(std::string_view path) {
  if (path.empty()) return "an empty path";
  if (path.find('\0') != std::string_view::npos) return "a path with a NUL byte in it";
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  fs::path fp = fs::path(p).lexically_normal();
  if (fp.has_root_path()) return "an absolute path; give it relative to the data folder";
  // After normalising, ".." can remain only at the front: "a/../../b" becomes "../b" and is
  // refused, as is "a/..", which becomes ".".
  if (fp.empty() || *fp.begin() == ".." || fp == ".") return "a path that leaves the data folder";
  return {};
}

AssetResult AssetStore::load(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return fail("an asset path with a NUL byte in it");
  std::string k = key(path);
  if (k.empty() || k == ".") return fail("empty asset path");
  // Also serves assets stored with put(), which need no file behind them.
  if (auto it = cache_.find(k); it != cache_.end()) return it->second;
  if (starts_with(k, "builtin:")) {
    std::string rest = k.substr(8);
    // Split at the first slash, so a name may contain more: "builtin:shader/Host/Unlit" is kind
    // "shader" and name "Host/Unlit".
    size_t slash = rest.find('/');
    if (slash == std::string::npos) return fail(k + ": a built-in asset is named builtin:KIND/NAME");
    return builtin(rest.substr(0, slash), rest.substr(slash + 1));
  }
  // has_root_path() also catches Windows forms such as "C:a.png", which have a drive but are not
  // absolute.
  if (starts_with(k, "../") || k == ".." || fs::path(k).has_root_path())
    return fail(k + ": the path leaves the data folder");
  // If a.json needs b.json and that needs a.json, the inner load of a.json finds its key here. Two
  // assets sharing a third are fine, since its key is gone and it is cached by the second request.
  if (loading_.count(k)) return fail(k + ": the asset refers to itself (directly or through other assets)");
  loading_.insert(k);
  AssetResult r = load_file(k);
  // Removed before the result is tested, so a failed load can be tried again; failures are not
  // cached.
  loading_.erase(k);
  if (!r) return r;
  std::shared_ptr<Asset> a = r.value();
  if (!a) return fail(k + ": the loader made nothing");
  a->path = k;
  if (a->name.empty()) a->name = fs::path(k).stem().string();
  cache_[k] = a;
  return a;
}

AssetResult AssetStore::load_file(const std::string& k) {
  auto& loaders = AssetLoaders::instance();
  std::string ext = loaders.extension_of(k);
  if (ext.empty()) {
    // Used just for the message, to tell a missing extension from an unregistered one.
    std::string plain = lower(fs::path(k).extension().string());
    return fail(k + (plain.empty() ? ": no file extension, so no loader" : ": no loader for '" + plain + "' files"));
  }

  AssetFile file;
  file.path = k;
  file.full_path = full_path(k);
  file.store = this;
  Result<std::string> bytes = read_file(file.full_path);
  if (!bytes) return fail(k + ": " + bytes.error());
  file.bytes = std::move(bytes.value());

  const AssetLoader* loader = nullptr;
  Value doc;
  if (ext == ".json") {
    Result<Value> parsed = parse_json(file.bytes, k);
    if (!parsed) return fail(parsed.error());
    doc = std::move(parsed.value());
    const Value* format = doc.find("format");
    // Without "format", the document goes to the loader registered with an empty format name, if
    // there is one.
    if (!format) {
      loader = loaders.find(ext, "");
      if (!loader) return fail(k + ": a JSON asset needs a \"format\" (\"template\", \"data\", ...)");
    } else if (format->kind() != Value::Kind::String) {
      return fail(k + ": \"format\" should be a string");
    } else if (!(loader = loaders.find(ext, format->as_string()))) {
      if (format->as_string() == "scene") return fail(k + ": a scene file is not an asset");
      return fail(k + ": no loader for JSON format '" + format->as_string() + "'");
    }
    // Points at a local, so a loader must not keep the pointer after it returns.
    file.json = &doc;
  } else {
    loader = loaders.find(ext);
  }
  if (!loader || !loader->load) return fail(k + ": no loader for '" + ext + "' files");
  AssetResult r = loader->load(file);
  if (!r) {
    // Loaders may or may not name the file; make sure the message does.
    std::string msg = starts_with(r.error(), k) ? r.error() : k + ": " + r.error();
    // A forgotten "format" sends the file to the default loader, whose complaint alone would not
    // reveal the cause.
    if (file.json && !doc.find("format"))
      msg += " (a JSON asset without \"format\" is read as " + loader->kind + ")";
    return fail(msg);
  }
  return r;
}

// ---------------------------------------------------------------- files

Result<std::string> read_file(const std::string& path) {
  try {
    return read_whole_text(path);
  } catch (const FileError& e) {
    // Passes on cause(), because load_file puts the asset's key in front itself.
    return fail(e.cause());
  }
}

Status write_file_replacing(const std::string& path, std::string_view bytes) {
  try {
    replace_text_file(path, bytes);
  } catch (const FileError& e) {
    return fail(e.what());
  }
  // A default Status is the ok state.
  return {};
}

}  // namespace host
