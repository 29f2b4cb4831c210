// A guard speaks: flex scenes started on the NPC, the speech driver moving
// the face floats of the guard's animator through its speech states, the
// subtitle queue, and the flex scene sequencer playing a conversation.
#include <gtest/gtest.h>

#include "characters/flex_scene_player.h"
#include "characters/flexeditor.h"
#include "characters/speech_behavior.h"
#include "game_flow/scene_trigger.h"
#include "host/core/strings.h"
#include "tests/characters/flex_files.h"
#include "tests/characters/npc_scene.h"
#include "world/ufo_pilotseat.h"
#include "world/ufo_root_parent.h"
#include "tests/log_count.h"

namespace {

using namespace flex_test;

// Two lines of two seconds each (events 1 s to 3 s and 0 s to 2 s).
std::string line_a() {
  // The event starts at 1 s, but its keys count from the event's own start, so the last key at
  // 2.0000 falls on the event's end. The second key list of lip_puckerer holds the split level,
  // 0.5 throughout.
  return file("line_a_final",
              event("hello", "1 3",
                    node("jaw_dropped", {"0.0000 0.0000", "0.5000 0.6000", "1.0000 0.6000", "1.5000 0.2000",
                                         "2.0000 0.0000"}) +
                        node("lip_puckerer", {"0.0000 0.3000", "1.0000 0.9000"}, {"0.0000 0.5000", "1.0000 0.5000"},
                             true)));
}
std::string line_b() {
  return file("line_b_final", event("follow", "0 2", node("brow_raiser", {"0.0000 0.5000", "2.0000 0.5000"})));
}

// A guard with a flex library, a speech driver and a voice, wired together and run for one frame.
// The raw pointers are borrowed from objects created in the world and stay null until the
// constructor fills them.
struct SpeechScene : npc_test::NpcScene {
  DataFolder data;
  game::enemy_npc* npc = nullptr;
  game::flexeditor* library = nullptr;
  game::SpeechBehavior* speech = nullptr;
  host::SpatialAudioSource* voice = nullptr;
  // Counts the ends of lines: tests read its fired_count to see that a line finished, and finished
  // once.
  game::SceneTrigger* after_line = nullptr;

