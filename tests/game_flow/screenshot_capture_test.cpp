#include "game_flow/screenshot_capture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/io/files.h"
#include "host/render/camera.h"
#include "host/render/image.h"
#include "host/render/render_world.h"
#include "host/scene/world.h"
#include "tests/temp_folder.h"

namespace screenshot_test {

using game::CaptureMethod;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60;

// Draws into whatever its camera renders into, since there is no rasteriser:
// a gradient shifted by `seed` over the whole target, or a red block in the
// lower left quarter.
class Painter : public host::Component {
  HOST_TYPE(Painter)
 public:
  int seed = 0;
  bool block = false;
  void on_after_render(host::Camera& camera) override {
    host::Texture& t = camera.target_texture ? *camera.target_texture : world().service<host::RenderWorld>().screen();
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        if (block) {
          if (x < t.width() / 2 && y < t.height() / 2) t.set_pixel(x, y, {1, 0, 0, 1});
          continue;
        }
        const auto byte = [](int v) { return static_cast<float>(v % 256) / 255.0f; };
        t.set_pixel(x, y, {byte(x * 4 + seed), byte(y * 5), byte(x + y + seed * 3), byte(x * y)});
      }
  }
};
HOST_REGISTER(Painter, host::Component) {}

// A 64x48 screen drawn by two cameras (the second adds to the first), a
// mirror camera that renders into its own texture, and the capture.
class ScreenShot : public ::testing::Test {
 protected:
  test::TempFolder dir{"screenshot_"};
  host::Files previous;
  host::World world;
  Painter* gradient = nullptr;
  host::Camera* mirror = nullptr;
  std::shared_ptr<host::RenderTexture> mirror_texture = std::make_shared<host::RenderTexture>(16, 16);
  game::ScreenShotCapture* capture = nullptr;

  std::string kept_temp;
  bool had_temp = false;

  void SetUp() override {
    // The screen capture's numbered temporary files go to TEMP: keep them
    // apart from other test processes running at the same time.
    if (const char* t = getenv("TEMP")) {
      had_temp = true;
      kept_temp = t;
    }
    setenv("TEMP", dir.path().c_str(), 1);
    previous = host::set_files(host::Files(dir / "persistent", dir / "data"));
    world.service<host::RenderWorld>().set_screen_size(64, 48);
    world.begin_batch();
    auto& main = world.create_object("Main Camera");
    main.tag = "MainCamera";
    main.add<host::Camera>()->clear_mode = host::ClearMode::SolidColor;
    gradient = main.add<Painter>();
    auto& over = world.create_object("Overlay Camera");
    auto* c = over.add<host::Camera>();
    c->clear_mode = host::ClearMode::Nothing;
    c->depth = 1;
    over.add<Painter>()->block = true;
    auto* m = world.create_object("Mirror Camera").add<host::Camera>();
    m->clear_mode = host::ClearMode::Depth;
    m->depth = -1;
    m->target_texture = mirror_texture;
    mirror = m;
    capture = world.create_object("Capture").add<game::ScreenShotCapture>();
    world.end_batch();
    world.run_frames(1, kDt);
  }
  void TearDown() override {
    host::set_files(previous);
    if (had_temp)
      setenv("TEMP", kept_temp.c_str(), 1);
    else
      unsetenv("TEMP");
  }

  // The screen's bytes without alpha, as the render layer holds them now.
  std::vector<uint8_t> screen_rgb() {
    const auto& raw = world.service<host::RenderWorld>().screen().raw_data();
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < raw.size(); i += 4) rgb.insert(rgb.end(), raw.begin() + i, raw.begin() + i + 3);
    return rgb;
  }
  fs::path persistent(const std::string& name) { return dir / "persistent" / name; }
  // The file read back through the image layer.
  std::unique_ptr<host::Texture> read_back(const std::string& name) {
    auto t = std::make_unique<host::Texture>(1, 1, host::TextureFormat::RGB24);
    std::string error;
    EXPECT_TRUE(host::decode_png(host::read_whole_file(persistent(name)), *t, &error)) << error;
    return t;
  }
};

struct Way {
  const char* name;
  int method;
  int frames;  // until the file is there: 0 at once, else after that many frames
};

