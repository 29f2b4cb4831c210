// Texture sequences played on a material slot, stepped by the world.
#include <gtest/gtest.h>

#include "game_flow/objective_complete_trigger.h"
#include "host/data/asset_store.h"
#include "host/render/image.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "tests/temp_folder.h"
#include "world/image_sequence_texture_array.h"

namespace {

using game::ImageSequenceTextureArray;

struct Sequence : ::testing::Test {
  test::TempFolder folder{"sequence-"};
  // The asset store is shared by the whole process, so its folder is remembered before make()
  // redirects it, and TearDown() puts it back for later tests.
  std::string old_folder = host::AssetStore::shared().data_folder();
  host::World world;
  ImageSequenceTextureArray* seq = nullptr;
  game::ObjectiveCompleteTrigger* objective = nullptr;
  std::shared_ptr<host::Texture> rest = std::make_shared<host::Texture>(1, 1);

  void TearDown() override { host::AssetStore::shared().set_data_folder(old_folder); }

  // `frames` one-pixel frames whose red channel is their index / 255.
  void make(int frames, float fps, const std::string& dir = "Seq") {
    for (int i = 0; i < frames; ++i) {
      host::Texture t(1, 1);
      t.set_pixel(0, 0, host::Color{i / 255.0f, 0, 0, 1});
      auto png = host::encode_png(t);
      char file[40];
      // The zero padding keeps name order equal to frame order: unpadded, frame_10 would sort
      // before frame_2.
      std::snprintf(file, sizeof file, "/frame_%03d.png", i);
      folder.write("Resources/" + dir + file, std::string(png.begin(), png.end()));
    }
    host::AssetStore::shared().set_data_folder(folder.path().string());
    host::SceneObject& o = world.create_object("screen");
    auto* r = o.add<host::MeshRenderer>();
    std::vector<std::shared_ptr<host::Material>> mats;
    // Only slot 3 starts with the resting texture while slot 0 is animated, so a -1 from shown()
    // means goMaterial holds what began in slot 3.
    for (int i = 0; i < 4; ++i) mats.push_back(std::make_shared<host::Material>());
    mats[3]->set_main_texture(rest);
    r->set_shared_materials(mats);
    objective = world.create_object("objective").add<game::ObjectiveCompleteTrigger>();
    seq = o.add<ImageSequenceTextureArray>();
    seq->Directory = dir;
    seq->materialindextoanimate = 0;
    seq->fps = fps;
    seq->objectivecompletetriggerscript.reset(objective);
    step();
  }
  void step() { world.frame(world.time().fixed_delta); }
  // Index of the frame on the material, -1 for the resting texture.
  int shown() {
    auto t = seq->goMaterial->main_texture();
    if (t == rest) return -1;
    // Half is added before the cut to int because 7 / 255 * 255 may come back a hair under 7; -2
    // marks a material with no texture.
    return t ? static_cast<int>(t->get_pixel(0, 0).r * 255 + 0.5f) : -2;
  }
};

TEST_F(Sequence, LockedShowsTheRestingSlotAndPlayShowsFrameKAtTimeKOverFps) {
  struct Case {
    int frames;
    float fps;
  };
  for (Case c : {Case{30, 15}, Case{10, 5}}) {
    SCOPED_TRACE(c.fps);
    // Each case gets its own directory, Seq30 then Seq10; in a common one the first case's files
    // would spoil the second's count.
    make(c.frames, c.fps, "Seq" + std::to_string(c.frames));
    ASSERT_EQ(seq->textures.size(), static_cast<size_t>(c.frames));
    seq->PlayTextureAnim();  // locked: nothing
    step();
    EXPECT_EQ(shown(), -1);
    seq->Unlock();
    seq->PlayTextureAnim();
    const float t0 = world.time().fixed_time;
    float last_time = 0;
    for (int i = 0; i < 2000 && seq->animisplaying; ++i) {
      step();
      const float t = world.time().fixed_time - t0;
      // On the step that ends playback the resting texture may already be back, and its -1 must
      // not be held against the bounds.
      if (seq->animisplaying || shown() >= 0) {
        const int k = shown();
        // Each frame lasts at least 1/fps, and at most one step and a frame more.
        EXPECT_LE(k, static_cast<int>(t * c.fps) + 1) << t;
        // The divisor allows each frame up to three steps beyond 1/fps. With a step of 0.02 s at
        // 15 fps it is 1.9, so at t = 1 the frame must lie between 7 - 1 = 6 and 15 + 1 = 16.
        EXPECT_GE(k, static_cast<int>(t * c.fps / (1 + 3 * world.time().fixed_delta * c.fps)) - 1) << t;
      }
      last_time = t;
    }
    EXPECT_FALSE(seq->animisplaying);
    EXPECT_EQ(seq->frameCounter, c.frames - 1);
    EXPECT_GT(last_time, (c.frames - 1) / c.fps);
    EXPECT_EQ(objective->fired_count(), 1);
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(objective->fired_count(), 1) << "completed once";
    EXPECT_EQ(shown(), -1) << "back on the resting texture";
    world.destroy(seq->object());
  }
}

// Uncut, 300 frames at 15 fps would run 20 seconds; cut at 1 second the counter stands near 15,
// and the bound of 20 leaves some slack.
TEST_F(Sequence, CutAtItsLongestPlayingTime) {
  make(300, 15);
  seq->timetoplay = 1;
  seq->Unlock();
  seq->PlayTextureAnim();
  for (int i = 0; i < 200 && seq->animisplaying; ++i) step();
  EXPECT_FALSE(seq->animisplaying);
  EXPECT_LT(seq->frameCounter, 20);
  EXPECT_EQ(objective->fired_count(), 1);
  step();
  EXPECT_EQ(shown(), -1);
}

TEST_F(Sequence, EmptyFolderIsReportedAndNothingPlays) {
  host::AssetStore::shared().set_data_folder(folder.path().string());
  make(0, 15);
  // Unlocked first, so that the lock cannot be the reason why nothing plays.
  seq->Unlock();
  seq->PlayTextureAnim();
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(objective->fired_count(), 0);
}

}  // namespace
