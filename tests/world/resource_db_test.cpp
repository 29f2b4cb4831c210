// The resource index: stored as a flat list, rebuilt into a tree on load,
// searched by path, name and type.
#include <gtest/gtest.h>

#include <vector>

#include "host/data/asset_store.h"
#include "host/render/image.h"
#include "host/render/texture.h"
#include "tests/temp_folder.h"
#include "world/resource_db.h"

namespace {

using game::ResourceDB;
using game::ResourceItem;
using Type = ResourceItem::Type;

// One stored item: {"name", "ext", "path", type, "objectTypeName"}.
std::string item(const std::string& name, const std::string& ext, const std::string& path, int type,
                 const std::string& object_type) {
  // The strings go in unescaped, so a name or path with a quote or a backslash would break the
  // JSON. In the type field 1 is a folder and 2 an asset.
  return R"({"name": ")" + name + R"(", "ext": ")" + ext + R"(", "path": ")" + path + R"(", "type": )" +
         std::to_string(type) + R"(, "objectTypeName": ")" + object_type + R"("})";
}

// The counts are fixed text that fits write_tree: six assets, the orphan included, and three
// folders. An index with other items still states 6 and 3.
std::string index_file(const std::vector<std::string>& items) {
  std::string list;
  // The separator goes in front of each item but the first, as JSON allows no trailing comma.
  for (const auto& i : items) list += (list.empty() ? "" : ",\n") + i;
  return R"({"format": "data", "type": "ResourceDB", "fields": {"m_FileCount": 6, "m_FolderCount": 3, "items": [)" +
         list + "]}}";
}

struct Index : ::testing::Test {
  test::TempFolder folder{"resource-index-"};
  // Read while the fixture is being built, before SetUp moves the shared store to the temporary
  // folder; TearDown needs it to put the store back.
  std::string old_folder = host::AssetStore::shared().data_folder();