  // The flex files are written before any component that names them exists. Library and driver get
  // the same list, so one index means the same file in both. Passing a name with no file behind it
  // sets up the missing file case.
  SpeechScene(std::vector<std::string> files = {"line_a_final", "line_b_final"}) {
    data.resource("line_a_final", line_a());
    data.resource("line_b_final", line_b());
    auto& lib = world.create_object("GuardFlexLibrary");
    library = lib.add<game::flexeditor>();
    library->flexfilenames = files;
    after_line = world.create_object("AfterLine").add<game::SceneTrigger>();
    npc = guard("Guard", {0, 0, 12}, 0, [&](game::enemy_npc& n) {
      // Keeps the guard from looking for the player, so that only the test starts speech.
      n.ScanforPlayer = false;
      speech = n.object().add<game::SpeechBehavior>();
      speech->animstate = "speech";
      speech->loadcurvesfromfile = true;
      speech->flexeditorobject.reset(library);
      speech->flexfilenames = files;
      speech->npcscript.reset(&n);
      speech->scenetotriggeronfinish.reset(after_line);
      n.speechbehaviorscript.reset(speech);
      auto& v = world.create_object("Voice", n.transform());
      voice = v.add<host::SpatialAudioSource>();
      // The clip lasts as long as the events in both files, two seconds, so voice and face end
      // together.
      voice->clip = host::AudioClip::make("hello", 2.0f);
    });
    // Runs the first frame here, so tests start from a guard already set up. World time is
    // therefore one step ahead of a line started right after this.
    steps(1);
  }
  float weight(const std::string& name) const { return npc->anim->get_float(name); }
  // Frames until the line's own clock reaches `t` seconds.
  void until_line_time(float t) {
    // The small margin absorbs rounding in the summed frame times. The cap of 1000 frames turns a
    // stalled clock into failed expectations instead of an endless loop.
    for (int i = 0; i < 1000 && speech->time < t - 1e-4f; ++i) world.frame(npc_test::kStep);
  }
};

TEST(NpcSpeech, TheFaceFollowsTheFlexCurvesThroughTheLine) {
  SpeechScene s;
  ASSERT_TRUE(s.npc->PlayFlexScene("line_a_final", s.voice, 0, true));
  s.steps(1);
  EXPECT_TRUE(s.npc->FlexSceneisPlaying());
  EXPECT_TRUE(s.voice->is_playing());
  EXPECT_FLOAT_EQ(s.weight("animlength"), 0.5f);  // one pass lasts the line's two seconds
  EXPECT_FLOAT_EQ(s.weight("mouth_weight"), 0.25f);

  // The split is made per key and the two halves are then blended apart. At 0.5 s lip_puckerer is
  // halfway from 0.6 to 0 and the closed lips halfway from 0 to 0.8, giving 0.3 and 0.4. Splitting
  // the blended value 0.6 would give 0.8 and 0.2 instead. Blending eases in and out of keys: at
  // 1.9 s the jaw is 0.8 of the way from 0.2 to 0, and 0.2 * (1 - (3 * 0.64 - 2 * 0.512)) is
  // 0.0208, where a straight line would give 0.04.
  const struct {
    float t;
    const char* param;
    float value;
  } at[] = {
      // lip_puckerer splits at 0.5: 0.3 gives it 0.6, 0.9 gives the closed lips 0.8.
      {0.0f, "lip_puckerer_weight", 0.6f},       {0.5f, "jaw_dropped_weight", 0.6f},
      {0.5f, "lip_puckerer_weight", 0.3f},       {0.5f, "pucker_lips_closed_weight", 0.4f},
      {1.0f, "jaw_dropped_weight", 0.6f},        {1.0f, "lip_puckerer_weight", 0.0f},
      {1.0f, "pucker_lips_closed_weight", 0.8f}, {1.5f, "jaw_dropped_weight", 0.2f},
      {1.9f, "jaw_dropped_weight", 0.0208f},
  };
  // The rows must stay sorted by time, because the line's clock only runs forward.
  for (const auto& c : at) {
    s.until_line_time(c.t);
    EXPECT_NEAR(s.weight(c.param), c.value, 0.01f) << c.param << " at " << c.t;
  }

  // The line ends after its two seconds: the face clears, the bools drop,
  // the story event fires once and the next frame takes the next file.
  ASSERT_TRUE(s.run_until(1, [&] { return !s.npc->FlexSceneisPlaying(); }));
  EXPECT_NEAR(s.world.time().time, 2.0f + 2 * npc_test::kStep, 0.1f);
  EXPECT_FLOAT_EQ(s.weight("jaw_dropped_weight"), 0);
  EXPECT_FLOAT_EQ(s.weight("pucker_lips_closed_weight"), 0);
  EXPECT_FLOAT_EQ(s.weight("mouth_weight"), 0);
  EXPECT_EQ(s.after_line->fired_count(), 1);
  // Three more frames show that the event does not fire again and that the driver has loaded the
  // second file's event and curve names.
  s.steps(3);
  EXPECT_EQ(s.after_line->fired_count(), 1);
  EXPECT_EQ(s.speech->flexfileindex, 1);
  EXPECT_EQ(s.speech->eventnames, std::vector<std::string>{"follow"});
  EXPECT_EQ(s.speech->flexnames, std::vector<std::string>{"brow_raiser"});
}

// Line a drives neither brow float, so a change in the two seeded values can come only from the
// clearing at the end of the line.
TEST(NpcSpeech, ALineWithoutTheMouthClearsTheOtherFloats) {
  SpeechScene s;
  s.npc->anim->set_float("brow_raiser_weight", 0.7f);   // a mouth float only
  s.npc->anim->set_float("inner_brow_raiser_weight", 0.7f);  // in both lists
  // The last argument, false, leaves the mouth out, so its float list must be untouched when the
  // line ends.
  s.npc->PlayFlexScene("line_a_final", s.voice, 0, false);
  ASSERT_TRUE(s.run_until(4, [&] { return s.after_line->fired_count() == 1; }));
  EXPECT_FLOAT_EQ(s.weight("inner_brow_raiser_weight"), 0);
  EXPECT_FLOAT_EQ(s.weight("brow_raiser_weight"), 0.7f);
  EXPECT_FALSE(s.npc->anim->get_bool("is_speech"));
}

// The float animlength is a playback rate, one over the line's length in seconds. Two seconds give
// 0.5; the later file in the speech state counts double, so 1 / 4; with its own factor 3 on top it
// is 1 / (2 * 2 * 3), or 1 / 12.
TEST(NpcSpeech, TheLinesDurationComesFromItsFileIndexStateAndFactors) {
  SpeechScene s;
  host::Animator& a = *s.npc->anim;
  host::AnimatorStateInfo speech_state;
  speech_state.name = "speech";
  // The state info says speech in every row. The rows that expect another state differ only in the
  // name passed as the last argument, so that name decides the doubling.
  speech_state.short_name_hash = host::string_hash("speech");
  const struct {
    const char* label;
    int index;
    const char* passed;
    std::vector<float> factors;
    float multiplier;
    bool from_file;
    float animlength;
  } cases[] = {
      {"first file", 0, "speech", {}, 1, true, 0.5f},
      {"later file in the speech state: doubled", 1, "speech", {}, 1, true, 0.25f},
      {"later file in another state", 1, "mouth", {}, 1, true, 0.5f},
      {"duration factor", 0, "mouth", {}, 2, true, 0.25f},
      {"per-file factors, later file", 1, "speech", {2, 3}, 1, true, 1.0f / 12},
      {"per-file factors, first file", 0, "speech", {2, 3}, 1, true, 0.25f},
      {"manual curves", 0, "speech", {}, 1, false, 1 / 3.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Both files span two seconds, so only the index, the state and the factors count.
    s.speech->flexfileindex = c.index;
    s.speech->clip_length_multiplier = c.factors;
    s.speech->cliplength_multiplier = c.multiplier;
    s.speech->loadcurvesfromfile = c.from_file;
    s.speech->curve = s.library->getCurveArrayFromListIndex(c.index);
    s.speech->Animator_OnStateEnter(a, speech_state, 1, c.passed);
    EXPECT_NEAR(a.get_float("animlength"), c.animlength, 1e-6f);
  }
}

TEST(NpcSpeech, AMissingFlexFileIsReportedAndTheNpcStaysSilent) {
  SpeechScene s({"no_such_line_final", "line_b_final"});
  EXPECT_EQ(test::errors(s.world.log(), "no flex file 'no_such_line_final'"), 1u);
  s.npc->PlayFlexScene("no_such_line_final", static_cast<host::SpatialAudioSource*>(nullptr), 0, true);
  EXPECT_EQ(s.world.log().count("has no voice clip"), 1u);
  // A line without curves ends almost at once rather than after two seconds, and still fires its
  // finish event, so a story waiting on it is not held up.
  ASSERT_TRUE(s.run_until(0.2f, [&] { return s.after_line->fired_count() == 1; }));
  EXPECT_EQ(test::errors(s.world.log(), "('no_such_line_final') has no curves or no length"), 1u);
  EXPECT_FALSE(s.npc->FlexSceneisPlaying());
  EXPECT_FLOAT_EQ(s.weight("jaw_dropped_weight"), 0);
  s.steps(2);
  EXPECT_EQ(s.speech->flexfileindex, 1);  // the story goes on with the next line
}

TEST(NpcSpeech, FlexSceneKindsRaiseTheirBools) {
  const struct {
    const char* name;
    std::vector<const char*> raised;
    float animlength;  // 1: left as it was
  } cases[] = {
      {"-", {}, 1},
      {"g-", {"is_gesture"}, 1},
      {"g-g_punctuate", {"is_gesture", "g_punctuate"}, 0.625f},
      {"nodg-G_righthandpoint", {"is_gesture", "G_righthandpoint"}, 0.625f},
      {"overherebythedesk_final", {"is_gesture", "Sit_Chair_wave", "is_speech", "ismouth"}, 0.625f},
      {"line_b_final", {"is_speech", "ismouth"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each row, since bools raised by one row would otherwise still be up in the
    // next.
    SpeechScene s;
    s.speech->loadcurvesfromfile = false;  // leave the animator's float alone after the start
    s.npc->PlayFlexScene(c.name, static_cast<host::SpatialAudioSource*>(nullptr), 0, true);
    EXPECT_TRUE(s.npc->FlexSceneStarted());
    // Goes through the whole set of bools, not just the expected ones, so a bool raised by mistake
    // fails too. No frame has run since the call: PlayFlexScene itself raises them.
    for (const char* b : {"is_gesture", "g_punctuate", "G_righthandpoint", "Sit_Chair_wave", "is_speech", "ismouth"}) {
      const bool want = std::find_if(c.raised.begin(), c.raised.end(),
                                     [&](const char* r) { return std::string(r) == b; }) != c.raised.end();
      EXPECT_EQ(s.npc->anim->get_bool(b), want) << b;
    }
    EXPECT_FLOAT_EQ(s.weight("animlength"), c.animlength);
    EXPECT_EQ(s.npc->audioOnlyFlexSceneStarted(), std::string(c.name) == "-");
  }
}

TEST(NpcSpeech, AVoiceAlreadyPlayingIsNotRestarted) {
  SpeechScene s;
  s.voice->play();
  s.steps(10);
  const float at = s.voice->playback_time();
  // Asks for a half second delay, which must be ignored while the voice plays. No frame runs
  // before the checks, so the playback position can be compared exactly.
  s.npc->PlayFlexScene("line_a_final", s.voice, 0.5f, true);
  EXPECT_FALSE(s.voice->is_delayed());
  EXPECT_FLOAT_EQ(s.voice->playback_time(), at);
}

TEST(NpcSpeech, QueuedSubtitlesFollowTheOneShowingUntilTheShorterListEnds) {
  SpeechScene s;
  s.npc->ShowSubtitle("Halt.", 0.5f);
  // Three texts but two durations: the pair count is two, and "three" is never shown.
  s.npc->ShowSubtitle(std::vector<std::string>{"one", "two", "three"}, std::vector<float>{0.3f, 0.3f});
  EXPECT_EQ(s.health->subtitletext, "Halt.");
  std::vector<std::string> shown;
  for (int i = 0; i < 100; ++i) {
    s.steps(1);
    // Records changes only. The text keeps its last value after the subtitle goes away, so the
    // list ends in "two" and isSubtitleShowing tells that the display is over.
    if (shown.empty() || shown.back() != s.health->subtitletext) shown.push_back(s.health->subtitletext);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Halt.", "one", "two"}));
  EXPECT_FALSE(s.health->isSubtitleShowing());
}

// ---- The sequencer ----

struct Conversation : SpeechScene {
  game::flex_scene_player* player = nullptr;
  game::SceneTrigger* after_all = nullptr;
  host::SpatialAudioSource* voice_b = nullptr;

  Conversation() {
    after_all = world.create_object("AfterConversation").add<game::SceneTrigger>();
    auto& o = world.create_object("Conversation");
    player = o.add<game::flex_scene_player>();
    player->npcscript.reset(npc);
    // Scene names, voices, subtitle texts and display lengths are parallel lists: entry i of each
    // belongs to scene i.
    player->sceneanim = {"line_a_final", "line_b_final"};
    voice_b = world.create_object("VoiceB").add<host::SpatialAudioSource>();
    voice_b->clip = host::AudioClip::make("follow", 2.0f);
    player->audioclip = {host::Ref<host::SpatialAudioSource>(voice), host::Ref<host::SpatialAudioSource>(voice_b)};
    player->timetowaiton = 1;
    record->ShowSubtitles = true;
    player->subtitletext = {"Hello there.", "Follow me."};
    player->subtitledisplaylength = {1.5f, 1.5f};
    player->scenetriggerobj.reset(after_all);
    // Unhooks the event per line, leaving after_all as the only trigger that marks an end.
    speech->scenetotriggeronfinish.reset();
    steps(60);  // more than timetowaiton into the level
  }
};

TEST(FlexScenePlayer, PlaysTheScenesInOrderWithSubtitlesAndEndsInTheStoryEvent) {
  Conversation c;
  c.player->FlexSceneTriggerEvent(nullptr);
  c.steps(1);
  const float first = c.world.time().time;
  EXPECT_TRUE(c.npc->FlexSceneisPlaying());
  EXPECT_TRUE(c.voice->is_playing());
  EXPECT_EQ(c.health->subtitletext, "Hello there.");

  ASSERT_TRUE(c.run_until(5, [&] { return c.voice_b->is_playing(); }));
  EXPECT_EQ(c.player->playsceneindexonwait, 1);
  EXPECT_EQ(c.health->subtitletext, "Follow me.");
  EXPECT_NEAR(c.world.time().time - first, 2.1f, 0.1f);  // line a's two seconds, then one frame each for mark and index
  EXPECT_EQ(c.after_all->fired_count(), 0);

  ASSERT_TRUE(c.run_until(5, [&] { return c.after_all->fired_count() > 0; }));
  // Playing in order leaves shouldwait down at the end, while random mode puts it back up for
  // another arming.
  EXPECT_FALSE(c.player->shouldwait);
  EXPECT_FALSE(c.player->eventtriggered);
  c.steps(30);
  EXPECT_EQ(c.after_all->fired_count(), 1);
  EXPECT_EQ(c.speech->flexfileindex, 2);  // both files played
}

TEST(FlexScenePlayer, RandomModePlaysOneSceneAPerArmingAndRearms) {
  Conversation c;
  c.player->randomize = true;
  // A fixed seed makes the picks repeat from run to run; the checks still accept either index.
  c.world.random().seed(7);
  int started = 0;
  for (int arming = 0; arming < 4; ++arming) {
    c.player->FlexSceneTriggerEvent(nullptr);
    ASSERT_TRUE(c.run_until(3, [&] { return c.npc->FlexSceneStarted(); })) << arming;
    ++started;
    const int picked = c.player->indextoplay;
    EXPECT_TRUE(picked == 0 || picked == 1);
    // The driver must be told the picked index, or the face could follow the curves of a different
    // scene.
    EXPECT_EQ(c.speech->sceneindex, picked);
    EXPECT_TRUE(c.speech->randomize);
    ASSERT_TRUE(c.run_until(5, [&] { return !c.player->eventtriggered; })) << arming;
    EXPECT_TRUE(c.player->shouldwait);  // ready for the next arming
  }
  EXPECT_EQ(started, 4);
  EXPECT_EQ(c.after_all->fired_count(), 0);  // random mode fires no story event
}

}  // namespace

namespace {

TEST(FlexScenePlayer, AtTheEndTheCraftSeatWarpsOrSwitchesItsDisplayOn) {
  for (bool warp : {true, false}) {
    SCOPED_TRACE(warp ? "warp" : "display");
    Conversation c;
    auto& root = c.world.create_object("CraftRoot");
    auto* craft = root.add<game::ufo_root_parent>();
    auto& seat_object = c.world.create_object("PilotSeat");
    auto* seat = seat_object.add<game::ufo_pilotseat>();
    seat->uforootparentscript.reset(craft);
    auto* hud = c.world.create_object("AlienHUD").add<host::ui::Canvas>();
    // Starts switched off, so finding it on later can only be the doing of the scene's end.
    hud->set_enabled(false);
    seat->alienhudcanvas.reset(hud);
    c.player->sceneanim = {"g-"};  // one short gesture
    c.player->ufopilotseatscript.reset(seat);
    c.player->beginwarpeffect = warp;
    c.steps(2);
    // Cleared after the setup frames, so that a true value at the end comes from the conversation.
    craft->playwarpeffect = false;
    c.player->FlexSceneTriggerEvent(nullptr);
    ASSERT_TRUE(c.run_until(5, [&] { return !c.player->eventtriggered; }));
    // Exactly one of the two happens: with beginwarpeffect the display stays off, without it the
    // warp stays off.
    EXPECT_EQ(craft->playwarpeffect, warp);
    EXPECT_EQ(hud->enabled(), !warp);
  }
}

}  // namespace
