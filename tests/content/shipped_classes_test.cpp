// Every game component class appears in a shipped scene or template, or the
// content notes say why it does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "host/reflect/json.h"
#include "host/reflect/registry.h"

namespace {

namespace fs = std::filesystem;

// Taken from the source tree by a path set at build time, so the working directory does not
// matter.
fs::path content_dir() { return fs::path(PROJECT_SOURCE_DIR) / "content"; }

// A file that cannot be opened gives an empty string, not an error. For a scene that shows up as a
// parse failure, for the notes as an empty list of names.
std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every "type" named by a component entry, at any depth.
void collect_types(const host::Value& v, std::set<std::string>& out) {
  if (v.kind() == host::Value::Kind::List) {
    for (const host::Value& e : v.as_list()) collect_types(e, out);
  } else if (v.kind() == host::Value::Kind::Map) {
    // Only entries of a "components" list count; a "type" key elsewhere is ignored. The walk below
    // still enters every child, the components included, so nested objects are found.
    if (const host::Value* comps = v.find("components"); comps && comps->kind() == host::Value::Kind::List)
      for (const host::Value& c : comps->as_list())
        if (const host::Value* t = c.find("type"); t && t->kind() == host::Value::Kind::String)
          out.insert(t->as_string());
    for (const auto& [key, child] : v.as_map()) collect_types(child, out);
  }
}

std::set<std::string> shipped_types() {
  std::set<std::string> types;
  for (const char* folder : {"scenes", "templates"}) {
    // Looks at the folder's own files, not at subfolders. A missing folder throws and fails the
    // test.
    for (const auto& entry : fs::directory_iterator(content_dir() / folder)) {
      if (entry.path().extension() != ".json") continue;
      auto doc = host::parse_json(read_text(entry.path()), entry.path().string());
      // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. A bad
      // file fails the test while the others are still read.
      EXPECT_TRUE(doc.ok()) << doc.error();
      if (doc.ok()) collect_types(*doc, types);
    }
  }
  return types;
}

bool is_game_class(const host::TypeInfo& t) {
  // Game classes live in namespace game; the mangled name says so.
  return std::string(t.type.name()).rfind("N4game", 0) == 0;
}

// The names listed as "- `Name`: reason" under the notes' heading for
// classes left out of the shipped scenes.
std::set<std::string> explained_absences() {
  std::istringstream notes(read_text(content_dir() / "README.md"));
  const std::string heading = "## Component classes in no shipped scene";
  std::set<std::string> names;
  bool inside = false;
  for (std::string line; std::getline(notes, line);) {
    // Any other second-level heading closes the section, while a "### " subheading does not. The
    // line must equal the heading exactly, so trailing spaces break the match.
    if (line.rfind("## ", 0) == 0) inside = line == heading;
    if (!inside || line.rfind("- `", 0) != 0) continue;
    // The name starts at 3, after the dash, space and backtick. In "- `Foo`: why" the closing
    // backtick is at 6, and substr(3, 3) is Foo. An entry without a reason after the colon is not
    // counted.
    const size_t end = line.find('`', 3);
    if (end != std::string::npos && line.compare(end + 1, 2, ": ") == 0 && line.size() > end + 3)
      names.insert(line.substr(3, end - 3));
  }
  return names;
}

TEST(ShippedContent, EveryGameComponentClassIsPlacedOrExplained) {
  const std::set<std::string> shipped = shipped_types();
  const std::set<std::string> explained = explained_absences();
  std::string missing;
  int game_classes = 0;
  for (const host::TypeInfo* t : host::TypeRegistry::instance().all()) {
    if (t->kind != host::TypeKind::Component || !is_game_class(*t)) continue;
    ++game_classes;
    if (!shipped.count(t->name) && !explained.count(t->name)) missing += "\n  " + t->name;
  }
  // Without this floor an empty registry, or a name prefix that matches nothing, would let the
  // test pass with no class checked.
  EXPECT_GT(game_classes, 50) << "the game's classes are not registered in this program";
  EXPECT_TRUE(missing.empty())
      << "these component classes are in no shipped scene or template (content/scenes, content/templates);"
         " place each where a level would use it, or name it under \"## Component classes in no shipped scene\""
         " in content/README.md as \"- `Name`: reason\":"
      << missing;
}

// The list names only what it must: each entry is a registered game
// component class that no shipped scene or template carries.
TEST(ShippedContent, TheListOfAbsentClassesHasNoStaleEntry) {
  const std::set<std::string> shipped = shipped_types();
  std::set<std::string> game_classes;
  for (const host::TypeInfo* t : host::TypeRegistry::instance().all())
    if (t->kind == host::TypeKind::Component && is_game_class(*t)) game_classes.insert(t->name);
  std::string placed, unknown;
  for (const std::string& name : explained_absences()) {
    // Registration is checked first, so a name lands in at most one of the two lists.
    if (!game_classes.count(name)) unknown += "\n  " + name;
    else if (shipped.count(name)) placed += "\n  " + name;
  }
  EXPECT_TRUE(placed.empty()) << "content/README.md lists these classes as in no shipped scene, but a shipped scene "
                                 "or template carries them; take them off the list:"
                              << placed;
  EXPECT_TRUE(unknown.empty()) << "content/README.md lists these names as component classes in no shipped scene, but "
                                  "no game component class is registered under them:"
                               << unknown;
}

}  // namespace
