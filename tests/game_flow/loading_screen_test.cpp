/*
 * Follows the loading screen from a static request to the arrival of the level. LoadScene and
 * SetMapTitle leave the target index and title in statics, the loading scene replaces the current
 * one at the end of a frame, and its manager picks the request up when it starts on the next
 * frame. The tests step single frames to look between these stages. Since the statics outlive a
 * world, the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "game_flow/loading_screen_manager.h"
#include "host/app/scene_manager.h"
#include "host/ui/graphic.h"
#include "tests/game_flow/loading_levels.h"
#include "tests/temp_folder.h"

namespace {
using namespace game;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60;

// The shipped loading scene at build index 1, between a menu (0) and two
// levels (2, 3).
struct LoadingScreenTest : ::testing::Test {
  // Members are destroyed in reverse order: the world goes first, then the store its scene manager
  // was given, then the folder that the store reads. Reordering them would leave the scene manager
  // with a dead store.
  test::TempFolder dir{"loading_screen_"};
  std::unique_ptr<host::AssetStore> store;
  host::World world;
  host::SceneManager* scenes = nullptr;

  void SetUp() override {
    scenes = &world.service<host::SceneManager>();
    store = test::loading_levels(dir.path(), *scenes);
    LoadingScreenManager::reset_statics();
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can rely
    // on the menu being loaded.
    ASSERT_TRUE(scenes->load_now(0));
  }
  void TearDown() override {
    LoadingScreenManager::reset_statics();
  }

  LoadingScreenManager* manager() const { return world.find_component<LoadingScreenManager>(); }
  bool loaded(const char* name) const { return world.find_scene(name) != nullptr; }
};

TEST_F(LoadingScreenTest, IndexTwoShowsHintZeroAndTheLevelActivatesOnlyOnceLoadingIsDone) {
  LoadingScreenManager::SetMapTitle("Hangar");
  LoadingScreenManager::LoadScene(*scenes, 2);
  EXPECT_EQ(scenes->background_priority(), host::LoadPriority::High);
  world.frame(kDt);  // the loading scene replaces the menu at the end of the frame
  ASSERT_EQ(scenes->active_scene_name(), "loading");
  EXPECT_FALSE(loaded("menu"));

  world.frame(kDt);  // its start
  LoadingScreenManager* m = manager();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shown_hint(), 0);
  EXPECT_EQ(m->HelpfullHintText->text, m->hinttextarray[0]);
  EXPECT_EQ(m->MapTitleText->text, "Hangar");
  ASSERT_EQ(m->hinticonarray.size(), m->hinttextarray.size());
  for (size_t i = 0; i < m->hinticonarray.size(); ++i)
    EXPECT_FLOAT_EQ(m->hinticonarray[i]->color.a, i == 0 ? 1.0f : 0.0f) << i;
  EXPECT_TRUE(m->fadeOverlay->object().active_self());
  EXPECT_TRUE(m->loadingIcon->object().active_self());
  EXPECT_FALSE(m->loadingDoneIcon->object().active_self());
  EXPECT_EQ(m->loadingText->text, "0%");

  // Frame by frame until the level replaces the loading scene.
  std::set<std::string> texts;
  bool completed = false;
  int frames = 0;
  // These are Refs and not raw pointers because the loop runs past the destruction of the loading
  // scene; a Ref then tests false, as the overlay check below expects.
  host::Ref<host::ui::Image> overlay(m->fadeOverlay.get()), bar(m->progressBar.get());
  host::Ref<host::ui::Text> text(m->loadingText.get());
  // The frame cap, 5 s, turns a load that never finishes into a failed assertion instead of a
  // hang.
  while (!loaded("level") && frames++ < 300) {
    ASSERT_TRUE(text);
    // The bar may not pass 0.9 until the text reads 100%, so the last tenth is kept for
    // completion.
    EXPECT_LE(bar->fill_amount, text->text == "100%" ? 1.0f : 0.9f);
    texts.insert(text->text);
    if (text->text == "100%") completed = true;
    world.frame(kDt);
  }
  ASSERT_TRUE(loaded("level"));
  EXPECT_TRUE(completed);              // the completion visuals came first
  EXPECT_GT(texts.size(), 3u);         // with progress steps between 0% and 100%
  EXPECT_FALSE(overlay);               // the loading scene is gone with it
  EXPECT_EQ(scenes->active_scene_name(), "level");
  EXPECT_EQ(scenes->background_priority(), host::LoadPriority::Normal);  // the scene's loading priority
}

TEST_F(LoadingScreenTest, OtherIndicesShowAnyHintAndTheTitleIsABlankUntilOneIsSet) {
  std::set<int> shown;
  // Many rounds, so that a random pick can reach each hint. Were the pick even among five hints,
  // one given hint would be missed in all 60 rounds about 1.5 times in a million.
  for (int i = 0; i < 60; ++i) {
    LoadingScreenManager::LoadScene(*scenes, 3);
    world.frame(kDt);
    world.frame(kDt);
    LoadingScreenManager* m = manager();
    ASSERT_NE(m, nullptr);
    ASSERT_GE(m->shown_hint(), 0);
    shown.insert(m->shown_hint());
    EXPECT_EQ(m->MapTitleText->text, " ");
    for (size_t k = 0; k < m->hinticonarray.size(); ++k)
      EXPECT_FLOAT_EQ(m->hinticonarray[k]->color.a, static_cast<int>(k) == m->shown_hint() ? 1.0f : 0.0f);
  }
  // Equal sizes mean that each index came up; a pick range one too short would leave the set one
  // smaller.
  EXPECT_EQ(shown.size(), manager()->hinttextarray.size());  // the last hint too
}

TEST_F(LoadingScreenTest, RequestsBeforeTheLoadingSceneStartsMergeAndTheLastWins) {
  LoadingScreenManager::SetMapTitle("Hangar");
  LoadingScreenManager::LoadScene(*scenes, 2);
  LoadingScreenManager::SetMapTitle("Laboratory");
  // No frame has run since the first request, so this one overwrites the stored index and title,
  // and a single loading scene serves both.
  LoadingScreenManager::LoadScene(*scenes, 3);
  world.frame(kDt);
  EXPECT_EQ(scenes->loaded_scene_count(), 1);
  for (int i = 0; i < 300 && !loaded("lab"); ++i) world.frame(kDt);
  EXPECT_TRUE(loaded("lab"));
  EXPECT_FALSE(loaded("level"));
  EXPECT_EQ(LoadingScreenManager::sceneToLoad, 3);      // kept after use
  EXPECT_EQ(LoadingScreenManager::maptxt, "Laboratory");
}

TEST_F(LoadingScreenTest, AdditiveModeSwitchesItsListenerOffAndUnloadsItself) {
  LoadingScreenManager::LoadScene(*scenes, 2);
  world.frame(kDt);
  LoadingScreenManager* m = manager();
  ASSERT_NE(m, nullptr);
  // The frame above brought the loading scene in, and the next one starts its manager. The mode
  // has to be set between the two, because the start acts on it.
  m->loadSceneMode = host::LoadMode::Additive;  // before its start
  host::Ref<host::AudioListener> listener(m->audioListener.get());
  bool listener_off_with_level = false;
  for (int i = 0; i < 300 && loaded("loading"); ++i) {
    world.frame(kDt);
    // Evaluated only while both scenes are loaded, so the flag also stays false if they never
    // overlap. The last overlapping frame decides it.
    if (loaded("level") && loaded("loading")) listener_off_with_level = listener && !listener->enabled();
  }
  EXPECT_TRUE(listener_off_with_level);
  EXPECT_TRUE(loaded("level"));
  EXPECT_FALSE(loaded("loading"));
}

TEST_F(LoadingScreenTest, WithoutARequestItIdlesAndALevelThatCannotLoadIsReported) {
  // Loading the scene directly bypasses LoadScene, so no target is stored. The manager then shows
  // no hint, which reads as -1, and runs no routine.
  ASSERT_TRUE(scenes->load_now(1));
  world.run_frames(30, kDt);
  EXPECT_EQ(manager()->shown_hint(), -1);
  EXPECT_EQ(world.running_routines(manager()), 0);
  EXPECT_EQ(manager()->MapTitleText->text, " ");  // the scene's own

  // The build list ends at index 3. The failed request must leave the loading scene active and its
  // routine finished, not waiting for a level that cannot come.
  LoadingScreenManager::LoadScene(*scenes, 9);  // not in the build list
  world.run_frames(30, kDt);
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "build index 9 cannot be loaded"));
  EXPECT_EQ(scenes->active_scene_name(), "loading");
  EXPECT_EQ(world.running_routines(manager()), 0);
}

}  // namespace
