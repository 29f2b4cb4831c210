/*
 * Reads the scene list from JSON and answers look-ups by index, name or path. read() loads the
 * file and hands its text to parse(), which returns either a whole list or the first fault found.
 * The uniqueness that parse() enforces is what lets index_of() take names and paths alike.
 */
#include "host/app/build_list.h"

#include <filesystem>
#include <set>

#include "host/core/strings.h"
#include "host/reflect/json.h"

namespace host {

Result<BuildList> BuildList::parse(std::string_view json_text, const std::string& source) {
  Result<Value> doc = parse_json(json_text, source);
  if (!doc) return Error{doc.error()};
  const Value& v = doc.value();
  auto failed = [&](const std::string& what) { return fail(source + ": " + what); };
  if (Status top = check_document(v, "build_list", {"format", "version", "scenes"}); !top) return failed(top.error());
  const Value* scenes = v.find("scenes");
  if (!scenes || scenes->kind() != Value::Kind::List) return failed("\"scenes\" should be a list of scene paths");
  BuildList list;
  std::set<std::string> names;
  for (size_t i = 0; i < scenes->as_list().size(); ++i) {
    const Value& s = scenes->as_list()[i];
    if (s.kind() != Value::Kind::String || s.as_string().empty())
      return failed("scenes[" + std::to_string(i) + "]: expected a scene path");
    if (std::string why = data_path_fault(s.as_string()); !why.empty())
      return failed("scenes[" + std::to_string(i) + "]: '" + printable(s.as_string()) + "' is " + why);
    std::string name = std::filesystem::path(s.as_string()).stem().string();
    // Only the stem counts, so a/menu.json and b/menu.json clash, and so does the same path listed
    // twice.
    if (!names.insert(name).second)
      return failed("scenes[" + std::to_string(i) + "]: a second scene named '" + name + "'");
    list.scenes_.push_back(s.as_string());
  }
  // A name that is also another entry's path would make look-ups by that
  // string ambiguous.
  std::set<std::string> paths(list.scenes_.begin(), list.scenes_.end());
  // For example, b/menu.json.json is named menu.json, while an entry menu.json is named menu: the
  // names differ, yet looking up menu.json would match both. An entry without an extension may
  // equal its own name and is let through.
  for (int i = 0; i < list.size(); ++i)
    if (std::string n = list.name(i); n != list.path(i) && paths.count(n))
      return failed("scenes[" + std::to_string(i) + "]: its name '" + printable(n) + "' is the path of another scene");
  return list;
}

Result<BuildList> BuildList::read(const std::string& path, AssetStore& store) {
  Result<std::string> text = read_file(store.full_path(path));
  if (!text) return fail(path + ": " + text.error());
  return parse(text.value(), path);
}

std::string BuildList::path(int index) const {
  if (index < 0 || index >= size()) return {};
  return scenes_[static_cast<size_t>(index)];
}

std::string BuildList::name(int index) const {
  if (index < 0 || index >= size()) return {};
  return std::filesystem::path(scenes_[static_cast<size_t>(index)]).stem().string();
}

// The constructor taking a vector checks nothing; in a list built that way the first match wins.
int BuildList::index_of(std::string_view name_or_path) const {
  for (int i = 0; i < size(); ++i)
    if (scenes_[static_cast<size_t>(i)] == name_or_path || name(i) == name_or_path) return i;
  return -1;
}

}  // namespace host