  void SetUp() override { use(folder.path().string()); }
  void TearDown() override { use(old_folder); }
  // The store and the held index outlive a single test, so changing the folder also has to empty
  // the cache and drop the instance. Otherwise a look-up could answer from the previous folder. It
  // is static so that the shipped-index test can use it without the fixture.
  static void use(const std::string& data_folder) {
    host::AssetStore::shared().set_data_folder(data_folder);
    host::AssetStore::shared().clear();
    ResourceDB::m_Instance.reset();
  }
  // Writing the file does not replace an index that is already held, so write before the first
  // look-up or once the held one is gone.
  void write_index(const std::vector<std::string>& items) {
    folder.write("Resources/ResourceDB.json", index_file(items));
  }
  // A stored tree: root assets, two folders deep, a data object, a type
  // no class has and an item whose folder is missing.
  void write_tree() {
    write_index({
        item("readme", "txt", "", 2, "TextAsset"),
        item("Textures", "", "", 1, ""),
        item("sky_front", "png", "Textures", 2, "Texture"),
        item("Sky", "", "Textures", 1, ""),
        item("sky_front", "png", "Textures/Sky", 2, "Texture"),
        item("Data", "", "", 1, ""),
        item("index_copy", "json", "Data", 2, "ResourceDB"),
        item("strange", "bin", "Data", 2, "NoSuchType"),
        item("orphan", "png", "Missing", 2, "Texture"),
    });
  }
};

TEST(ResourceItemName, SplitsAtTheLastDotUnlessTheOnlyDotLeads) {
  struct Case {
    const char* file;
    const char* name;
    const char* ext;
  } cases[] = {{"sky.png", "sky", "png"}, {"sky.front.png", "sky.front", "png"}, {".hidden", ".hidden", ""},
               {"noext", "noext", ""},    {"trailing.", "trailing", ""},       {"", "", ""}};
  for (const Case& c : cases) {
    ResourceItem i(c.file, "A/B", Type::Asset, "Texture");
    EXPECT_EQ(i.Name(), c.name) << c.file;
    EXPECT_EQ(i.Ext(), c.ext) << c.file;
  }
  ResourceItem tex("sky.png", "A/B", Type::Asset, "Texture");
  // The path joins folder and name without the extension, and an empty folder adds no leading
  // slash.
  EXPECT_EQ(tex.ResourcesPath(), "A/B/sky");
  EXPECT_EQ(ResourceItem("sky.png", "", Type::Asset, "Texture").ResourcesPath(), "sky");
  EXPECT_EQ(tex.objectType, host::RuntimeType::of<host::Texture>());
  // An unknown type name leaves the type null and is not an error; such an item can still be found
  // when no type is asked for.
  EXPECT_EQ(ResourceItem("x", "", Type::Asset, "NoSuchType").objectType, nullptr);
  EXPECT_EQ(ResourceDB::ConvertPath("A\\B\\c.png"), "A/B/c.png");
}

TEST_F(Index, FindsFoldersByPathAndAssetsByNameAndType) {
  write_tree();
  std::string error;
  auto db = ResourceDB::FindInstance(&error);
  ASSERT_TRUE(db) << error;
  EXPECT_EQ(error, "");
  // FindInstance also makes the index it found the held one, so the static look-ups below search
  // this tree.
  EXPECT_EQ(&ResourceDB::Instance(), db.get());
  EXPECT_EQ(ResourceDB::FileCount(), 6);
  EXPECT_EQ(ResourceDB::FolderCount(), 3);

  ResourceItem* sky = ResourceDB::GetFolder("Textures/Sky");
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->Parent(), ResourceDB::GetFolder("Textures"));
  EXPECT_EQ(sky->Parent()->Parent(), &db->root);
  // None of these names a folder: a leading slash, the path of an asset, an unknown name, a path
  // through a missing folder, and the empty path, which does not stand for the root.
  for (const char* missing : {"/Textures", "Textures/sky_front", "Nope", "Textures/Nope/Sky", ""})
    EXPECT_EQ(ResourceDB::GetFolder(missing), nullptr) << missing;
  ResourceItem* deep = db->root.GetChild("Textures/Sky/sky_front", Type::Any);
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->ResourcesPath(), "Textures/Sky/sky_front");
  // The same path finds the asset above but gives null here, because the type filter applies to
  // the item at its end.
  EXPECT_EQ(db->root.GetChild("Textures/Sky/sky_front", Type::Folder), nullptr);

  // By name, any type: this folder's own first, then depth first.
  std::vector<std::string> found;
  for (ResourceItem* i : ResourceDB::GetAllAssets("sky_front", nullptr)) found.push_back(i->ResourcesPath());
  EXPECT_EQ(found, (std::vector<std::string>{"Textures/sky_front", "Textures/Sky/sky_front"}));

  // By type, with the is-assignable test; the root's own assets come first.
  struct Case {
    const host::RuntimeType* type;
    const char* first;
    size_t count;
  } cases[] = {
      {host::RuntimeType::of<host::TextAsset>(), "readme", 1},
      {host::RuntimeType::of<host::Texture>(), "Textures/sky_front", 2},
      {host::RuntimeType::of<host::DataObject>(), "Data/index_copy", 1},
      {host::RuntimeType::of<host::Asset>(), "readme", 4},  // not the unknown type, not the orphan
      {nullptr, "readme", 5},
  };
  // An empty name matches all names. With no type the count is 5: readme, both sky_front,
  // index_copy and strange. Asking for Asset drops strange, whose type is null, and leaves 4.
  for (const Case& c : cases) {
    ResourceItem* first = ResourceDB::GetAsset("", c.type);
    ASSERT_TRUE(first) << c.first;
    EXPECT_EQ(first->ResourcesPath(), c.first);
    size_t n = 0;
    for ([[maybe_unused]] ResourceItem* i : ResourceDB::GetAllAssets("", c.type)) ++n;
    EXPECT_EQ(n, c.count) << c.first;
  }
  // The name exists but belongs to a text asset, so name and type must both match.
  EXPECT_EQ(ResourceDB::GetAsset<host::Texture>("readme"), nullptr);
  EXPECT_EQ(ResourceDB::GetAsset("nothing", nullptr), nullptr);
  EXPECT_EQ(ResourceDB::GetAsset("orphan", nullptr), nullptr);
  // The orphan was stored last. It stays in the flat list but is linked to no parent, which is why
  // searches from the root miss it.
  EXPECT_EQ(db->items.back().Parent(), nullptr);

  // Not searching sub-folders, and searching folders themselves.
  std::vector<std::string> top;
  for (ResourceItem* i : db->root.GetChilds("", Type::Any, false, nullptr)) top.push_back(i->Name());
  // Children do not come in stored order: readme was stored first but follows both folders, and
  // Data comes before Textures.
  EXPECT_EQ(top, (std::vector<std::string>{"Data", "Textures", "readme"}));
  EXPECT_EQ(db->root.GetChilds("Sky", Type::Folder, true, nullptr).next(), sky);
  EXPECT_EQ(deep->GetChilds("", Type::Any, true, nullptr).next(), nullptr);  // an asset has none
}

