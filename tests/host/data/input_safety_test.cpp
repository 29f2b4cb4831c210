// Hostile data files: nesting far past the reader's bound, and paths that
// try to leave the data folder. Each is refused with an error naming the
// file, and nothing crashes.
#include <gtest/gtest.h>

#include <functional>

#include "host/anim/animator_graph.h"
#include "host/app/build_list.h"
#include "host/core/strings.h"
#include "host/reflect/json.h"
#include "host/data/scene_file.h"
#include "host/data/template.h"
#include "host/vr/input_script.h"
#include "tests/host/data/data_fixtures.h"

namespace data_test {
using namespace host;

namespace {

struct InputSafety : ::testing::Test {
  test::TempFolder dir{"host-safety-"};
  AssetStore store{dir.path()};
};

// Every reader meets a document nested 300,000 deep (600 KB), where the
// nesting could sit inside each of them.
TEST_F(InputSafety, DeepNestingIsAnErrorInEveryReader) {
  const std::string deep = std::string(300000, '[') + std::string(300000, ']');
  using Read = std::function<std::string(const std::string&)>;
  const std::pair<const char*, Read> readers[] = {
      {"scene.json", [&](const std::string& t) { return parse_scene(t, "scene.json", store).error(); }},
      {"template.json", [&](const std::string& t) { return Template::parse(t, "template.json", store).error(); }},
      {"build_list.json", [](const std::string& t) { return BuildList::parse(t, "build_list.json").error(); }},
      {"graph.json",
       [](const std::string& t) {
         std::string err;
         EXPECT_FALSE(parse_animator_graph(t, "graph.json", &err));
         return err;
       }},
      {"input.json", [](const std::string& t) { return parse_input_script(t, "input.json").error; }},
  };
  const std::string wrapped[] = {
      deep,
      R"({"format": "scene", "objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"value": )" + deep + "}}]}]}",
      R"({"format": "template", "root": {"name": "A", "children": )" + deep + "}}",
      R"({"format": "build_list", "version": 1, "scenes": )" + deep + "}",
      R"({"layers": [{"states": [{"name": "s", "behaviours": )" + deep + "}]}]}",
      R"({"events": [{"time": 0, "position": )" + deep + "}]}",
  };
  for (const auto& [file, read] : readers)
    for (const std::string& text : wrapped) {
      std::string err = read(text);
      EXPECT_EQ(err.rfind(std::string(file) + ":1:", 0), 0u) << err;
      EXPECT_NE(err.find("nested deeper than 512 levels"), std::string::npos) << err;
    }
}

TEST(Json, AFloatOutsideTheIntegersSaturatesWhenReadAsOne) {
  const std::pair<double, int64_t> cases[] = {
      {1e300, INT64_MAX}, {-1e300, INT64_MIN}, {std::numeric_limits<double>::infinity(), INT64_MAX},
      {std::numeric_limits<double>::quiet_NaN(), 0}, {-2.9, -2}, {9.2e18, 9200000000000000000},
  };
  for (const auto& [d, i] : cases) EXPECT_EQ(Value(d).as_int(), i) << d;
}

TEST_F(InputSafety, PathsFromDataStayInTheDataFolder) {
  dir.write("texts/a.txt", "alpha");
  dir.write("../outside.txt", "secret");
  const std::string abs_inside = (dir / "texts/a.txt").string();
  const std::string abs_outside = (dir.path().parent_path() / "outside.txt").string();
  struct Case {
    std::string path;
    const char* error;
  } cases[] = {
      {abs_outside, "an absolute path"},
      {abs_inside, "an absolute path"},
      {"../outside.txt", "leaves the data folder"},
      {"texts/../../outside.txt", "leaves the data folder"},
      {"..", "leaves the data folder"},
      {std::string("texts/a.txt\0.png", 16), "NUL byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(c.path));
    // An asset reference in a scene.
    std::string scene = R"({"format": "scene", "objects": [{"name": "A", "components": [{"type": "Everything",
        "fields": {"text": {"$asset": )" + write_json(Value(c.path)) + "}}}]}]}";
    Result<SceneData> s = parse_scene(scene, "scene.json", store);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find("scene.json"), std::string::npos) << s.error();
    EXPECT_NE(s.error().find(c.error), std::string::npos) << s.error();
    EXPECT_EQ(s.error().find('\0'), std::string::npos);
    // A scene of the build list.
    std::string list = R"({"format": "build_list", "version": 1, "scenes": ["scenes/menu.json", )" +
                       write_json(Value(c.path)) + "]}";
    Result<BuildList> b = BuildList::parse(list, "build_list.json");
    ASSERT_FALSE(b);
    EXPECT_NE(b.error().find("build_list.json: scenes[1]: "), std::string::npos) << b.error();
    EXPECT_NE(b.error().find(c.error), std::string::npos) << b.error();
  }
  // The store itself loads nothing outside its folder, and takes an absolute
  // path inside it as relative; a NUL byte does not cut the path short.
  EXPECT_FALSE(store.load(abs_outside));
  EXPECT_FALSE(store.load("../outside.txt"));
  EXPECT_FALSE(store.load(std::string("texts/a.txt\0.png", 16)));
  EXPECT_TRUE(store.load(abs_inside));
}

}  // namespace
}  // namespace data_test
