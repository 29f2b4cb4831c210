#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/app/editor.h"
#include "host/reflect/json.h"
#include "host/data/scene_file.h"
#include "tests/temp_folder.h"

namespace app_test {
using namespace host;

// Runs while edited: counts its frames, builds on request, draws a marker.
class EditBox : public Component {
  HOST_TYPE(EditBox)
 public:
  int size = 1;
  int edited_frames = 0;
  std::string label;
  Ref<SceneObject> link;
  bool shoulddraw = true;
  void on_frame() override { ++edited_frames; }
  void Build(int n) { size = n; }
  void Rename(std::string s) { label = std::move(s); }
  void Attach(SceneObject* o) { link = o; }
  void Scale(float f) { size = static_cast<int>(static_cast<float>(size) * f); }
  void on_draw_markers(MarkerSink& sink) override {
    if (shoulddraw) sink.cube(transform().position(), Vec3(1, 1, 1) * static_cast<float>(size), Color::red(), label);
  }
};
HOST_REGISTER(EditBox, Component) {
  t.runs_in_editor();
  t.field("size", &EditBox::size, "edge length");
  t.field("label", &EditBox::label);
  t.field("link", &EditBox::link);
  t.field("shoulddraw", &EditBox::shoulddraw);
  t.hidden("edited_frames", &EditBox::edited_frames);
  t.op("Build", &EditBox::Build);
  t.op("Rename", &EditBox::Rename);
  t.op("Attach", &EditBox::Attach);
  t.op("Scale", &EditBox::Scale);
}

// Play only: must not run while edited.
class PlayOnly : public Component {
  HOST_TYPE(PlayOnly)
 public:
  int created = 0;
  int frames = 0;
  void on_create() override { ++created; }
  void on_frame() override { ++frames; }
};
HOST_REGISTER(PlayOnly, Component) {
  t.field("created", &PlayOnly::created);
  t.field("frames", &PlayOnly::frames);
}

namespace {

struct Editing : ::testing::Test {
  test::TempFolder folder{"host-editor-"};
  std::unique_ptr<AssetStore> store;
  void SetUp() override {
    store = std::make_unique<AssetStore>(folder.path());
    folder.write("level.json", R"({"format": "scene", "objects": [
      {"name": "Box", "position": [1, 2, 3], "components": [{"type": "EditBox"}, {"type": "PlayOnly"}],
       "children": [{"name": "Handle", "components": [{"type": "EditBox", "fields": {"shoulddraw": false}}]}]},
      {"name": "Target"},
      {"name": "Hidden", "active": false, "components": [{"type": "EditBox"}]}]})");
  }
  Value saved(const std::string& rel) {
    auto v = parse_json(folder.read(rel), rel);
    EXPECT_TRUE(v) << v.error();
    return v ? v.value() : Value();
  }
  static const Value* fields_of(const Value& doc, size_t object, size_t component) {
    return doc.find("objects")->as_list()[object].find("components")->as_list()[component].find("fields");
  }
};

}  // namespace

TEST_F(Editing, RunsInEditorModeCallsOperationsAndSavesBack) {
  World world;
  EditorOptions opt;
  opt.scene = "level.json";
  opt.in_place = true;
  opt.frames = 2;
  opt.calls = {"Box.Build=3", "Box.Rename=lid marker", "Box.Attach=Target", "Box.Scale=2"};
  std::ostringstream out;
  auto r = run_editor(world, opt, *store, &out);
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(world.editor_mode());
  EXPECT_EQ(r->frames, 4);
  EXPECT_EQ(r->saved_to, "level.json");
  ASSERT_EQ(r->markers.size(), 1u);  // the handle does not draw, the inactive object neither
  EXPECT_EQ(r->markers[0].position, Vec3(1, 2, 3));
  EXPECT_EQ(r->markers[0].size, Vec3(6, 6, 6));
  EXPECT_EQ(r->markers[0].label, "lid marker");
  EXPECT_NE(out.str().find("marker Box EditBox: cube at (1, 2, 3) size (6, 6, 6)"), std::string::npos) << out.str();

  Value doc = saved("level.json");
  const Value* box = fields_of(doc, 0, 0);
  EXPECT_EQ(*box->find("size"), Value(6));
  EXPECT_EQ(*box->find("label"), Value("lid marker"));
  EXPECT_EQ(*box->find("edited_frames"), Value(4));
  EXPECT_EQ(*box->find("link"), Value(Value::Map{{"$ref", doc.find("objects")->as_list()[1].find("id")->as_int()}}));
  const Value* play = fields_of(doc, 0, 1);
  EXPECT_EQ(*play->find("created"), Value(0));
  EXPECT_EQ(*play->find("frames"), Value(0));
}

TEST_F(Editing, SavesToAnotherFileWhenAsked) {
  World world;
  EditorOptions opt;
  opt.scene = "level.json";
  opt.out = (folder / "edited/level.json").string();
  std::string before = folder.read("level.json");
  auto r = run_editor(world, opt, *store);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(folder.read("level.json"), before);
  World again;
  EXPECT_TRUE(load_scene_file(again, opt.out, *store));
}

TEST_F(Editing, BadCallsAreErrorsAndNothingIsSaved) {
  std::string before = folder.read("level.json");
  struct Case {
    const char* call;
    const char* expect;
  };
  for (const Case& c : {Case{"Nobody.Build=1", "no object named 'Nobody'"},
                        Case{"Box.Fly", "no component of 'Box' has an operation 'Fly'"},
                        Case{"Box.Build=three", "not an integer"}, Case{"Box.Build", "takes an argument"},
                        Case{"Box.Attach=Nobody", "no object named 'Nobody'"}, Case{"Box", "Object.Operation"},
                        Case{"Box/Handle.Build=2.5", "not an integer"}}) {
    SCOPED_TRACE(c.call);
    World world;
    EditorOptions opt;
    opt.scene = "level.json";
    opt.in_place = true;
    opt.calls = {c.call};
    auto r = run_editor(world, opt, *store);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(c.expect), std::string::npos) << r.error();
  }
  EXPECT_EQ(folder.read("level.json"), before);
  World world;
  EditorOptions opt;
  opt.scene = "missing.json";
  EXPECT_FALSE(run_editor(world, opt, *store));
}

TEST_F(Editing, CallsReachChildrenAndObjectArguments) {
  World world;
  ASSERT_TRUE(load_scene_file(world, "level.json", *store));
  ASSERT_TRUE(call_operation(world, parse_editor_call("Box/Handle.Build=5").value()));
  SceneObject* handle = &world.find("Box")->transform().find("Handle")->object();
  EXPECT_EQ(handle->get<EditBox>()->size, 5);
  ASSERT_TRUE(call_operation(world, parse_editor_call("Hidden.Rename=x=y").value()));
  EXPECT_EQ(world.find("Hidden", true)->get<EditBox>()->label, "x=y");
}

}  // namespace app_test
