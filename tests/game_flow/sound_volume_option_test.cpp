/*
 * Checks that spatial audio sources take their start volume from the settings record, and that a
 * sound address is turned into a clip. The first part starts sources in bare worlds and in the
 * shipped sound room, where the option that applies depends on the source's kind. The second part
 * points the shared asset store at a temporary data folder and starts an object whose loader hands
 * the clip to the AudioSource beside it. The settings statics and the shared store outlive a
 * world, so the tests reset them around their cases.
 */
#include "game_flow/sound_volume_option.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game_flow/game_settings.h"
#include "game_flow/get_audio_source_location.h"
#include "game_flow/settings.h"
#include "host/audio/audio.h"
#include "host/data/asset_store.h"
#include "host/scene/world.h"
#include "tests/game_flow/shipped_level.h"
#include "tests/temp_folder.h"

namespace {

constexpr float kDt = 1.0f / 60;

struct Source {
  const char* name;
  int kind;
  bool with_settings;
  bool play_on_start;
  float volume;  // after the start
};

// Options music 0.4 and effects 0.7; each source starts at its own 0.9.
TEST(SoundVolumeOption, EachSpatialSourceTakesTheOptionOfItsKindAtStartThenPlaysOnStart) {
  // The source's own 0.9 survives in two cases: a kind that has no option, and a world without a
  // settings object. The fourth row shows that the volume is set even on a source that does not
  // play.
  const Source sources[] = {
      {"music", game::MUSIC, true, true, 0.4f},
      {"sound effects", game::SOUNDFX, true, true, 0.7f},
      {"another kind keeps its own", 7, true, true, 0.9f},
      {"not set to play on start", game::MUSIC, true, false, 0.4f},
      {"music without settings keeps its own", game::MUSIC, false, true, 0.9f},
  };
  for (const Source& c : sources) {
    SCOPED_TRACE(c.name);
    // A record stays in the statics after its world is gone, so without this the last row, which
    // creates no settings object, would begin with the record of the row before.
    game::Settings::reset_statics();
    host::World world;
    // Both components get their fields inside one batch, so the start code finds them filled in.
    world.begin_batch();
    if (c.with_settings) {
      auto record = std::make_shared<game::GameSettings>();
      record->musicVolume = 0.4f;
      record->soundfxVolume = 0.7f;
      world.create_object("GlobalSettings").add<game::Settings>()->_settings = record;
    }
    auto* s = world.create_object("Speaker").add<host::SpatialAudioSource>();
    s->TYPE = c.kind;
    s->volume = 0.9f;
    s->play_on_start = c.play_on_start;
    s->clip = host::AudioClip::make("hum", 10);
    world.end_batch();
    world.run_frames(1, kDt);
    EXPECT_FLOAT_EQ(s->volume, c.volume);
    EXPECT_EQ(s->is_playing(), c.play_on_start);
    // The message has to appear in the row without settings and in no other; that source still
    // plays, at its own volume.
    EXPECT_EQ(world.log().contains("GameSettings is null"), !c.with_settings);
  }
  game::Settings::reset_statics();
}

// Gives the first source whose object has that name, or null after adding a test failure, so a
// caller has to check the result before using it.
host::SoundSource* source_on(test::ShippedLevel& s, const std::string& object) {
  for (auto* src : s.world.find_components<host::SoundSource>(true))
    if (src->object().name == object) return src;
  ADD_FAILURE() << "no sound source on " << object;
  return nullptr;
}

// The sound room: its music at the music option (0.5), the fan at the effect
// option (1, over its own 0.3), both playing from the start; the radio's
// clip loaded from its address and silent.
TEST(SoundVolumeOption, TheSoundRoomsSourcesFollowTheShippedOptions) {
  test::ShippedLevel s;
  ASSERT_TRUE(s.scenes->load_file_now("scenes/sound_room.json"));
  host::SceneObject* exit = s.world.find("ExitToArrival");
  ASSERT_TRUE(exit);
  exit->set_active(false);  // stay in the room
  s.world.run_frames(1, kDt);
  const game::GameSettings& g = *game::find_settings(s.world)->_settings;
  host::SoundSource* music = source_on(s, "Room Music");
  host::SoundSource* fan = source_on(s, "Ceiling Fan");
  host::SoundSource* radio = source_on(s, "Radio");
  ASSERT_TRUE(music && fan && radio);
  EXPECT_FLOAT_EQ(music->volume, g.musicVolume);
  EXPECT_FLOAT_EQ(fan->volume, g.soundfxVolume);
  // If the two options were equal, a source that took the wrong one would still pass the checks
  // above.
  EXPECT_NE(g.musicVolume, g.soundfxVolume);
  EXPECT_TRUE(music->is_playing() && fan->is_playing());
  ASSERT_TRUE(radio->clip);
  EXPECT_EQ(radio->clip->path, "sounds/radio_message.json");
  EXPECT_FALSE(radio->is_playing());
}

// A data folder with a sound in it and one beside it, outside.
class ClipFetch : public ::testing::Test {
 protected:
  test::TempFolder dir{"clip_fetch_"};
  // Member initialisers run before SetUp, so this holds the folder in use before the fixture swaps
  // it, and TearDown can put it back.
  std::string previous_folder = host::AssetStore::shared().data_folder();