// An asynchronous way holds the frame rendered after the call (the gradient
// changes between the call and that frame, and again after it).
TEST_F(ScreenShot, EachWayWritesAPngOfTheScreenSizeWithThePixelsTheRenderLayerHolds) {
  const Way ways[] = {
      {"AppCapture_Asynch", 0, 1},
      {"AppCapture_Synch", 1, 0},
      {"ReadPixels_Asynch", 2, 2},
      {"ReadPixels_Synch", 3, 0},
      {"RenderToTex_Asynch", 4, 2},
      {"RenderToTex_Synch", 5, 0},
      {"7 counts as RenderToTex_Synch", 7, 0},
  };
  int seed = 0;
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    const std::string name = "shot_" + std::to_string(w.method) + ".png";
    std::vector<uint8_t> expected = screen_rgb();
    capture->SaveScreenshot(static_cast<CaptureMethod>(w.method), name);
    if (w.frames > 0) {
      EXPECT_FALSE(fs::exists(persistent(name)));
      gradient->seed = ++seed;
      world.run_frames(1, kDt);
      expected = screen_rgb();
      gradient->seed = ++seed;
      if (w.frames > 1) {
        EXPECT_FALSE(fs::exists(persistent(name)));
        world.run_frames(w.frames - 1, kDt);
      }
    }
    ASSERT_TRUE(fs::exists(persistent(name)));
    auto shot = read_back(name);
    EXPECT_EQ(shot->width(), 64);
    EXPECT_EQ(shot->height(), 48);
    EXPECT_EQ(shot->format(), host::TextureFormat::RGB24);
    EXPECT_TRUE(shot->raw_data() == expected);
    // The render target of the mirror and the texture pixels are read from stay as they were.
    EXPECT_EQ(mirror->target_texture, mirror_texture);
    EXPECT_FALSE(world.service<host::RenderWorld>().active_texture());
    EXPECT_FALSE(world.log().contains(host::LogLevel::Error, ""));
    world.run_frames(1, kDt);
  }
}

TEST_F(ScreenShot, TheScreenCaptureGoesThroughNumberedTemporaryFilesThatItDeletes) {
  test::TempFolder temp{"screenshot_temp_"};
  const char* old = getenv("TEMP");
  const std::string kept = old ? old : "";
  setenv("TEMP", temp.path().c_str(), 1);
  std::vector<fs::path> written;
  host::files().set_write_observer([&](const fs::path& p, const host::FileError*) { written.push_back(p); });
  game::ScreenShotCapture::tempFileCount = 0;
  for (int i = 0; i < 3; ++i) {
    auto picture = capture->GetScreenshot(CaptureMethod::AppCapture_Synch);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->raw_data() == screen_rgb());
  }
  if (old)
    setenv("TEMP", kept.c_str(), 1);
  else
    unsetenv("TEMP");
  ASSERT_EQ(written.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(written[i].string(), (temp / ("screenshotBuffer" + std::to_string(i) + ".png")).string());
  EXPECT_EQ(game::ScreenShotCapture::tempFileCount, 3);
  EXPECT_TRUE(fs::is_empty(temp.path()));
  for (CaptureMethod m :
       {CaptureMethod::AppCapture_Asynch, CaptureMethod::ReadPixels_Asynch, CaptureMethod::RenderToTex_Asynch})
    EXPECT_FALSE(capture->GetScreenshot(m));
}

TEST_F(ScreenShot, ANameThatIsNotAPlainFileNameOrAFailedWriteIsAnErrorAndWritesNothing) {
  const std::string names[] = {"../escape.png", "shots/a.png", "/tmp/a.png", "", "..", std::string("a\0b.png", 7)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    world.log().clear();
    capture->SaveScreenshot(CaptureMethod::ReadPixels_Synch, name);
    capture->SaveScreenshot(CaptureMethod::ReadPixels_Asynch, name);
    world.run_frames(2, kDt);
    EXPECT_EQ(world.log().count("ScreenShotCapture: no screenshot written"), 2u);
  }
  EXPECT_FALSE(fs::exists(dir / "escape.png"));
  EXPECT_FALSE(fs::exists(dir / "persistent"));

  // The persistent folder is a file: every way reports the failed write.
  dir.write("persistent", "not a folder");
  for (int m = 0; m < 6; ++m) {
    SCOPED_TRACE(m);
    world.log().clear();
    capture->SaveScreenshot(static_cast<CaptureMethod>(m), "shot.png");
    world.run_frames(2, kDt);
    EXPECT_EQ(world.log().count("shot.png"), 1u);
    EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "shot.png"));
  }
}

}  // namespace screenshot_test
