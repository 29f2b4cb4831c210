// The flex text format: reading, writing back, refusing broken texts, and
// the merge of a file's events into one.
#include <gtest/gtest.h>

#include "characters/flex_anim_loader.h"
#include "characters/flex_text.h"
#include "tests/characters/flex_files.h"

namespace {

using game::flexAnimLoader;
using game::flexeventparams;
using namespace flex_test;

// Flattens a node into one list so that a single comparison covers order and values. A plain node
// gives two numbers a sample; a combo node gives four: first time, first value, second time,
// second value. The second pair is indexed by the length of the first list, so a combo node must
// hold both blocks at equal length.
std::vector<float> samples(const flexeventparams& p) {
  std::vector<float> out;
  for (size_t i = 0; i < p.timestamp.size(); ++i) {
    out.push_back(p.timestamp[i]);
    out.push_back(p.weightvalue[i]);
    if (p.typecombo) {
      out.push_back(p.timestampnormalizedval[i]);
      out.push_back(p.weightnormalizedval[i]);
    }
  }
  return out;
}

TEST(FlexFile, ReadsTheEventsNodesAndSamplesWhateverTheLineEndings) {
  const struct {
    const char* label;
    std::string text;
  } cases[] = {
      {"LF", kGreeting},
      {"LF after the last brace", kGreeting + "\n"},
      {"CRLF", crlf(kGreeting)},
      {"CRLF after the last brace", crlf(kGreeting + "\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    flexAnimLoader l(c.text, "greeting.txt");
    // An ASSERT, because the checks below index into the nodes and would mean nothing after a
    // failed load; the loader's own error text is printed as the reason.
    ASSERT_TRUE(l.eventdataloaded) << l.error();
    EXPECT_EQ(l.getChannelName(), "guard01");
    ASSERT_EQ(l.getEventNamesArrayFromList(), std::vector<std::string>{"greeting"});
    EXPECT_EQ(l.getEventStartEndTimesFromEventName("greeting"), (std::vector<float>{0.25f, 2.5f}));
    auto nodes = l.GetFlexEventListFromName("greeting");
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].name, "jaw_drop");
    EXPECT_FALSE(nodes[0].typecombo);
    // The two samples of a plain node, (0.25, 0) and (1, 0.8), with no second pair between them. A
    // carriage return left on a line end would show here or in the names above.
    EXPECT_EQ(samples(nodes[0]), (std::vector<float>{0.25f, 0, 1, 0.8f}));
    EXPECT_EQ(nodes[1].name, "lip_puckerer");
    EXPECT_TRUE(l.GetComboStateFromFlexName("lip_puckerer", "greeting"));
    // Four numbers a sample: at 0.25 the first block says 0.3 and the second 0.5, at 1.5 they say
    // 0.9 and 0.5.
    EXPECT_EQ(samples(nodes[1]), (std::vector<float>{0.25f, 0.3f, 0.25f, 0.5f, 1.5f, 0.9f, 1.5f, 0.5f}));
    EXPECT_EQ(l.getWeightValueNormilizedListFromFlexName("lip_puckerer", "greeting"),
              (std::vector<float>{0.5f, 0.5f}));
  }
}

TEST(FlexFile, WritesBackTheTextItRead) {
  // Names that the remap leaves alone come back byte for byte; jaw_drop is
  // written as jaw_dropped.
  const std::string fixed = replace_all(kGreeting, "\"jaw_drop\"", "\"jaw_dropped\"");
  const struct {
    const char* label;
    std::string in, out;
  } cases[] = {
      {"LF", fixed, fixed},
      {"CRLF", crlf(fixed), crlf(fixed)},
      {"LF, remapped name", kGreeting, fixed},
      {"CRLF, remapped name", crlf(kGreeting), crlf(fixed)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    flexAnimLoader l(c.in, "greeting.txt");
    ASSERT_TRUE(l.eventdataloaded) << l.error();
    const std::string written = l.getFlexFileDataAsString();
    // The text must keep the line ending it came with: CRLF input gives CRLF output, and there is
    // no line end after the last brace in either form.
    EXPECT_EQ(written, c.out);
    // What was written reads back and writes out the same.
    flexAnimLoader again(written, "written.txt");
    ASSERT_TRUE(again.eventdataloaded) << again.error();
    EXPECT_EQ(again.getFlexFileDataAsString(), c.out);
  }
  // Writing also collects the node names in uniqueflexnamesSTR. Two writes must not list a name
  // twice, and the names stay as read: jaw_drop, though the text written says jaw_dropped.
  flexAnimLoader l(kGreeting, "greeting.txt");
  l.getFlexFileDataAsString();
  l.getFlexFileDataAsString();
  EXPECT_EQ(l.uniqueflexnamesSTR, (std::vector<std::string>{"jaw_drop", "lip_puckerer"}));

  std::string header = l.getFlexFileDataStartString();
  // The header is everything up to the first node line: channel, event, times and the opening
  // braces. Its end is found by searching for the jaw_drop line, indentation included, so that the
  // blanks before the name are not part of the header.
  EXPECT_EQ(header, kGreeting.substr(0, kGreeting.find("        \"jaw_drop\"")));
  // A channel without events is a valid text, unlike an empty file, and is written back as its
  // channel line and two braces.
  EXPECT_EQ(flexAnimLoader(file("empty", ""), "empty.txt").getFlexFileDataAsString(), "  channel \"empty\"\n  {\n}");
}

TEST(FlexFile, AComboNodeWithoutAFullSecondBlockTakesSplitPoints) {
  const std::vector<std::string> two{"0.2500 0.3000", "1.5000 0.9000"};
  // A shorter second block is dropped whole, not filled up: its 0.7 at 0.25 does not survive, and
  // both samples get 0.5 at the first block's times. A longer second block is an error instead, as
  // the refusal cases further down show.
  const struct {
    const char* label;
    std::string node_text;
    std::vector<float> second;  // per sample: second time, second value
  } cases[] = {
      {"second block as written", node("lip_puckerer", two, {"0.2000 0.4000", "1.0000 0.6000"}, true),
       {0.2f, 0.4f, 1, 0.6f}},
      {"one block serves as both", node("lip_puckerer", two, {}, true), {0.25f, 0.3f, 1.5f, 0.9f}},
      {"shorter second block: 0.5 at the first's times", node("lip_puckerer", two, {"0.2500 0.7000"}, true),
       {0.25f, 0.5f, 1.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The combo node is tried both before and after a plain node, so that the search for its
    // optional second block is tested when another node's line follows and when the event's
    // closing brace does.
    for (const std::string& text : {file("c", event("e", "0 2", c.node_text + node("blank", {"0.5000 0.1000"}))),
                                    file("c", event("e", "0 2", node("blank", {"0.5000 0.1000"}) + c.node_text))}) {
      flexAnimLoader l(text, "combo.txt");
      ASSERT_TRUE(l.eventdataloaded) << l.error();
      std::vector<float> second;
      auto t2 = l.getTimeStampNormalizedListFromFlexName("lip_puckerer", "e");
      auto s = l.getWeightValueNormilizedListFromFlexName("lip_puckerer", "e");
      ASSERT_EQ(t2.size(), s.size());
      // Interleaves second times and second values in the order of the expected list; the size
      // check above keeps s[i] within bounds.
      for (size_t i = 0; i < t2.size(); ++i) second.insert(second.end(), {t2[i], s[i]});
      EXPECT_EQ(second, c.second);
    }
  }
}

// The writer pads numbers wider than they may have been read ("0850" is
// written "850.0000"); a combo node's full second block still reads back as
// written, so a written file reads back equal and writes the same text.
TEST(FlexFile, AFileItWroteReadsBackEqual) {
  // The first block starts at 850 while the second starts at 0.5, so a reader that copied the
  // first block's times over a full second block would be caught.
  const std::string text = file("c", event("e", "0.5 2",
                                           node("lip_puckerer", {"0850 0.002000", "1.5000 0.8000"},
                                                {"0.5000 0.5000", "1.5000 0.5000"}, true)));
  flexAnimLoader in(text, "c.txt");
  ASSERT_TRUE(in.eventdataloaded) << in.error();
  // Sample by sample, both blocks side by side: 850 and 0.002 from the first, 0.5 and 0.5 from the
  // second, then 1.5, 0.8, 1.5, 0.5.
  const std::vector<float> read{850, 0.002f, 0.5f, 0.5f, 1.5f, 0.8f, 1.5f, 0.5f};
  EXPECT_EQ(samples(in.GetFlexEventListFromName("e").at(0)), read);
  // The first write may differ from the input text, since 0850 turns into 850.0000. From then on
  // the text has to be stable, so the second write is compared with the first and not with the
  // input.
  const std::string once = in.getFlexFileDataAsString();
  flexAnimLoader back(once, "written.txt");
  ASSERT_TRUE(back.eventdataloaded) << back.error();
  EXPECT_EQ(samples(back.GetFlexEventListFromName("e").at(0)), read);
  EXPECT_EQ(back.getFlexFileDataAsString(), once);
}

TEST(FlexFile, RefusesABrokenTextNamingTheFileAndLine) {
  const std::string greeting = kGreeting;
  const struct {
    const char* label;
    std::string text;
    int line;
    const char* says;
  } cases[] = {
      {"empty file", "", 1, "the file is empty"},
      {"blank file", "  \n\n", 1, "the file is empty"},
      {"truncated record", greeting.substr(0, greeting.find("        }")), 2, "never closed"},
      {"bracket never closed", replace_all(greeting, "    }\n}", "    }\n"), 2, "never closed"},
      {"no channel line", greeting.substr(greeting.find('\n') + 1), 1, "no channel line"},
      {"node name not closed", replace_all(greeting, "\"jaw_drop\" ", "\"jaw_drop "), 9, "node name is not closed"},
      {"time that does not parse", replace_all(greeting, "time 0.25 2.5", "time 0.25 two"), 5, "'two' is not a number"},
      {"weight that does not parse", replace_all(greeting, "1.0000 0.8000", "1.0000 0,8000"), 12,
       "'0,8000' is not a number"},
      {"number beyond the float range", replace_all(greeting, "1.0000 0.8000", "1.0000 1E+39"), 12, "not a number"},
      {"not a decimal", replace_all(greeting, "1.0000 0.8000", "1.0000 nan"), 12, "not a number"},
      {"sample indented by eleven blanks", replace_all(greeting, "          1.0000 0.8000", "           1.0000 0.8000"),
       12, "indented by more than ten blanks"},
      {"sample without a weight", replace_all(greeting, "          1.0000 0.8000", "          1.0000"), 12,
       "no weight"},
      {"combo blocks of different lengths",
       replace_all(greeting, "          1.5000 0.5000\n", "          1.5000 0.5000\n          2.0000 0.5000\n"), 14,
       "2 samples in its first block and 3 in its second"},
      {"name with a control character", replace_all(greeting, "guard01", "guard\x01"), 1, "control character"},
      {"huge file", greeting + std::string(flexAnimLoader::kMaxTextSize, ' '), 1, "more than a flex file may"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    flexAnimLoader l(c.text, "Resources/broken.txt");
    EXPECT_FALSE(l.eventdataloaded);
    EXPECT_TRUE(l.flexanimationevents.empty());
    EXPECT_TRUE(l.getEventNamesArrayFromList().empty());
    // Searching backwards from position 0 can match at the very start only, so this checks that
    // the error begins with file, line and colon.
    EXPECT_EQ(l.error().rfind("Resources/broken.txt:" + std::to_string(c.line) + ": ", 0), 0u) << l.error();
    EXPECT_NE(l.error().find(c.says), std::string::npos) << l.error();
  }
}

TEST(FlexFile, AMissingResourceLeavesTheLoaderEmpty) {
  // Must come before the loader, because the one-argument constructor looks the name up in the
  // resource folder that this object sets up.
  DataFolder data;
  flexAnimLoader l("no_such_file");
  EXPECT_FALSE(l.eventdataloaded);
  // A missing resource is told apart from a broken one: the loader is not loaded in both cases,
  // but here its error text stays empty. The queries still answer, with empty lists and with 0 and
  // 0 for the times.
  EXPECT_TRUE(l.error().empty());
  EXPECT_TRUE(l.getEventNamesArrayFromList().empty());
  EXPECT_TRUE(l.getTimeStampListFromFlexName("jaw_drop", "greeting").empty());
  EXPECT_EQ(l.getEventStartEndTimesFromEventName("greeting"), (std::vector<float>{0, 0}));

  data.resource("greeting", kGreeting);
  flexAnimLoader found("greeting");
  EXPECT_TRUE(found.eventdataloaded);
  EXPECT_EQ(found.textFile, kGreeting);
}

TEST(FlexText, NumbersAreWrittenShortAndPaddedAndReadWithAPoint) {
  // The padded column follows the length of the text. With a decimal point it is filled with zeros
  // to six characters, sign included, so 0.5 becomes 0.5000 but -0.5 becomes -0.500. A whole
  // number gets .0000 whatever its length, and text with an exponent stays as it is.
  const struct {
    float v;
    const char* written;
    const char* padded;
  } cases[] = {
      {1, "1", "1.0000"},         {0.5f, "0.5", "0.5000"},        {0.25f, "0.25", "0.2500"},
      {0.125f, "0.125", "0.1250"}, {0.1234f, "0.1234", "0.1234"},  {1.0f / 3, "0.3333333", "0.3333333"},
      {0, "0", "0.0000"},         {-0.5f, "-0.5", "-0.500"},      {10, "10", "10.0000"},
      {-1, "-1", "-1.0000"},      {100, "100", "100.0000"},       {1e-05f, "1E-05", "1E-05"},
      {16777216, "1.677722E+07", "1.677722E+07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(game::flex::format_number(c.v), c.written);
    EXPECT_EQ(flexAnimLoader::addtrailingdecnums(c.written), c.padded);
    float back = 0;
    ASSERT_TRUE(game::flex::parse_number(c.padded, back));
    // Equal within a few float steps, not exactly: 16777216 is written with seven digits as
    // 1.677722E+07, which reads back as 16777220, two steps away at that size.
    EXPECT_FLOAT_EQ(back, c.v);
  }
  EXPECT_EQ(flexAnimLoader::addtrailingdecnums(""), "");
  // Leading blanks and tabs, a carriage return left by a CRLF line, a plus sign, an exponent and a
  // missing leading zero are accepted.
  for (const char* ok : {" 2.5\r", "\t+2.5", "2.5E0", ".25E1"}) {
    float v = 0;
    EXPECT_TRUE(game::flex::parse_number(ok, v)) << ok;
    EXPECT_FLOAT_EQ(v, 2.5f) << ok;
  }
  // A decimal comma must not be read as 2 with the rest ignored, so the whole text has to be a
  // number. The last one is well formed but beyond the largest float, about 3.4e38.
  for (const char* bad : {"", "2,5", "inf", "-nan", "0x10", "2.5.1", "1e39"}) {
    float v = 0;
    EXPECT_FALSE(game::flex::parse_number(bad, v)) << bad;
  }
}

// ---- The merge ----

std::string merged(const std::string& text) {
  flexAnimLoader l(text, "source.txt");
  EXPECT_TRUE(l.eventdataloaded) << l.error();
  // The result is dropped, but the call is needed: it collects the node names that the merge goes
  // through. Without it the merge finds no names and produces no record.
  l.getFlexFileDataAsString();
  l.getFlexDataForEachEventFromName();
  return l.getFinalFlexDataAsString();
}

TEST(FlexMerge, FoldsTheEventsIntoOneUnderRemappedNames) {
  const std::string a1 = node("jaw_drop", {"0.5000 0.1000", "1.0000 0.2000"});
  const std::string b1 = node("puckerer", {"0.5000 0.3000"});
  const std::string a2 = node("jaw_drop", {"0.2500 0.4000"});
  const std::string b2 = node("puckerer", {"0.5000 0.6000"});
  // The merged event joins the event names and runs from the first start to the last end, so 0.5
  // to 2 and 3 to 5 give e1e2 from 0.5 to 5. An event without nodes adds its name but not its
  // times: 0 to 0.1 followed by 0.5 to 2 gives 0.5 to 2. In the combo case e2 starts at 2, so its
  // plain sample at 0.5 lands at 2.5 in both blocks, with 0.5 as its second value.
  const struct {
    const char* label;
    std::string source, expected;
  } cases[] = {
      {"one event", file("c", event("e1", "0.5 2", a1 + b1)),
       file("c", event("e1", "0.5 2", node("jaw_dropped", {"0.5000 0.1000", "1.0000 0.2000"}) +
                                          node("lip_puckerer", {"0.5000 0.3000"})))},
      {"a later event of two nodes is shifted by its start",
       file("c", event("e1", "0.5 2", a1 + b1) + event("e2", "3 5", a2 + b2)),
       file("c", event("e1e2", "0.5 5",
                       node("jaw_dropped", {"0.5000 0.1000", "1.0000 0.2000", "3.2500 0.4000"}) +
                           node("lip_puckerer", {"0.5000 0.3000", "3.5000 0.6000"})))},
      {"a later event of one node keeps its times", file("c", event("e1", "0.5 2", a1 + b1) + event("e2", "3 5", a2)),
       file("c", event("e1e2", "0.5 5",
                       node("jaw_dropped", {"0.5000 0.1000", "1.0000 0.2000", "0.2500 0.4000"}) +
                           node("lip_puckerer", {"0.5000 0.3000"})))},
      {"a name first met in the second event keeps its times",
       file("c", event("e1", "0.5 2", a1) + event("e2", "3 5", a2 + b2)),
       file("c", event("e1e2", "0.5 5",
                       node("jaw_dropped", {"0.5000 0.1000", "1.0000 0.2000", "3.2500 0.4000"}) +
                           node("lip_puckerer", {"0.5000 0.6000"})))},
      {"an event without nodes still names the merged event",
       file("c", event("e0", "0 0.1", "") + event("e1", "0.5 2", b1)),
       file("c", event("e0e1", "0.5 2", node("lip_puckerer", {"0.5000 0.3000"})))},
      {"a combo name stays combo, a plain occurrence splitting at 0.5",
       file("c", event("e1", "0 1",
                       node("lip_puckerer", {"0.2000 0.3000"}, {"0.2000 0.7000"}, true) +
                           node("blank", {"0.5000 0.3000"})) +
                     event("e2", "2 3", node("lip_puckerer", {"0.5000 0.9000"}) + node("blank", {"0.5000 0.6000"}))),
       file("c", event("e1e2", "0 3",
                       node("lip_puckerer", {"0.2000 0.3000", "2.5000 0.9000"}, {"0.2000 0.7000", "2.5000 0.5000"},
                            true) +
                           node("blank", {"0.5000 0.3000", "2.5000 0.6000"})))},
      {"no events", file("c", ""), file("c", "")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(merged(c.source), c.expected);
    // The same merge on CRLF text must differ in its line ends and nowhere else.
    EXPECT_EQ(merged(crlf(c.source)), crlf(c.expected));
  }
}

TEST(FlexMerge, TheMergedRecordsAndTheirLogLines) {
  // Both events have a single node, so the samples of e2 keep their own times although e2 starts
  // at 3: the merged times run 0.5, 1, 1.5 and then 0.1, 0.2, 0.3, joined in event order and not
  // sorted.
  flexAnimLoader l(file("c", event("e1", "0.5 2", node("jaw_drop", {"0.5000 0.1000", "1.0000 0.2000", "1.5000 0.3000"})) +
                                 event("e2", "3 5", node("jaw_drop", {"0.1000 0.4000", "0.2000 0.5000", "0.3000 0.6000"}))),
                   "source.txt");
  std::vector<std::string> lines;
  // Set before the first merge call, so the exact comparison at the end also shows that the early
  // call logs nothing.
  l.log = [&](const std::string& s) { lines.push_back(s); };
  l.getFlexDataForEachEventFromName();  // nothing before the names are collected
  EXPECT_TRUE(l.flexdatafinallist.empty());
  l.getFlexFileDataAsString();
  l.getFlexDataForEachEventFromName();
  ASSERT_EQ(l.flexdatafinallist.size(), 1u);
  const auto& rec = l.flexdatafinallist[0];
  EXPECT_EQ(rec.FlexEventName, "e1e2");
  // The record is looked up by the name as read, jaw_drop; the new name appears in the text that
  // is written.
  EXPECT_EQ(rec.getTimeStampParamsFromflexName("jaw_drop"), (std::vector<float>{0.5f, 1, 1.5f, 0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(rec.getWeightValueParamsFromflexName("jaw_drop"), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
  l.getFinalFlexDataAsString();
  // One pair of lines for the name, though it occurs in both events.
  EXPECT_EQ(lines, (std::vector<std::string>{"FlexNode Name: jaw_drop", "isCombo: False"}));
}

TEST(FlexMerge, RemapTakesTheFirstRowOfAName) {
  const std::pair<const char*, const char*> cases[] = {
      {"lid_raiser", "lower_lid_raiser"}, {"mouth_drop", "mouth_stretch"},  {"jaw_drop", "jaw_dropped"},
      {"corner_puller", "lip_corner_puller"}, {"puckerer", "lip_puckerer"}, {"dilator", "nostril_dialator"},
      {"tightener", "lip_stretcher"},       {"lip_puckerer", "lip_puckerer"}, {"Jaw_drop", "Jaw_drop"},
      {"not_a_shape", "not_a_shape"},
  };
  // Names are matched whole and by case: Jaw_drop stays as it is, and so does a name that is not
  // in the table. lip_puckerer, itself a result of the remap, maps to itself, so remapping it
  // again changes nothing.
  for (auto [from, to] : cases) EXPECT_EQ(flexAnimLoader::replacestr(from), to) << from;
  flexAnimLoader l;
  // Both lists are read by the same index, so they must be equally long. The sizes are asserted
  // first because row 36 is read right after.
  ASSERT_EQ(l.flexnamestoreplace.size(), 38u);
  ASSERT_EQ(l.flexnamestoreplacewith.size(), 38u);
  EXPECT_EQ(l.flexnamestoreplacewith[36], "upper_lid_raiser");
}

}  // namespace