  void SetUp() override {
    dir.write("data/sounds/beep.json", R"({"format": "sound", "length": 1.5})");
    dir.write("outside.json", R"({"format": "sound", "length": 2})");
    host::AssetStore::shared().clear();
    host::AssetStore::shared().set_data_folder((dir / "data").string());
  }
  void TearDown() override {
    host::AssetStore::shared().clear();
    host::AssetStore::shared().set_data_folder(previous_folder);
  }

  // Starts an object carrying an AudioSource (when asked) and the loader.
  host::AudioSource* start(const std::string& url, host::World& world, bool with_source = true) {
    // The url is set before the batch ends, so the loader has it when it starts, and one frame is
    // enough for the clip or the error to be there. The result is null when no source was asked
    // for.
    world.begin_batch();
    auto& o = world.create_object("Radio");
    host::AudioSource* source = with_source ? o.add<host::AudioSource>() : nullptr;
    o.add<game::GetAudioSourceLocation>()->url = url;
    world.end_batch();
    world.run_frames(1, kDt);
    return source;
  }
};

// With the data folder given as it stands and relative to the working folder.
TEST_F(ClipFetch, AnAddressInsideTheDataFolderGivesTheSourceItsClipAndPlaysNothing) {
  // The third address passes through data/other, which the fixture does not create; "other/.."
  // cancels out and the address still leads to sounds/beep.json.
  for (const std::string& url : {std::string("sounds/beep.json"), "file://" + (dir / "data/sounds/beep.json").string(),
                                 "file://" + (dir / "data/other/../sounds/beep.json").string()})
    for (const std::filesystem::path& folder :
         {dir / "data", std::filesystem::relative(dir / "data", std::filesystem::current_path())}) {
      SCOPED_TRACE(url + " in " + folder.string());
      // All six cases lead to the same file, so the store is cleared each time to have the address
      // loaded afresh and not answered with the clip of the case before.
      host::AssetStore::shared().clear();
      host::AssetStore::shared().set_data_folder(folder.string());
      host::World world;
      host::AudioSource* source = start(url, world);
      ASSERT_TRUE(source->clip);
      // The clip carries its path within the data folder, whichever form the address and the
      // folder were given in.
      EXPECT_EQ(source->clip->path, "sounds/beep.json");
      EXPECT_FLOAT_EQ(source->clip->length, 1.5f);
      EXPECT_FALSE(source->is_playing());
      EXPECT_FALSE(world.log().contains(host::LogLevel::Error, ""));
    }
}

TEST_F(ClipFetch, AnAddressLeavingTheDataFolderOrNotAFileIsRefusedWithAnErrorNamingIt) {
  struct Bad {
    std::string url;
    std::string why;
  };
  // outside.json exists and is written as a sound like the other, so the first four rows are
  // refused for where they lead, not for a missing file. Rows two and four begin inside the data
  // folder and climb out of it.
  const Bad bad[] = {
      {"../outside.json", "leaves the data folder"},
      {"sounds/../../outside.json", "leaves the data folder"},
      {"file://" + (dir / "outside.json").string(), "leaves the data folder"},
      {"file://" + (dir / "data/../outside.json").string(), "leaves the data folder"},
      {"http://example.org/beep.json", "not a file:// address"},
      {"sounds/missing.json", "missing.json"},
      {"", "empty"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.url);
    host::World world;
    host::AudioSource* source = start(b.url, world);
    EXPECT_FALSE(source->clip);
    const std::string line = "GetAudioSourceLocation: cannot load the sound '" + b.url + "'";
    ASSERT_EQ(world.log().count(line), 1u);
    // The reason, level and object name are checked on the very entry that quotes the address, so
    // another message cannot satisfy them.
    for (const host::LogEntry& e : world.log().entries())
      if (e.text.starts_with(line)) {
        EXPECT_EQ(e.level, host::LogLevel::Error);
        EXPECT_NE(e.text.find(b.why), std::string::npos) << e.text;
        EXPECT_EQ(e.context, "Radio");
      }
  }
  // The address is a good one here; the error comes from having no source to give the clip to.
  host::World world;
  start("sounds/beep.json", world, false);
  EXPECT_TRUE(world.log().contains(host::LogLevel::Error, "no AudioSource on the object"));
}

}  // namespace
