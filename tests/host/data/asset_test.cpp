/*
 * Checks how assets are found, loaded once, shared and reported when broken. Two static
 * registrations add a small asset kind with a loader of its own and a built-in made in code, so
 * the store is tested with a type it does not know beforehand. A test writes files into the
 * fixture's folder and asks for them by path through AssetStore or by name through Resources,
 * which uses the same store. Identity is checked by comparing pointers, and hook calls by the
 * counters in Tuning.
 */
#include <gtest/gtest.h>

#include "host/data/data_object.h"
#include "host/data/resources.h"
#include "host/data/scene_file.h"
#include "tests/host/data/data_fixtures.h"

namespace data_test {
using namespace host;

namespace {

// A made-up asset kind with its own loader, as other areas add theirs.
class Blob : public Asset {
 public:
  // The same word as the kind the loader is registered under, which is how load_as<Blob> and
  // load<Blob> are matched with it.
  static constexpr std::string_view asset_kind = "blob";
  size_t size = 0;
};
// The constant is there for its initialiser, which registers the loader before the tests run. A
// file holding exactly "bad" is refused; other content is accepted and its length becomes the
// size.
const bool kBlobLoader = AssetLoaders::instance().add({"blob", {".blob", ".BLB"}, "", [](const AssetFile& f) -> AssetResult {
                                                         if (f.bytes == "bad") return fail("corrupt blob");
                                                         auto b = std::make_shared<Blob>();
                                                         b->size = f.bytes.size();
                                                         return std::shared_ptr<Asset>(b);
                                                       }});
// Counts runs of the factory below for the whole process; nothing resets it between tests.
int made_builtins = 0;
const bool kBuiltin = AssetLoaders::instance().add_builtin("blob", "Custom/Builtin", [] {
  ++made_builtins;
  auto b = std::make_shared<Blob>();
  b->size = 42;
  return std::shared_ptr<Asset>(b);
});

// The order matters: the store is built on the folder's path, and the resources on the store.
struct Assets : ::testing::Test {
  test::TempFolder dir{"host-data-"};
  AssetStore store{dir.path()};
  Resources res{store};
};

}  // namespace

TEST_F(Assets, LoadedOnceAndSharedByIdentityAcrossScenes) {
  dir.write("data/t.json", R"({"format": "data", "type": "Tuning", "fields": {"gravity": 1.5}})");
  const char* scene = R"({"format": "scene", "objects": [{"name": "A", "components": [
      {"type": "Everything", "fields": {"tuning": {"$asset": "data/t.json"}}}]}]})";
  dir.write("one.json", scene);
  dir.write("two.json", scene);
  World w;
  Scene* one = load_scene_file(w, "one.json", store).value();
  Scene* two = load_scene_file(w, "two.json", store).value();
  auto a = one->roots()[0]->get<Everything>()->tuning;
  auto b = two->roots()[0]->get<Everything>()->tuning;
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  // after_load ran once although two scenes refer to the file, so the second scene got the object
  // already loaded.
  EXPECT_EQ(a->loads, 1);
  EXPECT_EQ(a->gravity, 1.5f);
  EXPECT_EQ(a->path, "data/t.json");
  EXPECT_EQ(a->name, "t");
  // Paths that name the same file give the same asset.
  EXPECT_EQ(store.load("./data/../data/t.json").value(), a);
  EXPECT_EQ(store.load((dir / "data/t.json").string()).value(), a);
  store.clear();
  // The variable a still holds the old object, so its address cannot be reused and a different
  // pointer proves a fresh load.
  EXPECT_NE(store.load("data/t.json").value(), a);
}

TEST_F(Assets, DataObjectsRunTheirHooksAndStoreTheirFields) {
  dir.write("notes.txt", "n");
  dir.write("data/t.json",
            R"({"format": "data", "type": "Tuning", "fields": {"gravity": 2, "levels": [3, 1], "notes": {"$asset": "notes.txt"}}})");
  auto t = store.load_as<Tuning>("data/t.json");
  ASSERT_TRUE(t) << t.error();
  EXPECT_EQ(t.value()->loads, 1);
  EXPECT_EQ(t.value()->levels, (std::vector<int>{3, 1}));
  // Changed from the 2 in the file, so the value read back must come from the saved copy.
  t.value()->gravity = 0.25f;
  ASSERT_TRUE(save_data_object(*t.value(), "data/saved.json", store));
  EXPECT_EQ(t.value()->stores, 1);
  // A second store has nothing loaded yet, so it has to read the saved file instead of handing
  // back t.
  AssetStore other(dir.path());
  auto back = other.load_as<Tuning>("data/saved.json");
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back.value()->gravity, 0.25f);
  EXPECT_EQ(back.value()->levels, (std::vector<int>{3, 1}));
  EXPECT_EQ(back.value()->notes, other.find("notes.txt"));
  EXPECT_EQ(back.value()->stores, 0);  // not stored

  auto empty = DataObject::create<Tuning>();
  EXPECT_EQ(empty->gravity, 9.81f);
  // An object made in code was not loaded, so after_load has not run and there is no path.
  EXPECT_EQ(empty->loads, 0);
  EXPECT_TRUE(empty->path.empty());
  auto by_name = DataObject::create("Tuning");
  ASSERT_TRUE(by_name);
  EXPECT_TRUE(dynamic_cast<Tuning*>(by_name.value().get()));
  // Everything is a registered type but a component, so it is refused just like an unknown name.
  EXPECT_FALSE(DataObject::create("Everything"));
  EXPECT_FALSE(DataObject::create("NoSuchType"));
}

