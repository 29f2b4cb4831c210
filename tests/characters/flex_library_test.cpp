// The flex library built from a world's frames, and the flex tool's file
// list, write-back and merge into the data folder.
#include <gtest/gtest.h>

#include "characters/flex_scene_player.h"
#include "characters/flexeditor.h"
#include "characters/speech_behavior.h"
#include "host/scene/world.h"
#include "host/ui/controls.h"
#include "tests/characters/flex_files.h"
#include "tests/log_count.h"

namespace {

using namespace flex_test;

using Keys = std::vector<std::pair<float, float>>;

void expect_keys(const host::AnimationCurve& c, const Keys& expected) {
  // A failed ASSERT here leaves this helper only, not the calling test; it keeps the loop from
  // reading past the end of a shorter curve.
  ASSERT_EQ(c.keys.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(c.keys[i].time, expected[i].first, 1e-6f) << i;
    EXPECT_NEAR(c.keys[i].value, expected[i].second, 1e-6f) << i;
  }
}

// The data folder is declared before the world, so it is in place before the world is built and is
// restored after the world is gone. The two pointers refer to components on an object of that
// world and are valid as long as it is.
struct FlexLibrary : ::testing::Test {
  DataFolder data;
  host::World world;
  game::flexeditor* lib = nullptr;
  game::flex_scene_player* scenes = nullptr;

