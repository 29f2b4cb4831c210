#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/anim/animator.h"
#include "host/data/resources.h"
#include "host/data/scene_file.h"
#include "host/render/image.h"
#include "host/render/material.h"
#include "host/render/texture.h"

namespace app_test {
using namespace host;

namespace {
struct Loaders : ::testing::Test {
  std::string folder;
  std::unique_ptr<AssetStore> store;
  void SetUp() override {
    char pattern[] = "/tmp/host-loaders-XXXXXX";
    folder = mkdtemp(pattern);
    store = std::make_unique<AssetStore>(folder);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  void write(const std::string& rel, const std::string& bytes) {
    auto p = std::filesystem::path(folder) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  void write_png(const std::string& rel, Color c) {
    Texture t(2, 1);
    t.set_pixel(0, 0, c);
    t.set_pixel(1, 0, c);
    std::vector<uint8_t> png = encode_png(t);
    ASSERT_FALSE(png.empty());
    write(rel, std::string(png.begin(), png.end()));
  }
};
}  // namespace

TEST_F(Loaders, TexturesOfAFolderShadersByNameAndBrokenPictures) {
  write_png("Resources/Sequence/frame_02.png", Color::green());
  write_png("Resources/Sequence/frame_01.png", Color::red());
  write("Resources/Sequence/notes.txt", "not a texture");
  Resources res(*store);
  auto frames = res.load_all<Texture>("Sequence");
  ASSERT_TRUE(frames) << frames.error();
  ASSERT_EQ(frames->size(), 2u);
  EXPECT_EQ(frames.value()[0]->name, "frame_01");
  EXPECT_EQ(frames.value()[0]->get_pixel(0, 0), Color::red());
  EXPECT_EQ(frames.value()[1]->width(), 2);
  EXPECT_EQ(res.find<Texture>("Sequence/frame_02"), frames.value()[1]);

  Shader::add("Custom/DepthShader");
  auto depth = res.load<Shader>("Custom/DepthShader");
  ASSERT_TRUE(depth) << depth.error();
  EXPECT_EQ(depth.value(), Shader::find("Custom/DepthShader"));
  EXPECT_FALSE(res.load<Shader>("Custom/NoSuchShader"));

  write("Resources/bad.png", "garbage");
  auto bad = res.load<Texture>("bad");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("Resources/bad.png"), std::string::npos) << bad.error();
}

TEST_F(Loaders, ScenesReferToAnimatorGraphsAndTextures) {
  std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/content/animators/example.json");
  write("animators/example.json", std::string(std::istreambuf_iterator<char>(in), {}));
  write_png("textures/t.png", Color::blue());
  write("scene.json", R"({"format": "scene", "objects": [
      {"name": "A", "components": [{"type": "Animator", "fields": {"graph": {"$asset": "animators/example.json"}}}]},
      {"name": "B", "components": [{"type": "Animator", "fields": {"graph": {"$asset": "animators/example.json"}}}]}]})");
  World w;
  auto s = load_scene_file(w, "scene.json", *store);
  ASSERT_TRUE(s) << s.error();
  auto a = w.find("A")->get<Animator>()->graph;
  ASSERT_TRUE(a);
  EXPECT_EQ(a, w.find("B")->get<Animator>()->graph);
  EXPECT_EQ(a->path, "animators/example.json");
  EXPECT_TRUE(store->load_as<Texture>("textures/t.png"));

  write("broken.json", R"({"format": "scene", "objects": [
      {"name": "A", "components": [{"type": "Animator", "fields": {"graph": {"$asset": "animators/bad.json"}}}]}]})");
  write("animators/bad.json", R"({"layers": 3})");
  auto broken = load_scene_file(w, "broken.json", *store);
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("field 'graph'"), std::string::npos) << broken.error();
  EXPECT_NE(broken.error().find("animators/bad.json"), std::string::npos) << broken.error();
}

}  // namespace app_test