TEST_F(Assets, MalformedAssetFilesNameTheFileAndThePlace) {
  struct Case {
    const char* path;
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {"d1.json", R"({"format": "data", "type": "Tuning", "fields": {"gravity": "up"}})", "field 'gravity'"},
      {"d2.json", R"({"format": "data", "type": "Tuning", "fields": {"nope": 1}})", "field 'nope'"},
      {"d3.json", R"({"format": "data", "type": "Probe"})", "not a data object type"},
      {"d4.json", R"({"format": "data", "fields": {}})", "\"type\""},
      {"d5.json", R"({"format": "data", "type": "Tuning", "fields": {"levels": [1, {"$ref": 1}]}})", "scene objects"},
      {"d6.json", R"({"format": "data", "type": "Tuning")", "d6.json:1:36: unexpected end of the text"},
      {"d7.json", R"({"format": "mystery"})", "no loader for JSON format 'mystery'"},
      {"s.json", R"({"format": "scene", "objects": []})", "not an asset"},
      {"b.blob", "bad", "corrupt blob"},
      {"x.unknown", "", "no loader"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    dir.write(c.path, c.text);
    AssetResult r = store.load(c.path);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(c.path), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(c.expect), std::string::npos) << r.error();
    // A failed load leaves nothing behind in the store, which is what lets the corrected b.blob
    // load below.
    EXPECT_FALSE(store.find(c.path));
  }
  // A fixed file loads on the next try.
  dir.write("b.blob", "good");
  EXPECT_TRUE(store.load_as<Blob>("b.blob"));
}

TEST_F(Assets, ResourcesByNameFromTheResourcesFolder) {
  dir.write("Resources/flex/intro_final.txt", "curves");
  dir.write("Resources/ResourceDB.json", R"({"format": "data", "type": "Tuning"})");
  dir.write("Resources/none.blob", "xyz");
  dir.write("Resources/none.txt", "not a blob");
  dir.write("elsewhere.txt", "outside");

  auto text = res.load<TextAsset>("flex/intro_final");
  ASSERT_TRUE(text) << text.error();
  EXPECT_EQ(text.value()->text, "curves");
  EXPECT_EQ(res.text("flex/intro_final"), text.value());
  auto db = res.find<Tuning>("ResourceDB");
  ASSERT_TRUE(db);
  EXPECT_EQ(db, store.find("Resources/ResourceDB.json"));
  // Two files are called "none"; the type asked for decides between them. The .blob file holds
  // three bytes, hence the size of 3.
  EXPECT_EQ(res.load<Blob>("none").value()->size, 3u);
  EXPECT_EQ(res.load<TextAsset>("none").value()->text, "not a blob");
  // The file exists, but outside the Resources folder, so it cannot be reached by name.
  EXPECT_FALSE(res.find<TextAsset>("elsewhere"));
  auto missing = res.load<TextAsset>("nothing/here");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("nothing/here"), std::string::npos);
  EXPECT_FALSE(res.load("", "text"));

  // Built-in assets when no file has the name; made once.
  auto b1 = res.load<Blob>("Custom/Builtin");
  ASSERT_TRUE(b1) << b1.error();
  EXPECT_EQ(b1.value()->size, 42u);
  EXPECT_EQ(res.load<Blob>("Custom/Builtin").value(), b1.value());
  // A built-in also has a path of its own, made of "builtin:", the kind, a slash and the name. It
  // leads to the same instance.
  EXPECT_EQ(store.load("builtin:blob/Custom/Builtin").value(), b1.value());
  EXPECT_EQ(made_builtins, 1);
}

TEST_F(Assets, EveryAssetOfAFolderInAStableOrder) {
  // Each file contains its own relative name, so the texts read back show which files were loaded
  // and in what order.
  for (const char* f : {"b.txt", "a10.txt", "a2.txt", "A.txt", "sub/c.txt", "skip.blob"})
    dir.write(std::string("Resources/Sequence/") + f, f);
  auto all = res.load_all<TextAsset>("Sequence");
  ASSERT_TRUE(all) << all.error();
  std::vector<std::string> names;
  for (auto& t : all.value()) names.push_back(t->text);
  // Names are ordered character by character: capitals come before small letters, and "a10" before
  // "a2" because '1' is less than '2'. Subfolders are included, while skip.blob is left out
  // because it is of another kind.
  EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "a10.txt", "a2.txt", "b.txt", "sub/c.txt"}));
  auto again = res.load_all<TextAsset>("Sequence/");
  EXPECT_EQ(again.value()[0], all.value()[0]);
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(res.load_all<TextAsset>("NoFolder").value().empty());
  dir.write("Resources/Broken/x.blob", "bad");
  auto broken = res.load_all<Blob>("Broken");
  // One broken file fails the whole call instead of being dropped from the list.
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("Resources/Broken/x.blob"), std::string::npos);
}

}  // namespace data_test
