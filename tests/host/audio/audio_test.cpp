/*
 * Drives audio sources through a World frame by frame and checks when they sound, where their
 * playback time stands and how loudly they are heard. The fixture gives a plain source a
 * two-second clip; the tests start it, run frames of a fixed length and compare the playback time
 * with the seconds that went by. Spatial sources add a start hook, set as a default or on one
 * world's AudioSystem, and a volume that falls with distance from the listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/audio/audio.h"

namespace audio_test {
using namespace host;

struct AudioTest : ::testing::Test {
  // Members are initialised in the order they are declared: obj needs world, and src needs obj.
  World world;
  SceneObject& obj = world.create_object("Speaker");
  AudioSource* src = obj.add<AudioSource>();
  void SetUp() override { src->clip = AudioClip::make("line", 2.0f); }
  // The default hook is static and would outlive the test. The one set below captures a local
  // vector by reference, so it must be gone before another world starts a spatial source.
  void TearDown() override { AudioSystem::set_default_spatial_start_hook(nullptr); }
};

TEST_F(AudioTest, DelayedPlayIsCancelledByStop) {
  src->play_delayed(0.5f);
  EXPECT_TRUE(src->is_playing());  // waiting out the delay counts as playing
  EXPECT_TRUE(src->is_delayed());
  world.run_frames(10, 0.02f);
  src->stop();
  EXPECT_FALSE(src->is_playing());
  world.run_frames(50, 0.02f);  // well past the delay
  EXPECT_FALSE(src->is_playing());
  EXPECT_FLOAT_EQ(src->playback_time(), 0);

  src->play_delayed(0.5f);  // uncancelled, it starts after the delay
  // 30 frames of 0.02 s make 0.6 s; taking off the 0.5 s delay leaves 0.1 s played.
  world.run_frames(30, 0.02f);
  EXPECT_FALSE(src->is_delayed());
  EXPECT_NEAR(src->playback_time(), 0.1f, 1e-4f);
}

TEST_F(AudioTest, PlaybackFollowsTheWorldsTimeAndTheClip) {
  world.frame(0.02f);
  src->play();
  world.run_frames(50, 0.02f);
  EXPECT_NEAR(src->playback_time(), 1.0f, 1e-4f);
  world.clock().time_scale = 0;  // sound keeps real time
  world.run_frames(25, 0.02f);
  EXPECT_NEAR(src->playback_time(), 1.5f, 1e-4f);
  src->play();  // restarts a playing source
  EXPECT_FLOAT_EQ(src->playback_time(), 0);
  // 101 frames make 2.02 s, just past the two-second clip. Reaching the end stops the source and
  // rewinds it to 0.
  world.run_frames(101, 0.02f);  // past the clip's end
  EXPECT_FALSE(src->is_playing());
  EXPECT_FLOAT_EQ(src->playback_time(), 0);

  src->set_playback_time(30.5f);  // clamped to the clip
  EXPECT_FLOAT_EQ(src->playback_time(), 2.0f);
  src->set_playback_time(1.25f);
  src->play();  // a stopped source starts where its time was set
  world.frame(0.25f);
  EXPECT_NEAR(src->playback_time(), 1.5f, 1e-5f);

  src->loop = true;
  // From 1.5 s, four frames of 0.25 s reach 2.5 s, which wraps round the two-second clip to 0.5 s.
  world.run_frames(4, 0.25f);
  EXPECT_TRUE(src->is_playing());
  EXPECT_NEAR(src->playback_time(), 0.5f, 1e-5f);

  src->clip = nullptr;
  src->stop();
  src->play();  // nothing to play
  EXPECT_FALSE(src->is_playing());
  src->set_playback_time(NAN);
  EXPECT_FLOAT_EQ(src->playback_time(), 0);
}

TEST_F(AudioTest, SwitchingOffASourceOrItsObjectStopsIt) {
  src->play();
  src->set_enabled(false);
  EXPECT_FALSE(src->is_playing());
  src->set_enabled(true);
  src->play();
  obj.set_active(false);
  EXPECT_FALSE(src->is_playing());
}

TEST_F(AudioTest, SpatialSourcesRunTheStartHookThenPlayOnStart) {
  std::vector<std::string> order;
  // The hook notes is_playing() to show that it runs before play_on_start takes effect, so a
  // volume set here already holds when the sound begins. The plain source on "Speaker" never shows
  // up in the order.
  AudioSystem::set_default_spatial_start_hook([&](SpatialAudioSource& s) {
    order.push_back(s.name() + " hook playing=" + std::to_string(s.is_playing()));
    s.set_volume(s.TYPE == 1 ? 0.3f : 0.7f);
  });
  auto& music = world.create_object("Music");
  auto* m = music.add<SpatialAudioSource>();
  m->TYPE = 1;
  m->clip = AudioClip::make("track", 60);
  m->play_on_start = true;
  auto* fx = world.create_object("Fx").add<SpatialAudioSource>();
  src->play_on_start = true;
  world.frame(0.02f);
  EXPECT_EQ(order, (std::vector<std::string>{"Music hook playing=0", "Fx hook playing=0"}));
  EXPECT_TRUE(m->is_playing());
  EXPECT_FLOAT_EQ(m->volume, 0.3f);
  EXPECT_FLOAT_EQ(fx->volume, 0.7f);
  EXPECT_FALSE(fx->is_playing());  // no clip
  EXPECT_TRUE(src->is_playing());  // plain sources play on start too

  World other;  // a world's own hook wins over the default
  int own = 0;
  other.service<AudioSystem>().set_spatial_start_hook([&](SpatialAudioSource&) { ++own; });
  other.create_object("S").add<SpatialAudioSource>();
  other.frame(0.02f);
  EXPECT_EQ(own, 1);
  // Still the two entries from the first world: the default hook was not run as well.
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(AudioTest, TheListenerHearsWhatPlaysNearIt) {
  auto* sp = world.create_object("Spatial").add<SpatialAudioSource>();
  sp->clip = AudioClip::make("hum", 10);
  sp->min_distance = 2;
  sp->max_distance = 50;
  sp->transform().set_position({0, 0, 8});
  sp->play();
  src->volume = 0.8f;
  src->play();
  EXPECT_FLOAT_EQ(src->heard_volume(), 0);  // nobody listens
  auto* ears = world.create_object("Ears").add<AudioListener>();
  EXPECT_FLOAT_EQ(src->heard_volume(), 0.8f);
  EXPECT_FLOAT_EQ(sp->heard_volume(), 0.25f);  // 2 / 8
  // Beyond max_distance (60 against 50) the source is silent, not merely faint at 2 / 60.
  sp->transform().set_position({0, 0, 60});
  EXPECT_FLOAT_EQ(sp->heard_volume(), 0);
  src->mute = true;
  EXPECT_FLOAT_EQ(src->heard_volume(), 0);
  src->mute = false;
  ears->set_enabled(false);  // the listener switch
  EXPECT_FLOAT_EQ(src->heard_volume(), 0);
  EXPECT_EQ(world.service<AudioSystem>().listener(), nullptr);
}

}  // namespace audio_test
