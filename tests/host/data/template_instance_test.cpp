// Template instances in scene files: read with their overrides, built, and
// written back as the same instances.
#include <gtest/gtest.h>

#include "host/data/scene_file.h"
#include "tests/host/data/data_fixtures.h"

namespace data_test {
using namespace host;

namespace {

// The root's partner is its own lid; the lid's id (2) is given a scene id by
// the first instance so that the shelf can point at it.
const char* kCrate = R"({
  "format": "template",
  "root": {"id": 1, "name": "crate", "tag": "Crate", "components": [
    {"id": 3, "type": "Probe", "fields": {"value": 5, "partner": {"$ref": 2}}}],
    "children": [{"id": 2, "name": "Lid", "position": [0, 1, 0], "components": [
      {"id": 4, "type": "Probe", "fields": {"value": 1}}]}]}
})";

// Written as the writer writes it, so that saving must give it back byte for byte.
const char* kShelf = R"({
  "format": "scene",
  "version": 1,
  "name": "shelf",
  "objects": [
    {
      "id": 10,
      "name": "CrateA",
      "template": "templates/crate.json",
      "position": [2.0, 0.0, 0.0],
      "ids": {"2": 50},
      "overrides": {"Probe": {"value": 8}}
    },
    {
      "id": 20,
      "name": "CrateB",
      "template": "templates/crate.json",
      "overrides": {"Probe": {"partner": {"$ref": 30}}, "Lid#Probe": {"value": 3}}
    },
    {
      "id": 30,
      "name": "Shelf",
      "components": [
        {
          "id": 31,
          "type": "Probe",
          "fields": {"value": 0, "partner": {"$ref": 50}}
        }
      ]
    }
  ]
}
)";

// Unlike the scene tests this fixture keeps one world for the whole test, because load() and
// probe() both work on it. The text file is there for the case that names something other than a
// template.
struct TemplateInstances : ::testing::Test {
  test::TempFolder dir{"host-instances-"};
  AssetStore store{dir.path()};
  World world;
  void SetUp() override {
    dir.write("templates/crate.json", kCrate);
    dir.write("scenes/shelf.json", kShelf);
    dir.write("texts/note.txt", "not a template");
  }
  // Throws rather than asserts, because the fatal gtest assertions work only in functions that
  // return void. The exception ends the test as a failure with the loader's own message.
  Scene& load() {
    Result<Scene*> s = load_scene_file(world, "scenes/shelf.json", store);
    if (!s) throw std::runtime_error(s.error());
    return *s.value();
  }
  // Finds an object by its path in the file, such as "CrateA/Lid", through the service that
  // remembers what was loaded, so load() has to come first. A missing object or Probe throws, and
  // the returned reference is therefore valid.
  Probe& probe(const std::string& path) {
    SceneObject* o = world.service<SceneFileMemory>().find_by_written_path(path);
    if (!o || !o->get<Probe>()) throw std::runtime_error("no probe at " + path);
    return *o->get<Probe>();
  }
};

// The template gives the root 5 and the lid 1. CrateA overrides the root with 8 and CrateB the lid
// with 3, so the four values read 8, 1, 5, 3, and a mix-up between copies would show.
TEST_F(TemplateInstances, TwoInstancesTakeTheirOwnOverridesAndInnerReferences) {
  load();
  EXPECT_EQ(probe("CrateA").value, 8);
  EXPECT_EQ(probe("CrateA/Lid").value, 1);
  EXPECT_EQ(probe("CrateB").value, 5);
  EXPECT_EQ(probe("CrateB/Lid").value, 3);
  // Each copy's inner reference points into that copy.
  EXPECT_EQ(probe("CrateA").partner.get(), &probe("CrateA/Lid").object());
  // The override {"$ref": 30} counts in the scene's ids and means Shelf, while a {"$ref": 2}
  // inside the template counts in the template's ids and means the lid.
  EXPECT_EQ(probe("CrateB").partner.get(), &probe("Shelf").object());
  // The "ids" entry {"2": 50} gives CrateA's lid the scene id 50. Without it nothing in the scene
  // could point at an object inside the instance.
  EXPECT_EQ(probe("Shelf").partner.get(), &probe("CrateA/Lid").object());
  SceneObject& a = probe("CrateA").object();
  // The tag is not overridden and comes from the template; name and position come from the
  // instance.
  EXPECT_EQ(a.tag, "Crate");
  EXPECT_EQ(a.transform().local_position(), Vec3(2, 0, 0));
  EXPECT_EQ(world.service<SceneFileMemory>().find_by_id(50), &probe("CrateA/Lid").object());
}

