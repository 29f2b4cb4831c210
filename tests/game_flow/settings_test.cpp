/*
 * Checks the shared settings object, the matching of restore lists, a precision value that follows
 * a flag, and the loading of the shipped settings record. The fixture adds a Settings component
 * inside a batch so that its record is in place when the batch ends, and clears the static
 * instance and record around each test, because the record outlives the component that brought it.
 */
#include <gtest/gtest.h>

#include "game_flow/game_settings.h"
#include "game_flow/leftovers.h"
#include "game_flow/settings.h"
#include "host/scene/world.h"

namespace {
using namespace game;

struct SettingsTest : ::testing::Test {
  host::World world;
  std::shared_ptr<GameSettings> record = std::make_shared<GameSettings>();
  void SetUp() override { Settings::reset_statics(); }
  void TearDown() override { Settings::reset_statics(); }
  Settings* make(const char* name, host::Scene& scene) {
    auto& o = world.create_object(name, &scene);
    world.begin_batch();
    auto* s = o.add<Settings>();
    // Assigned before the batch ends: the tests read Settings::instance and Settings::s as soon as
    // this returns, with no frame run in between.
    s->_settings = record;
    world.end_batch();
    return s;
  }
};

TEST_F(SettingsTest, FirstInstanceWinsAndASecondOneWarnsOnceAndSurvivesLoads) {
  host::Scene& menu = world.create_scene("menu");
  Settings* first = make("GlobalSettings", menu);
  EXPECT_EQ(Settings::instance.get(), first);
  EXPECT_EQ(Settings::s, record);

  host::Scene& level = world.create_scene("level");
  auto other = std::make_shared<GameSettings>();
  auto& o = world.create_object("GlobalSettings", &level);
  world.begin_batch();
  auto* second = o.add<Settings>();
  second->_settings = other;
  world.end_batch();
  EXPECT_EQ(world.log().count("already started"), 1u);
  EXPECT_EQ(Settings::instance.get(), first);
  EXPECT_EQ(Settings::s, record);  // not replaced by the second's record

  world.unload_scene(menu);
  world.unload_scene(level);
  host::Ref<Settings> r1(first), r2(second);
  EXPECT_TRUE(r1);
  EXPECT_TRUE(r2);
  // The object was created in menu, which is unloaded by now; it is still alive because it belongs
  // to the world's kept scene.
  EXPECT_EQ(first->object().scene(), &world.kept_scene());
}

TEST_F(SettingsTest, InstanceClearsWhenItsComponentIsDestroyed) {
  host::Scene& menu = world.create_scene("menu");
  Settings* first = make("GlobalSettings", menu);
  world.destroy_immediate(first->object());
  EXPECT_FALSE(Settings::instance);
  EXPECT_EQ(Settings::s, record);  // the record lives for the whole run
}

TEST(RestoreLists, EntriesMatchByExactNameAndSetFlagOnly) {
  // Entries 1 to 3 each break one condition: 1 has its flag set but no name, 2 the right name but
  // a clear flag, 3 a set flag but a lower-case g. Only entry 0 meets them all.
  std::vector<bool> flags{true, true, false, true};
  std::vector<std::string> names{"Guard", "", "Guard", "guard"};
  EXPECT_TRUE(restore_entry_matches(flags, names, 0, "Guard"));
  EXPECT_FALSE(restore_entry_matches(flags, names, 1, ""));   // no name never matches
  EXPECT_FALSE(restore_entry_matches(flags, names, 2, "Guard"));  // flag clear
  EXPECT_FALSE(restore_entry_matches(flags, names, 3, "Guard"));  // ordinal, case matters
  EXPECT_FALSE(restore_entry_matches(flags, names, 9, "Guard"));  // past the end
}

TEST(RestoreLists, UnequalGroupsUseTheCommonLengthAndSayItIsDamaged) {
  GameSettings g;
  g.restorenpctransforms = {true, true, true};
  g.enemynpcnames = {"a", "b"};
  g.npcspos = {{}, {}, {}};
  // Starts true so that the first call has to write false for sizes 3, 2 and 3. The second call
  // starts from false and has to write true once the third name makes them 3, 3 and 3.
  bool ok = true;
  EXPECT_EQ(restore_group_length(&ok, g.restorenpctransforms, g.enemynpcnames, g.npcspos), 2u);
  EXPECT_FALSE(ok);
  g.enemynpcnames.push_back("c");
  EXPECT_EQ(restore_group_length(&ok, g.restorenpctransforms, g.enemynpcnames, g.npcspos), 3u);
  EXPECT_TRUE(ok);
}

TEST(Leftovers, GlobalPrecisionFollowsTheButtonlessFlag) {
  GlobalSettings plain;
  EXPECT_TRUE(plain.SettingsInitialized());
  EXPECT_FLOAT_EQ(plain.getGlobalPrecision(), 32);
  host::World world;
  auto* g = world.create_object("g").add<GlobalGameSettings>();
  world.frame(0.02f);
  EXPECT_FLOAT_EQ(g->GlobalPrecision, 32);
  // A direct write to the field reaches the precision in the next frame; the setter further down
  // changes it at once, with no frame in between.
  g->ButtonlessTrigger = true;
  world.frame(0.02f);
  EXPECT_FLOAT_EQ(g->GlobalPrecision, 0.01f);
  g->setButtonLessTrigger(false);
  EXPECT_FLOAT_EQ(g->GlobalPrecision, 32);
}

}  // namespace

#include "host/data/asset_store.h"

namespace {

// The shipped record is authored data, loaded once and shared by every
// settings component that refers to it.
TEST(GameSettingsData, TheShippedRecordLoadsAsOneSharedDataObject) {
  host::AssetStore store(std::string(PROJECT_SOURCE_DIR) + "/content");
  auto a = store.load_as<game::GameSettings>("data/game_settings.json");
  ASSERT_TRUE(a) << a.error();
  auto b = store.load_as<game::GameSettings>("data/game_settings.json");
  ASSERT_TRUE(b) << b.error();
  // Compares the pointers, not the fields: two records read separately from the file would hold
  // equal values and still fail here.
  EXPECT_EQ(a.value(), b.value());
  EXPECT_TRUE(a.value()->ShowSubtitles);
  EXPECT_EQ(a.value()->playerhealth, 100);
  EXPECT_TRUE(a.value()->enemynpcnames.empty());  // nothing authored: empty lists
}

}  // namespace
