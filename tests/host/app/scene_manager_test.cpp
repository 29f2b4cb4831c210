#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/app/build_list.h"
#include "host/app/frame_driver.h"
#include "host/app/scene_manager.h"
#include "tests/temp_folder.h"

namespace app_test {
using namespace host;

std::vector<std::string>* journal = nullptr;

// Notes its creation and destruction under its object's name.
class Marker : public Component {
  HOST_TYPE(Marker)
 public:
  std::string note;
  void on_create() override {
    if (journal) journal->push_back("create " + note);
  }
  void on_destroy() override {
    if (journal) journal->push_back("destroy " + note);
  }
};
HOST_REGISTER(Marker, Component) { t.field("note", &Marker::note); }

namespace {

std::string scene_text(const std::string& note) {
  return R"({"format": "scene", "objects": [{"name": ")" + note + R"(", "components": [{"type": "Marker", "fields": {"note": ")" +
         note + R"("}}]}]})";
}

struct Scenes : ::testing::Test {
  test::TempFolder folder{"host-app-"};
  std::unique_ptr<AssetStore> store;
  World world;
  SceneManager* scenes = nullptr;
  std::vector<std::string> log;

  void SetUp() override {
    store = std::make_unique<AssetStore>(folder.path());
    folder.write("scenes/menu.json", scene_text("menu"));
    folder.write("scenes/loading.json", scene_text("loading"));
    folder.write("scenes/level.json", scene_text("level"));
    folder.write("scenes/broken.json", R"({"format": "scene", "objects": [{"name": "x", "components": [{"type": "Gone"}]}]})");
    folder.write("build_list.json", R"({"format": "build_list", "version": 1,
        "scenes": ["scenes/menu.json", "scenes/loading.json", "scenes/level.json", "scenes/broken.json"]})");
    scenes = &world.service<SceneManager>();
    scenes->set_store(*store);
    auto list = BuildList::read("build_list.json", *store);
    ASSERT_TRUE(list) << list.error();
    scenes->set_build_list(list.value());
    journal = &log;
  }
  void TearDown() override {
    journal = nullptr;
  }
  std::vector<std::string> loaded_names() const {
    std::vector<std::string> out;
    for (const auto& s : world.scenes())
      if (!s->kept()) out.push_back(s->name);
    return out;
  }
};

}  // namespace

TEST(BuildLists, ReadsScenesByIndexAndName) {
  auto list = BuildList::parse(R"({"format": "build_list", "scenes": ["scenes/a.json", "other/b.json"]})", "bl.json");
  ASSERT_TRUE(list) << list.error();
  EXPECT_EQ(list->size(), 2);
  EXPECT_EQ(list->name(1), "b");
  EXPECT_EQ(list->index_of("b"), 1);
  EXPECT_EQ(list->index_of("scenes/a.json"), 0);
  EXPECT_EQ(list->index_of("c"), -1);
  EXPECT_EQ(list->path(2), "");
  EXPECT_EQ(list->path(-1), "");
  for (const char* bad : {R"({"scenes": "a.json"})", R"({"scenes": ["a.json", "x/a.json"]})", R"({"scenes": [1]})",
                          R"({"format": "scene", "scenes": []})", R"({"scenes": [], "extra": 1})", "[1,",
                          R"({"scenes": ["01.json", "a/01.json.json"]})"}) {
    auto r = BuildList::parse(bad, "bl.json");
    EXPECT_FALSE(r) << bad;
    EXPECT_NE(r.error().find("bl.json"), std::string::npos);
  }
}

TEST_F(Scenes, TheLastDirectLoadOfAFrameWins) {
  ASSERT_TRUE(scenes->load_now(0));
  EXPECT_EQ(scenes->active_scene_name(), "menu");
  EXPECT_EQ(scenes->active_scene_build_index(), 0);
  log.clear();
  EXPECT_TRUE(scenes->load(1));
  EXPECT_TRUE(scenes->load("level"));
  EXPECT_EQ(loaded_names(), std::vector<std::string>{"menu"});  // not before the end of the frame
  world.frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"destroy menu", "create level"}));
  EXPECT_EQ(loaded_names(), std::vector<std::string>{"level"});
  EXPECT_EQ(scenes->active_scene_name(), "level");
  EXPECT_EQ(scenes->active_scene_build_index(), 2);
  EXPECT_FALSE(scenes->load(9));
  EXPECT_FALSE(scenes->load("nowhere"));
}