TEST_F(TemplateInstances, AnUnchangedSceneSavesToTheSameBytesAndAnEditBecomesAnOverride) {
  Scene& s = load();
  SavedScene saved = scene_to_json(world, s);
  EXPECT_EQ(saved.text, kShelf);
  EXPECT_TRUE(saved.warnings.empty());

  probe("CrateB/Lid").value = 4;
  // Overrides are found by comparing with the template, not by recording edits: setting the value
  // from 8 to the template's 5 makes the entry disappear.
  probe("CrateA").value = 5;  // back to the template's
  const std::string text = scene_to_json(world, s).text;
  // CrateB's partner override was not touched and has to survive next to the lid's value, which
  // went from 3 to 4.
  EXPECT_NE(text.find(R"("overrides": {"Probe": {"partner": {"$ref": 30}}, "Lid#Probe": {"value": 4}})"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find(R"("Probe": {"value": 8})"), std::string::npos) << text;
  // An instance is written as its template path and differences. A "children" key would mean that
  // the lid had been written out in full.
  EXPECT_EQ(text.find("\"children\""), std::string::npos) << text;
}

// The template has ids 1 to 4, so "9" is unknown, and "1" is the root, whose scene id is the
// instance's own "id". Probe[2] asks for a second Probe where there is one. Misspelt names get the
// nearest known name as a suggestion.
TEST_F(TemplateInstances, BadInstancesAreRefusedWithThePlaceAndTheNearestName) {
  struct Case {
    const char* object;
    const char* error;
  } cases[] = {
      {R"({"name": "X", "template": "templates/none.json"})", "object 'X': template: "},
      {R"({"name": "X", "template": "texts/note.txt"})", "object 'X': template: 'texts/note.txt' is not a template"},
      {R"({"name": "X", "template": "templates/crate.json", "overrides": {"Prob": {"value": 1}}})",
       "object 'X': overrides: 'Prob': no component 'Prob'; did you mean 'Probe'?"},
      {R"({"name": "X", "template": "templates/crate.json", "overrides": {"Lod#Probe": {"value": 1}}})",
       "no child 'Lod'; did you mean 'Lid'?; known: Lid"},
      {R"({"name": "X", "template": "templates/crate.json", "overrides": {"Probe": {"valeu": 1}}})",
       "field 'valeu': unknown field 'valeu' of Probe; did you mean 'value'?"},
      {R"({"name": "X", "template": "templates/crate.json", "overrides": {"Probe[2]": {"value": 1}}})",
       "only 1 Probe there"},
      {R"({"name": "X", "template": "templates/crate.json", "ids": {"9": 70}})", "ids: '9' is not an id of"},
      {R"({"name": "X", "template": "templates/crate.json", "ids": {"1": 70}})", "give the instance's \"id\""},
      {R"({"name": "X", "template": "templates/crate.json", "overrides": {"Probe": {"partner": {"$ref": 99}}}})",
       "refers to id 99"},
      {R"({"name": "X", "template": "templates/crate.json", "colour": 1})", "unknown key 'colour'"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(R"({"format": "scene", "objects": [)") + c.object + "]}";
    // No world is involved: templates are loaded and overrides checked while parsing, so a bad
    // instance is refused before any object is built.
    Result<SceneData> r = parse_scene(text, "scenes/bad.json", store);
    ASSERT_FALSE(r) << c.object;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    // A search from the end limited to position 0 finds the text only at the very start, so this
    // checks that the message begins with the file name.
    EXPECT_EQ(r.error().rfind("scenes/bad.json: ", 0), 0u) << r.error();
  }
}

}  // namespace
}  // namespace data_test