TEST_F(Index, AnAssetFoundInTheIndexLoadsFromTheStore) {
  host::Texture t(2, 1);
  t.set_pixel(1, 0, host::Color{1, 0, 0, 1});
  const auto png = host::encode_png(t);
  // Just one of the two indexed sky_front items gets a real file, so the test can tell being
  // indexed from being loadable.
  folder.write("Resources/Textures/sky_front.png", std::string(png.begin(), png.end()));
  write_tree();
  // Two textures share this name; the one nearer the root is returned, and that is the one with
  // the file.
  ResourceItem* i = ResourceDB::GetAsset<host::Texture>("sky_front");
  ASSERT_TRUE(i);
  auto tex = i->Load<host::Texture>();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 2);
  EXPECT_EQ(ResourceDB::GetAllAssets<host::Texture>("sky_front").next(), i);
  EXPECT_EQ(ResourceDB::GetFolder("Textures/Sky")->GetChild("sky_front", Type::Asset)->Load<host::Texture>(),
            nullptr);  // indexed, but no such file
}

TEST_F(Index, TwoItemsOfOneNameInAFolderStopTheRebuildThere) {
  // The png and the txt clash although their extensions differ, because an item's path leaves the
  // extension out.
  write_index({
      item("Textures", "", "", 1, ""),
      item("a", "png", "Textures", 2, "Texture"),
      item("a", "txt", "Textures", 2, "TextAsset"),
      item("later", "png", "", 2, "Texture"),
  });
  std::string error;
  auto db = ResourceDB::FindInstance(&error);
  // The index is still returned along with the error, so a caller that tests only the pointer will
  // miss the report. The number in items[2] counts from zero.
  ASSERT_TRUE(db);
  EXPECT_NE(error.find("Resources/ResourceDB.json"), std::string::npos) << error;
  EXPECT_NE(error.find("items[2]"), std::string::npos) << error;
  EXPECT_NE(error.find("\"a\""), std::string::npos) << error;
  // What was linked before the clash stays usable, while the item after it was never reached.
  EXPECT_EQ(db->root.GetChild("Textures/a", Type::Asset)->Ext(), "png");
  EXPECT_EQ(ResourceDB::GetAsset("later", nullptr), nullptr);
}

TEST_F(Index, ABrokenIndexFileIsReportedAndAnEmptyIndexServes) {
  folder.write("Resources/ResourceDB.json",
               R"({"format": "data", "type": "ResourceDB", "fields": {"items": [{"name": 3}]}})");
  std::string error;
  // The name is a number where a string belongs, so unlike the name clash above this gives no
  // index at all. Instance() then falls back to an empty one, so callers of the static look-ups
  // need no null check on the index.
  EXPECT_EQ(ResourceDB::FindInstance(&error), nullptr);
  EXPECT_NE(error.find("ResourceDB.json"), std::string::npos) << error;
  EXPECT_NE(error.find("items"), std::string::npos) << error;
  ResourceDB& db = ResourceDB::Instance();
  EXPECT_TRUE(db.items.empty());
  EXPECT_EQ(ResourceDB::GetFolder("Textures"), nullptr);
}