TEST_F(Scenes, HeldActivationStopsAtNinetyPercentUntilAllowed) {
  ASSERT_TRUE(scenes->load_now(1));
  auto op = scenes->load_async(2);
  op->set_allow_activation(false);
  EXPECT_EQ(op->progress(), 0.0f);
  std::vector<float> seen;
  for (int i = 0; i < 20; ++i) {
    world.frame(0.02f);
    seen.push_back(op->progress());
  }
  EXPECT_FALSE(op->is_done());
  EXPECT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(loaded_names(), std::vector<std::string>{"loading"});
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GT(seen.front(), 0.0f);
  EXPECT_LT(seen.front(), 0.9f);  // it takes a few frames
  op->set_allow_activation(true);
  world.frame(0.02f);
  EXPECT_TRUE(op->is_done());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(loaded_names(), std::vector<std::string>{"level"});
  EXPECT_EQ(op->scene(), world.active_scene());
  EXPECT_EQ(scenes->active_scene_build_index(), 2);
}

TEST_F(Scenes, AHigherBackgroundPriorityLoadsInFewerFrames) {
  auto frames_to_finish = [&](LoadPriority p) {
    scenes->set_background_priority(p);
    auto op = scenes->load_async("menu", LoadMode::Additive);
    int n = 0;
    while (!op->is_done() && n < 100) {
      world.frame(0.02f);
      ++n;
    }
    EXPECT_TRUE(op->is_done());
    return n;
  };
  int high = frames_to_finish(LoadPriority::High);
  int low = frames_to_finish(LoadPriority::Low);
  EXPECT_LT(high, low);
  EXPECT_EQ(scenes->background_priority(), LoadPriority::Low);
}

TEST_F(Scenes, AdditiveLoadsAddAndUnloadByName) {
  ASSERT_TRUE(scenes->load_now("menu"));
  auto op = scenes->load_async("loading", LoadMode::Additive);
  while (!op->is_done()) world.frame(0.02f);
  EXPECT_EQ(loaded_names(), (std::vector<std::string>{"menu", "loading"}));
  EXPECT_EQ(scenes->active_scene_name(), "menu");  // additive leaves the active scene
  ASSERT_TRUE(scenes->load_now(2, LoadMode::Additive));
  EXPECT_EQ(scenes->loaded_scene_count(), 3);
  log.clear();
  EXPECT_TRUE(scenes->unload("loading"));
  EXPECT_FALSE(scenes->unload("nothing"));
  EXPECT_EQ(scenes->loaded_scene_count(), 3);  // at the end of the frame
  world.frame(0.02f);
  EXPECT_EQ(log, std::vector<std::string>{"destroy loading"});
  EXPECT_EQ(loaded_names(), (std::vector<std::string>{"menu", "level"}));
}

TEST_F(Scenes, ObjectsKeptAcrossLoadsSurviveSingleLoads) {
  ASSERT_TRUE(scenes->load_now("menu"));
  SceneObject* menu = world.find("menu");
  ASSERT_TRUE(menu);
  world.keep_across_loads(*menu);
  SceneObject& music = world.create_object("GameMusic");
  world.keep_across_loads(music);
  auto op = scenes->load_async("level");
  while (!op->is_done()) world.frame(0.02f);
  EXPECT_EQ(world.find("menu"), menu);
  EXPECT_EQ(world.find("GameMusic"), &music);
  EXPECT_TRUE(world.find("level"));
  EXPECT_EQ(loaded_names(), std::vector<std::string>{"level"});
  ASSERT_TRUE(scenes->load_now("loading"));
  EXPECT_EQ(world.find("menu"), menu);
}

