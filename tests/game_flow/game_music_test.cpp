/*
 * Runs the music component inside the shipped levels, frame by frame, and checks that a track and
 * its position survive a scene change, that the volume drops while a guard's voice line plays, and
 * that a finished track hands over to the next. Each test loads a level through ShippedLevel and
 * finds the music component by the name of its scene. The settings record is the shared state:
 * trackindex and trackpos carry the music between scenes, and speechdialogplaying marks the
 * ducking.
 */
#include <gtest/gtest.h>

#include "characters/enemy_npc.h"
#include "game_flow/game_music.h"
#include "game_flow/player_movement.h"
#include "game_flow/settings.h"
#include "tests/game_flow/shipped_level.h"

namespace {

constexpr float kDt = 1.0f / 60;

// Matches on the owning scene's name, so a component of another loaded scene is not taken for it.
// Null when that scene has none, which the exit loop below tests for on each pass.
game::GameMusic* music_in(host::World& world, const std::string& scene) {
  for (auto* m : world.find_components<game::GameMusic>())
    if (m->object().scene()->name == scene) return m;
  return nullptr;
}

// Passes over Settings components without a record; null when none holds one.
const game::GameSettings* first_record(test::ShippedLevel& s) {
  for (auto* st : s.world.find_components<game::Settings>(true))
    if (st->_settings) return st->_settings.get();
  return nullptr;
}

// The shipped levels' music: the track and its time go with the player
// through the exit and the loading screen into level_02.
TEST(GameMusicTest, TheMusicCarriesAcrossTheSceneExitWithinAFrame) {
  test::ShippedLevel s;
  ASSERT_TRUE(s.load("level_01"));
  s.world.run_frames(150, kDt);  // 2.5 s of music
  game::GameMusic* first = music_in(s.world, "level_01");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->musicaudio[0]->is_playing());
  EXPECT_NEAR(first->playbackposition, 2.5f, 0.05f);

  auto* rig = s.find<game::PlayerMovement>();
  rig->transform().set_position({8, rig->transform().position().y, 28});  // onto the exit pad
  float at_exit = -1;
  for (int i = 0; i < 600 && s.scenes->active_scene_name() != "level_02"; ++i) {
    // Sampled before the frame runs, so the value kept is the position going into the last frame
    // that level_01's music saw. That is why the comparison below allows one kDt on top of 0.02.
    if (game::GameMusic* m = music_in(s.world, "level_01")) at_exit = m->playbackposition;
    s.world.run_frames(1, kDt);
  }
  ASSERT_EQ(s.scenes->active_scene_name(), "level_02");
  const game::GameSettings& g = *first_record(s);
  EXPECT_EQ(g.trackindex, 0);
  EXPECT_NEAR(g.trackpos, at_exit, 0.02f + kDt);  // captured in the exit's frame
  s.world.run_frames(1, kDt);
  game::GameMusic* next = music_in(s.world, "level_02");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->trackindex, 0);
  ASSERT_TRUE(next->musicaudio[0]->is_playing());
  // Started at the captured time, one frame on at most.
  EXPECT_GE(next->musicaudio[0]->playback_time(), g.trackpos);
  EXPECT_LE(next->musicaudio[0]->playback_time(), g.trackpos + 2 * kDt);
}

TEST(GameMusicTest, TheMusicDucksWhileTheGuardSpeaksAndComesBackAfter) {
  test::ShippedLevel s;
  ASSERT_TRUE(s.load("level_01"));
  s.world.run_frames(5, kDt);
  game::GameMusic* m = music_in(s.world, "level_01");
  auto* guard = s.find<game::enemy_npc>();
  ASSERT_TRUE(m && guard);
  ASSERT_EQ(m->npcscripts.size(), 1u);
  const float option = m->GameSettings->_settings->musicVolume;
  ASSERT_GT(option, 0);
  host::SpatialAudioSource* track = m->musicaudio[0];
  EXPECT_FLOAT_EQ(track->volume, option);

  auto& voice = s.world.create_object("Voice", guard->transform());
  auto* line = voice.add<host::SpatialAudioSource>();
  line->clip = host::AudioClip::make("line", 0.5f);
  guard->PlayFlexScene("-", line, 0, false);  // a line of voice alone
  s.world.run_frames(3, kDt);
  ASSERT_TRUE(line->is_playing());
  EXPECT_TRUE(m->GameSettings->_settings->speechdialogplaying);
  // Ducking divides the option by 32: an option of 0.5 would play at 0.015625.
  EXPECT_FLOAT_EQ(track->volume, option / 32);
  EXPECT_TRUE(s.world.log().contains("speech state for Guard is True"));
  // 40 frames are 0.67 s, enough to outlast the 0.5 s clip.
  s.world.run_frames(40, kDt);  // the line is over
  EXPECT_FALSE(line->is_playing());
  EXPECT_FLOAT_EQ(track->volume, option);
  EXPECT_FALSE(m->GameSettings->_settings->speechdialogplaying);
}

TEST(GameMusicTest, TracksLoopAndAZeroVolumeStartsNothing) {
  test::ShippedLevel s;
  ASSERT_TRUE(s.load("level_02"));
  s.world.run_frames(1, kDt);
  game::GameMusic* m = music_in(s.world, "level_02");
  ASSERT_TRUE(m);
  game::GameSettings& g = *m->GameSettings->_settings;
  for (auto& t : m->musicaudio) {
    t->stop();
    t->clip = host::AudioClip::make("short", 0.2f);
  }
  g.trackindex = 1;  // carried over: the second track first
  g.trackpos = 0.1f;
  m->StartMusic();
  EXPECT_TRUE(m->musicaudio[1]->is_playing());
  EXPECT_NEAR(m->musicaudio[1]->playback_time(), 0.1f, 1e-6);
  // Started at 0.1 s of a 0.2 s clip, the second track ends after about 6 frames. The first then
  // has about 6 of its own 12 to play, so it is still sounding at the check.
  s.world.run_frames(12, kDt);  // it ends: the first track, after the last
  EXPECT_EQ(m->trackindex, 0);
  EXPECT_TRUE(m->musicaudio[0]->is_playing());

  for (auto& t : m->musicaudio) t->stop();
  g.musicVolume = 0;
  m->StartMusic();
  s.world.run_frames(30, kDt);
  EXPECT_FALSE(m->musicaudio[0]->is_playing() || m->musicaudio[1]->is_playing());
}

}  // namespace
