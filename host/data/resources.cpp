/*
 * Finds assets by a name without extension below the "Resources" folder. A name is expanded into
 * the files that exist for it, one per registered extension, and the asset store loads them;
 * built-in assets come last. Whole folders are listed, filtered by extension and loaded in sorted
 * order.
 */
#include "host/data/resources.h"

#include <algorithm>
#include <filesystem>

#include "host/core/strings.h"

namespace fs = std::filesystem;

namespace host {

namespace {
// Accepts backslashes in names, so "UI\Icon" finds "UI/Icon".
std::string clean_name(std::string_view name) {
  std::string n(name);
  std::replace(n.begin(), n.end(), '\\', '/');
  return n;
}
// Registration order decides which file type is tried first. Repeats are dropped because several
// loaders can share ".json", and the same file would otherwise be tried again.
std::vector<std::string> ordered_extensions(std::string_view kind) {
  std::vector<std::string> out;
  for (const AssetLoader* l : AssetLoaders::instance().of_kind(kind))
    for (const std::string& e : l->extensions)
      if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
  return out;
}
}  // namespace

std::string Resources::folder() const { return store_->full_path("Resources"); }

std::string Resources::missing(std::string_view name) const {
  return "no resource named '" + std::string(name) + "' in " + folder();
}

std::vector<std::string> Resources::candidates(std::string_view name, std::string_view kind) const {
  std::vector<std::string> out;
  std::string n = clean_name(name);
  // An empty name would otherwise look for files such as "Resources/.json".
  if (n.empty()) return out;
  std::error_code ec;
  for (const std::string& ext : ordered_extensions(kind)) {
    std::string rel = "Resources/" + n + ext;
    // With the error code overload, a path that cannot be examined counts as absent and does not
    // throw.
    if (fs::is_regular_file(store_->full_path(rel), ec)) out.push_back(rel);
  }
  return out;
}

AssetResult Resources::load(std::string_view name, std::string_view kind) {
  std::string first_error;
  for (const std::string& path : candidates(name, kind)) {
    AssetResult r = store_->load(path);
    if (r) return r;
    // Only the first error is kept; a later candidate may still load. If none does, this error is
    // returned before the built-ins are asked, so a broken file is reported and not hidden by a
    // built-in of the same name.
    if (first_error.empty()) first_error = r.error();
  }
  if (!first_error.empty()) return fail(first_error);
  if (!kind.empty()) {
    AssetResult b = store_->builtin(kind, name);
    if (b) return b;
  }
  return fail(missing(name));
}

Result<std::vector<std::shared_ptr<Asset>>> Resources::load_all(std::string_view folder_name, std::string_view kind) {
  std::vector<std::shared_ptr<Asset>> out;
  std::string rel_root = "Resources";
  std::string f = clean_name(folder_name);
  while (!f.empty() && f.back() == '/') f.pop_back();
  if (!f.empty()) rel_root += "/" + f;
  fs::path dir(store_->full_path(rel_root));
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  std::set<std::string> exts = AssetLoaders::instance().extensions(kind);
  std::vector<std::string> files;
  // A listing error ends the loop through `ec` and is reported after it.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // The longest extension counts: with ".anim.json" registered, "walk.anim.json" is not listed
    // for a kind that reads just ".json".
    if (!exts.count(AssetLoaders::instance().extension_of(it->path().filename().string()))) continue;
    files.push_back(rel_root + "/" + it->path().lexically_relative(dir).generic_string());
  }
  if (ec) return fail(rel_root + ": cannot list the folder: " + ec.message());
  // Directory order is unspecified. Sorting goes by bytes, so "10.png" comes before "2.png";
  // numbered files need leading zeros.
  std::sort(files.begin(), files.end());
  for (const std::string& path : files) {
    AssetResult r = store_->load(path);
    if (!r) return fail(r.error());
    out.push_back(r.value());
  }
  return out;
}

}  // namespace host