TEST_F(Index, TheHeldInstanceIsTheLastMadeThatStillLives) {
  // No stored index: one empty instance is made and kept.
  ResourceDB& made = ResourceDB::Instance();
  EXPECT_EQ(&ResourceDB::Instance(), &made);
  EXPECT_EQ(ResourceDB::FileCount(), 0);
  {
    auto own = host::DataObject::create<ResourceDB>();
    // Creating an index is enough to make it the held one, in place of the empty instance made
    // above.
    EXPECT_EQ(&ResourceDB::Instance(), own.get());
    // Items added in code are linked before the next look-up.
    own->items.emplace_back("Sky", "", Type::Folder, "");
    own->items.emplace_back("front.png", "Sky", Type::Asset, "Texture");
    ASSERT_TRUE(ResourceDB::GetFolder("Sky"));
    EXPECT_EQ(ResourceDB::GetAsset<host::Texture>("front")->Parent(), ResourceDB::GetFolder("Sky"));
    // Adding this many items can move the list's storage, so links made earlier may no longer
    // hold. Both sides of the next check are looked up afresh; do not keep an item pointer across
    // an addition.
    for (int i = 0; i < 64; ++i) own->items.emplace_back("f" + std::to_string(i) + ".png", "Sky", Type::Asset, "Texture");
    EXPECT_EQ(ResourceDB::GetAsset("front", nullptr)->Parent(), ResourceDB::GetFolder("Sky"));
  }
  // Gone: the next call finds the stored index.
  write_index({item("Sky", "", "", 1, "")});
  // With `own` destroyed at the end of its block, the call does not return to the first empty
  // instance but reads the file just written. The single item proves it, as `own` held 66.
  ResourceDB& stored = ResourceDB::Instance();
  EXPECT_TRUE(ResourceDB::GetFolder("Sky"));
  EXPECT_EQ(stored.items.size(), 1u);
}

// The index shipped with the game names only assets that load as their type.
TEST(ShippedIndex, EveryIndexedAssetLoadsAsItsType) {
  const std::string old_folder = host::AssetStore::shared().data_folder();
  Index::use(std::string(PROJECT_SOURCE_DIR) + "/content");
  std::string error;
  auto db = ResourceDB::FindInstance(&error);
  ASSERT_TRUE(db) << error;
  EXPECT_EQ(error, "");
  int files = 0, folders = 0;
  for (const ResourceItem& i : db->items) {
    if (i.type == Type::Folder) {
      ++folders;
      // Comparing addresses shows that the path leads back to this very item, not to another of
      // the same path.
      EXPECT_EQ(ResourceDB::GetFolder(i.ResourcesPath()), &i);
      continue;
    }
    ++files;
    ASSERT_TRUE(i.objectType) << i.ResourcesPath() << ": " << i.objectTypeName;
    // Loaded as the base type, so an asset of the wrong kind is still found and can be named in
    // the message below.
    auto loaded = host::resources().find<host::Asset>(i.ResourcesPath());
    ASSERT_TRUE(loaded) << i.ResourcesPath();
    const host::Asset& a = *loaded;
    // Applied to a reference to a polymorphic class, typeid gives the type of the actual object,
    // not Asset.
    const host::RuntimeType* actual = host::RuntimeType::of(typeid(a));
    ASSERT_TRUE(actual) << i.ResourcesPath();
    // A class derived from the indexed type passes as well.
    EXPECT_TRUE(actual->is_assignable_to(*i.objectType)) << i.ResourcesPath() << " is a " << actual->name();
  }
  // The stored totals must agree with the list itself, so an edit to the shipped index has to
  // update both.
  EXPECT_EQ(files, db->m_FileCount);
  EXPECT_EQ(folders, db->m_FolderCount);
  Index::use(old_folder);
}

}  // namespace
