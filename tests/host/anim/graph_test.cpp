/*
 * Checks how animator graphs are read from JSON and what is refused. A good file or text must give
 * a graph whose names have been resolved to indices; a bad one must give no graph and a message
 * that says where the trouble is. Graphs assembled in code do not pass through the parser, so
 * validate is tested on its own with one defect at a time.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/anim/animator_graph.h"
#include "host/anim/state_behaviour.h"

namespace {

using host::AnimatorGraph;
using host::ParamType;

// The content folder has to be present under PROJECT_SOURCE_DIR when the tests run, not only when
// they are built.
std::string example_path() { return std::string(PROJECT_SOURCE_DIR) + "/content/animators/example.json"; }

// A behaviour with fields, for graphs that attach one.
class graph_test_behaviour : public host::StateBehaviour {
  HOST_TYPE(graph_test_behaviour)
 public:
  std::string label;
  int count = 0;
};
// Only names listed here can be set from a graph. The refusal cases rely on it: "lable" is
// unknown, and "count" takes an integer, so the text "two" is rejected.
HOST_REGISTER_DATA(graph_test_behaviour, host::StateBehaviour) {
  t.field("label", &graph_test_behaviour::label);
  t.field("count", &graph_test_behaviour::count);
}

TEST(AnimatorGraphFile, ExampleLoadsWithEverythingItSays) {
  std::string err;
  auto g = host::load_animator_graph(example_path(), &err);
  ASSERT_TRUE(g) << err;
  EXPECT_EQ(g->name, "example");
  EXPECT_EQ(g->path, example_path());

  int animstate = g->find_parameter("animstate");
  // An ASSERT, because a negative index would be used on the parameter list in the next lines.
  ASSERT_GE(animstate, 0);
  EXPECT_EQ(g->parameters[animstate].type, ParamType::Int);
  EXPECT_EQ(g->parameters[animstate].default_int, 1);
  EXPECT_EQ(g->parameters[g->find_parameter("hit")].type, ParamType::Trigger);
  EXPECT_FLOAT_EQ(g->parameters[g->find_parameter("animlength")].default_float, 1.0f);

  ASSERT_EQ(g->layers.size(), 2u);
  const auto& base = g->layers[0];
  EXPECT_EQ(base.name, "Base");
  EXPECT_FALSE(base.ik_pass);
  EXPECT_TRUE(g->layers[1].ik_pass);
  const auto& fire = base.states[base.find_state("fire")];
  EXPECT_EQ(fire.tag, "firing");
  EXPECT_FLOAT_EQ(fire.length, 0.5f);
  EXPECT_FALSE(fire.loop);
  EXPECT_TRUE(base.states[base.find_state("idle")].loop);
  // The file names the parameter, while the loaded state holds its index, so the two are compared
  // as indices.
  EXPECT_EQ(base.states[base.find_state("reload")].speed_parameter, g->find_parameter("animlength"));

  // Any-state transitions come first, whatever their place in the file.
  EXPECT_EQ(base.transitions.front().from, -1);

  const auto& hit = g->clips[g->find_clip("hit")];
  ASSERT_EQ(hit.events.size(), 5u);
  // std::get throws if the variant holds another type, so each of these lines checks the
  // argument's type along with its value.
  EXPECT_EQ(std::get<int>(hit.events[0].arg), 3);
  EXPECT_FLOAT_EQ(std::get<float>(hit.events[1].arg), 0.5f);
  EXPECT_EQ(std::get<std::string>(hit.events[2].arg), "hitcenter1");
  EXPECT_EQ(std::get<bool>(hit.events[3].arg), true);
  EXPECT_EQ(hit.events[4].arg_type(), host::ArgType::Object);
  // An object argument is kept as a path, because a graph is not tied to a scene and the object
  // can be found only when the event fires.
  EXPECT_EQ(hit.events[4].object_path, "Audio");
  // An event without an argument has the type None, which differs from an int of 0 or an empty
  // string.
  EXPECT_EQ(g->clips[g->find_clip("fire")].events[0].arg_type(), host::ArgType::None);
}

TEST(AnimatorGraphFile, BehavioursAreCheckedAndKeepTheirFields) {
  std::string err;
  auto g = host::parse_animator_graph(R"({
    "layers": [{"states": [{"name": "talk", "behaviours": [
      {"type": "graph_test_behaviour", "fields": {"label": "speech", "count": 2}}]}]}]})",
                                      "inline", &err);
  ASSERT_TRUE(g) << err;
  // The graph stores a type name and the field values, not a live behaviour, so that several
  // animators can each build their own from it.
  const auto& b = g->layers[0].states[0].behaviours;
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].type, "graph_test_behaviour");
  // An ASSERT, since the next line dereferences the result of find.
  ASSERT_TRUE(b[0].fields.find("label"));
  EXPECT_EQ(b[0].fields.find("label")->as_string(), "speech");
}

// One text that must be refused. The error is matched as a substring, so a case can pin down the
// position, the path or only the reason.
struct BadGraph {
  const char* what;
  const char* text;
  const char* error;  // a part of the message
};

TEST(AnimatorGraphFile, BadGraphsAreRefusedWithWhereAndWhy) {
  const BadGraph cases[] = {
      {"syntax", "{\n  \"parameters\": [\n    {\"name\": \"a\",, }\n  ]\n}", "bad.json:3:"},
      {"not an object", "[1, 2]", "expected an object"},
      {"number out of range, the whole file", "1e999", "bad.json:1:1: number out of range"},
      {"number out of range in a clip", "{\"clips\": [\n  {\"name\": \"c\", \"length\": -1e999}]}",
       "bad.json:2:27: number out of range"},
      {"file cut short", "{\"layers\": [{\"states\": [", "bad.json:1:25: unexpected end of the text"},
      {"unknown top-level key", R"({"layer": []})", "unknown key 'layer'"},
      {"parameter type", R"({"parameters": [{"name": "a", "type": "double"}]})",
       "parameters[0] ('a').type: unknown parameter type 'double'"},
      {"default of the wrong kind", R"({"parameters": [{"name": "n", "type": "int", "default": 1.5}]})",
       "parameters[0] ('n').default: expected an integer"},
      {"int default out of range", R"({"parameters": [{"name": "n", "type": "int", "default": 9999999999}]})",
       "integer out of range"},
      {"duplicate parameter", R"({"parameters": [{"name": "a", "type": "bool"}, {"name": "a", "type": "int"}]})",
       "defined twice"},
      {"trigger default", R"({"parameters": [{"name": "t", "type": "trigger", "default": true}]})", "no default"},
      {"clip without length", R"({"clips": [{"name": "c"}]})", "clips[0] ('c'): missing 'length'"},
      {"clip of zero length", R"({"clips": [{"name": "c", "length": 0}]})", "must be above 0"},
      {"event past the clip", R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 1.5, "call": "x"}]}]})",
       "clips[0] ('c').events[0].time: outside the clip"},
      {"event with two arguments",
       R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 0, "call": "x", "int": 1, "bool": true}]}]})",
       "at most one argument"},
      {"event without a name", R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 0}]}]})",
       "missing 'call'"},
      {"layer without states", R"({"layers": [{"name": "L"}]})", "at least one state"},
      {"unknown clip", R"({"layers": [{"states": [{"name": "s", "clip": "nope"}]}]})",
       "layers[0] ('Base').states[0] ('s').clip: unknown clip 'nope'"},
      {"clip and length",
       R"({"clips": [{"name": "c", "length": 1}], "layers": [{"states": [{"name": "s", "clip": "c", "length": 2}]}]})",
       "takes its length and loop from the clip"},
      {"negative speed", R"({"layers": [{"states": [{"name": "s", "speed": -1}]}]})", "must not be negative"},
      {"speed parameter not a float",
       R"({"parameters": [{"name": "b", "type": "bool"}], "layers": [{"states": [{"name": "s", "speed_parameter": "b"}]}]})",
       "'b' is not a float parameter"},
      {"unknown default state", R"({"layers": [{"default": "x", "states": [{"name": "s"}]}]})",
       "unknown state 'x'"},
      {"condition on an unknown parameter",
       R"({"layers": [{"states": [{"name": "a"}, {"name": "b"}],
           "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "ghost"}]}]}]})",
       "transitions[0].conditions[0].parameter: unknown parameter 'ghost'"},
      {"test that does not fit",
       R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"states": [{"name": "a"}, {"name": "b"}],
           "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "f", "test": "equals", "value": 1}]}]}]})",
       "'equals' does not apply to float 'f'"},
      {"int test without value",
       R"({"parameters": [{"name": "i", "type": "int"}], "layers": [{"states": [{"name": "a"}, {"name": "b"}],
           "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "i", "test": "greater"}]}]}]})",
       "missing 'value'"},
      {"transition that always fires",
       R"({"layers": [{"states": [{"name": "a"}, {"name": "b"}], "transitions": [{"from": "a", "to": "b"}]}]})",
       "needs a condition or an exit time"},
      {"transition from nowhere",
       R"({"layers": [{"states": [{"name": "a"}], "transitions": [{"to": "a", "exit_time": 1}]}]})",
       "either 'from' or \"any_state\": true"},
      {"unknown target state",
       R"({"layers": [{"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "z", "exit_time": 1}]}]})",
       "transitions[0].to: unknown state 'z'"},
      {"unknown behaviour type", R"({"layers": [{"states": [{"name": "a", "behaviours": [{"type": "nobody"}]}]}]})",
       "unknown state behaviour type 'nobody'"},
      {"behaviour type that is no behaviour",
       R"({"layers": [{"states": [{"name": "a", "behaviours": [{"type": "AnimationCurve"}]}]}]})",
       "is not a state behaviour"},
      {"behaviour field unknown",
       R"({"layers": [{"states": [{"name": "a", "behaviours": [{"type": "graph_test_behaviour", "fields": {"lable": "x"}}]}]}]})",
       "behaviours[0].fields.lable: 'graph_test_behaviour' has no field 'lable'"},
      {"behaviour field of the wrong type",
       R"({"layers": [{"states": [{"name": "a", "behaviours": [{"type": "graph_test_behaviour", "fields": {"count": "two"}}]}]}]})",
       "fields.count: expected an integer"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a message left by an earlier one cannot satisfy the search.
    std::string err;
    auto g = host::parse_animator_graph(c.text, "bad.json", &err);
    // An EXPECT rather than an ASSERT, so one failing case does not hide the rest of the table.
    EXPECT_FALSE(g) << c.what;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.what << ": got \"" << err << "\"";
    // A search from the end limited to position 0 finds the name only at the very start of the
    // message.
    EXPECT_EQ(err.rfind("bad.json", 0), 0u) << c.what << ": the file is named first";
  }
}

TEST(AnimatorGraphFile, MissingFileIsAnError) {
  std::string err;
  EXPECT_FALSE(host::load_animator_graph("/nonexistent/graph.json", &err));
  // The path is part of the message, so a caller can log it without adding the file name.
  EXPECT_NE(err.find("/nonexistent/graph.json: cannot open"), std::string::npos) << err;
}

TEST(AnimatorGraphFile, ValidateCatchesGraphsBuiltWrongInCode) {
  AnimatorGraph g;
  // An empty string means no fault, and a graph without layers counts as valid.
  EXPECT_EQ(g.validate(), "");
  // A default-constructed layer has no states, so there is nothing it could start in.
  g.layers.push_back({});
  EXPECT_NE(g.validate().find("no states"), std::string::npos);
  g.layers[0].states.push_back({});
  g.layers[0].states[0].name = "a";
  // One named state is enough. The graph has no clips, so this also shows that a state's default
  // clip value means no clip and is not taken for an index.
  EXPECT_EQ(g.validate(), "");
  g.layers[0].transitions.push_back({});
  // The layer has a single state, so 0 is the only target in range.
  g.layers[0].transitions[0].to = 5;
  EXPECT_NE(g.validate().find("target state out of range"), std::string::npos);
  // The target is repaired first, so that the condition is the only fault left to report.
  g.layers[0].transitions[0].to = 0;
  g.layers[0].transitions[0].conditions.push_back({});  // parameter -1
  EXPECT_NE(g.validate().find("condition parameter out of range"), std::string::npos);
  // The transition with the bad condition is removed, or its message could come up in place of the
  // one about the clip.
  g.layers[0].transitions.clear();
  // Even index 0 is out of range here, since the graph's clip list is empty.
  g.layers[0].states[0].clip = 0;
  EXPECT_NE(g.validate().find("clip out of range"), std::string::npos);
}

}  // namespace