TEST_F(Scenes, AFailedLoadChangesNothing) {
  ASSERT_TRUE(scenes->load_now("menu"));
  auto now = scenes->load_now("broken");
  ASSERT_FALSE(now);
  EXPECT_NE(now.error().find("scenes/broken.json"), std::string::npos);
  EXPECT_NE(now.error().find("unknown component type 'Gone'"), std::string::npos);

  scenes->load("broken");
  world.frame(0.02f);
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "unknown component type 'Gone'"));

  auto op = scenes->load_async("broken");
  for (int i = 0; i < 10 && !op->is_done(); ++i) world.frame(0.02f);
  EXPECT_TRUE(op->is_done());
  EXPECT_TRUE(op->failed());
  EXPECT_FALSE(op->scene());
  EXPECT_TRUE(scenes->load_async(42)->failed());

  EXPECT_EQ(loaded_names(), std::vector<std::string>{"menu"});
  EXPECT_EQ(scenes->active_scene_name(), "menu");
  EXPECT_TRUE(world.find("menu"));
}

TEST_F(Scenes, TheActiveScenesFixedStepHoldsWhileItIsActive) {
  folder.write("scenes/fine.json", R"({"format": "scene", "settings": {"fixed_step": 0.01}, "objects": []})");
  folder.write("scenes/coarse.json", R"({"format": "scene", "settings": {"fixed_step": 0.05}, "objects": []})");
  struct Case {
    const char* load;
    LoadMode mode;
    float step;  // the step that then holds
  } cases[] = {
      {"scenes/fine.json", LoadMode::Single, 0.01f},
      {"scenes/coarse.json", LoadMode::Additive, 0.01f},  // an additive scene leaves it
      {"scenes/menu.json", LoadMode::Single, 0.02f},      // a scene without the key runs 0.02
      {"scenes/coarse.json", LoadMode::Single, 0.05f},
      {"scenes/level.json", LoadMode::Additive, 0.05f},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(scenes->load_file_now(c.load, c.mode)) << c.load;
    const int64_t before = world.step_count();
    world.frame(0.1f);
    EXPECT_FLOAT_EQ(world.time().fixed_delta, c.step) << c.load;
    EXPECT_EQ(world.step_count() - before, std::lround(0.1f / c.step)) << c.load;
  }
  // The scene that becomes active when the active one goes brings its step.
  ASSERT_TRUE(scenes->load_file_now("scenes/fine.json", LoadMode::Additive));
  EXPECT_TRUE(scenes->unload("coarse"));
  world.frame(0.02f);
  EXPECT_EQ(scenes->active_scene_name(), "level");
  EXPECT_FLOAT_EQ(world.time().fixed_delta, 0.02f);
}

TEST_F(Scenes, TheMainManagerIsTheNewestLiveOne) {
  EXPECT_EQ(SceneManager::main(), scenes);
  {
    World other;
    auto& second = other.service<SceneManager>();
    EXPECT_EQ(SceneManager::main(), &second);
  }
  EXPECT_EQ(SceneManager::main(), scenes);

  // After a reset only managers made since count.
  World older;
  older.service<SceneManager>();
  SceneManager::reset_main();
  EXPECT_EQ(SceneManager::main(), nullptr);
  World newer;
  auto& fresh = newer.service<SceneManager>();
  EXPECT_EQ(SceneManager::main(), &fresh);
}

TEST_F(Scenes, TheFrameDriverStopsOnAQuitRequest) {
  auto& driver = world.service<FrameDriver>();
  EXPECT_EQ(driver.run_seconds(0.5f, 0.1f), 5);
  EXPECT_EQ(driver.run_frames(3), 3);
  driver.request_quit(3);
  EXPECT_EQ(driver.run_frames(10), 0);
  EXPECT_EQ(driver.exit_code(), 3);
  EXPECT_EQ(world.time().frame, 8);
}

}  // namespace app_test