  FlexLibrary() {
    world.create_scene("level", 3);
    auto& o = world.create_object("GuardFlexLibrary");
    lib = o.add<game::flexeditor>();
    scenes = o.add<game::flex_scene_player>();
    lib->flexsceneplayerscript.reset(scenes);
    data.resource("a_final", file("guard", event("hello", "0.5 2", node("jaw_dropped", {"0.0000 0.0000", "1.0000 1.0000"}))));
    data.resource("b_final", file("guard", event("bye", "0.25 3",
                                                 node("jaw_dropped", {"0.5000 0.2000"}) +
                                                     node("lip_puckerer", {"0.2000 0.3000", "0.8000 0.9000"},
                                                          {"0.2000 0.5000", "0.8000 0.5000"}, true) +
                                                     node("blank", {"0.1000 0.4000"}))));
  }
  void build(std::vector<std::string> files) {
    lib->flexfilenames = std::move(files);
    // The flag is a request that the next frame carries out and clears, so nothing is loaded until
    // the frame has run.
    lib->loadflexfiles = true;
    world.frame(1.0f / 60);
  }
};

TEST_F(FlexLibrary, GivesEachFilesCurvesByItsPlaceInTheList) {
  build({"a_final", "b_final"});
  EXPECT_FALSE(lib->loadflexfiles);
  ASSERT_EQ(lib->AnimCurveList.size(), 2u);
  EXPECT_EQ(lib->getEventNameFromListIndex(1), "bye");
  EXPECT_EQ(lib->getEventStartEndTimesFromListIndex(1), (std::vector<float>{0.25f, 3}));
  // Three nodes give four names: the combo lip_puckerer adds pucker_lips_closed right after
  // itself, which moves blank from index 2 to 3. The combo states and the curves follow the same
  // four places.
  EXPECT_EQ(lib->getFlexNamesArrayFromListIndex(1),
            (std::vector<std::string>{"jaw_dropped", "lip_puckerer", "pucker_lips_closed", "blank"}));
  EXPECT_EQ(lib->getisComboStateFromListIndex(1), (std::vector<bool>{false, true, false, false}));
  // The audio of a flex scene waits for the event's start.
  EXPECT_EQ(scenes->audioclipdelay, std::vector<float>{0.25f});

  // With a split of 0.5, the value 0.3 lies below it and gives 0.3 / 0.5 = 0.6 in curve 1 and 0 in
  // curve 2. The value 0.9 lies above it and gives 0 in curve 1 and (0.9 - 0.5) / 0.5 = 0.8 in
  // curve 2.
  auto curves = lib->getCurveArrayFromListIndex(1);
  ASSERT_EQ(curves.size(), 4u);
  // A combo lip_puckerer splits at its second block's values.
  expect_keys(curves[1], {{0.2f, 0.6f}, {0.8f, 0}});
  expect_keys(curves[2], {{0.2f, 0}, {0.8f, 0.8f}});
  expect_keys(curves[3], {{0.1f, 0.4f}});

  // Curves ease between keys and loop after the last.
  auto a = lib->getCurveArrayFromListIndex(0);
  ASSERT_EQ(a.size(), 1u);
  // The keys are (0, 0) and (1, 1). At 0.25 easing gives 3 * 0.0625 - 2 * 0.015625 = 0.15625,
  // where a straight line would give 0.25. Time 1.5 wraps to 0.5, but time 1 still gives the last
  // key's value and not the first's.
  const std::pair<float, float> at[] = {{0, 0}, {0.5f, 0.5f}, {0.25f, 0.15625f}, {1, 1}, {1.5f, 0.5f}};
  for (auto [t, v] : at) EXPECT_NEAR(a[0].evaluate(t), v, 1e-5f) << t;

  // Outside the list, nothing.
  EXPECT_TRUE(lib->getCurveArrayFromListIndex(2).empty());
  EXPECT_TRUE(lib->getFlexNamesArrayFromListIndex(-1).empty());
  EXPECT_EQ(lib->getEventStartEndTimesFromListIndex(7), (std::vector<float>{0, 0}));
  EXPECT_EQ(world.log().count("flexeditor: 2 of 2 flex files loaded"), 1u);
}

TEST_F(FlexLibrary, AFileThatIsMissingOrBrokenIsReportedAndTheOthersLoad) {
  data.resource("broken_final", file("guard", event("x", "0 1", node("jaw_dropped", {"0.5000 zero"}))));
  // The list index stays the file's place in this list, with gaps for files that failed: hello is
  // at 1 and bye at 3, though AnimCurveList holds just two records.
  build({"missing_final", "a_final", "broken_final", "b_final"});
  EXPECT_EQ(lib->AnimCurveList.size(), 2u);
  EXPECT_EQ(lib->getEventNameFromListIndex(1), "hello");
  EXPECT_TRUE(lib->getCurveArrayFromListIndex(0).empty());
  EXPECT_TRUE(lib->getCurveArrayFromListIndex(2).empty());
  EXPECT_EQ(lib->getEventNameFromListIndex(3), "bye");
  EXPECT_EQ(test::errors(world.log(), "no flex file 'missing_final'"), 1u);
  EXPECT_EQ(test::errors(world.log(), "Resources/broken_final.txt:11: node 'jaw_dropped': the sample weight 'zero'"), 1u);
  EXPECT_EQ(world.log().count("flexeditor: 2 of 4 flex files loaded"), 1u);
}

TEST_F(FlexLibrary, RebuildsAppendAndGesturesBelongToTheirFile) {
  // The gesture lists are parallel, one row per index. A row belongs to a file through this list,
  // which holds file names and not the channel name guard: rows 0 and 2 go to a_final, row 1 to
  // b_final.
  lib->gesturechannelnames = {"a_final", "b_final", "a_final"};
  lib->gesturesequenceevent = {"hello", "bye", "hello"};
  lib->gestureparams = {"nod", "wave", "shrug"};
  lib->gesturesequencestarttime = {0.1f, 0.2f, 0.3f};
  lib->gesturesequenceendtime = {1.1f, 1.2f, 1.3f};
  lib->fixedlength = {false, true, false};
  lib->playoverscript = {false, false, true};
  build({"a_final", "b_final"});
  EXPECT_EQ(lib->getGestSequenceParamNamesFromListIndex(0), (std::vector<std::string>{"nod", "shrug"}));
  EXPECT_EQ(lib->getGestSequenceStartTimesFromListIndex(0), (std::vector<float>{0.1f, 0.3f}));
  EXPECT_EQ(lib->getGestSequenceEndTimesFromListIndex(1), (std::vector<float>{1.2f}));
  EXPECT_EQ(lib->getGestSequenceEventParamNameFromListIndex(1), "wave");

  // A second build appends: the first records stay in force, every row twice.
  data.resource("a_final", file("guard", event("changed", "0 1", node("blank", {"0.5000 0.5000"}))));
  build({"a_final", "b_final"});
  EXPECT_EQ(lib->AnimCurveList.size(), 4u);
  EXPECT_EQ(lib->getEventNameFromListIndex(0), "hello");
  // Two rows for a_final, added once by each build, make 4.
  EXPECT_EQ(lib->getNumGestSequenceEventsFromListIndex(0), 4);
  EXPECT_EQ(lib->getGestSequenceEventNamesFromListIndex(0),
            (std::vector<std::string>{"hello", "hello", "hello", "hello"}));
  // Index 5 is outside the list of two files, though AnimCurveList has grown to four records.
  EXPECT_EQ(lib->getNumGestSequenceEventsFromListIndex(5), 0);
}

TEST_F(FlexLibrary, AGestureRowMissingEntriesCountsThemEmpty) {
  // Two events but one file name and one parameter, and no start times, end times or flags are
  // filled in. So even row 0 is incomplete and is named in the warning. Row 1 is still recorded,
  // with an empty file name, and therefore does not show up under a_final.
  lib->gesturesequenceevent = {"hello", "hello"};
  lib->gesturechannelnames = {"a_final"};
  lib->gestureparams = {"nod"};
  build({"a_final"});
  EXPECT_EQ(lib->getGestSequenceParamNamesFromListIndex(0), std::vector<std::string>{"nod"});
  ASSERT_EQ(lib->GestureEventList.size(), 2u);
  EXPECT_EQ(lib->GestureEventList[1].channelname, "");
  EXPECT_TRUE(world.log().contains(host::LogLevel::Warning, "gesture row 0 is missing entries"));
}

TEST_F(FlexLibrary, TheToolListsLoadsAndWritesFilesInTheDataFolder) {
  // Its name lacks the _final ending, so the dropdown must not offer it.
  data.resource("b", file("guard", ""));
  auto& ui = world.create_object("FlexFiles");
  auto* dropdown = ui.add<host::ui::Dropdown>();
  auto* speech = ui.add<game::SpeechBehavior>();
  lib->dropdownselector.reset(dropdown);
  lib->speechbehaviorscript.reset(speech);
  lib->flexsceneplayerscript.reset(scenes);
  // The references are set before this first frame, which is the one that fills the dropdown.
  world.frame(1.0f / 60);
  EXPECT_EQ(dropdown->options, (std::vector<std::string>{"a_final", "b_final"}));

  dropdown->value = 1;
  // Choosing a file replaces the name lists of the library, the speech component and the scene
  // player with that one name. The curves are not there until the flag below is raised and a frame
  // has run.
  lib->LoadSelectedDropDownOption();
  EXPECT_EQ(lib->flexfilenames, std::vector<std::string>{"b_final"});
  EXPECT_EQ(speech->flexfilenames, std::vector<std::string>{"b_final"});
  EXPECT_EQ(scenes->sceneanim, std::vector<std::string>{"b_final"});
  lib->loadflexfiles = true;
  world.frame(1.0f / 60);

  // The write-back: the header of the file read last, the curves under their
  // names as given; the closed-lips half of a split is not written.
  lib->updateFlexFileData("b_final", lib->getCurveArrayFromListIndex(0), lib->getFlexNamesArrayFromListIndex(0));
  EXPECT_EQ(data.read("Resources/b_final.txt"),
            file("guard", event("bye", "0.25 3",
                                node("jaw_dropped", {"0.5000 0.2000"}) +
                                    node("lip_puckerer", {"0.2000 0.6000", "0.8000 0.0000"},
                                         {"0.2000 0.5000", "0.8000 0.5000"}, true) +
                                    node("blank", {"0.1000 0.4000"}))));

  // Names that are not plain file names are refused.
  for (const char* bad : {"../escape", "sub/file", ""}) {
    lib->updateFlexFileData(bad, {}, {});
    lib->combineFlexFileCurvesToOneEvent(bad);
  }
  // Seen from the Resources folder, ../escape would land directly in the data folder, so that is
  // where the test looks.
  EXPECT_FALSE(data.exists("escape.txt"));
  EXPECT_EQ(test::errors(world.log(), "refused to write the flex file"), 3u);

  // The per-frame merge of the fixed source name.
  data.resource("reportfindingstodorvak", file("doctor", event("e1", "0 1", node("jaw_drop", {"0.5000 0.5000"})) +
                                                             event("e2", "2 3", node("jaw_drop", {"0.2500 0.5000"}))));
  lib->combine = true;
  world.frame(1.0f / 60);
  EXPECT_FALSE(lib->combine);
  // The second event has one node, so its sample keeps 0.25 instead of moving to 2.25 and stands
  // after the 0.5 of the first event. The merged event spans 0 to 3 and the node gets its remapped
  // name.
  EXPECT_EQ(data.read("Resources/combined/reportfindingstodorvak_final.txt"),
            file("doctor", event("e1e2", "0 3", node("jaw_dropped", {"0.5000 0.5000", "0.2500 0.5000"}))));

  lib->testflexanim = true;
  world.frame(1.0f / 60);
  EXPECT_TRUE(scenes->eventtriggered);
  EXPECT_TRUE(scenes->shouldwait);
}

}  // namespace
