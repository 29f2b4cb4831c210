/*
 * Builds scenes in a World, turns them into JSON text and reads them back into a second World,
 * then compares both the texts and the live objects. scene_to_json writes, parse_scene turns text
 * into SceneData without being given a World, and build_scene creates the objects from it;
 * load_scene_file and save_scene_file do the same through files in the fixture's folder. Probe
 * components log their creation and start steps into a journal shared through a static pointer,
 * which lets tests check order and absence of calls. The Json tests at the end exercise the reader
 * and writer without any scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/reflect/json.h"
#include "host/data/scene_file.h"
#include "tests/host/data/data_fixtures.h"

namespace data_test {
using namespace host;

namespace {

// Serves only as an asset that a field can point at, so it carries no ids: nothing inside it is
// referred to.
const char* kCrate = R"({
  "format": "template",
  "root": {"name": "crate", "components": [{"type": "Probe", "fields": {"value": 5}}]}
})";

// A data asset names its own type, which is what lets the store hand it out as a Tuning and lets
// the loader refuse another kind of asset in a Tuning field.
const char* kTuning = R"({"format": "data", "type": "Tuning", "fields": {"gravity": 3.5, "levels": [1, 2]}})";

// The store is constructed from the folder's path, so dir has to stay declared before store.
// Members are initialised in declaration order and destroyed in reverse, which also keeps the
// folder in place for as long as the store lives.
struct SceneFiles : ::testing::Test {
  test::TempFolder dir{"host-data-"};
  AssetStore store{dir.path()};
  // Probes append a line here for each step they run, such as "create First value=1
  // partner=Second". Tests clear it between phases to see what one phase alone added.
  std::vector<std::string> journal;
  void SetUp() override {
    dir.write("texts/a.txt", "alpha");
    dir.write("texts/b.txt", "beta");
    dir.write("templates/crate.json", kCrate);
    dir.write("data/tuning.json", kTuning);
    Probe::journal = &journal;
  }
  // The pointer is static and outlives the fixture, so it is reset here; otherwise a Probe in a
  // later test would write into a destroyed vector.
  void TearDown() override { Probe::journal = nullptr; }

  // A scene with every field kind and every reference kind.
  Scene& build_everything(World& w) {
    // Every value below differs from what a fresh object or component would plausibly hold, so
    // that a field lost on the way shows up. A new field kind should get a value here and a direct
    // check in the round trip test.
    Scene& s = w.create_scene("everything");
    SceneObject& root = w.create_object("Root", &s);
    root.tag = "Player";
    root.layer = 9;
    root.is_static = true;
    root.transform().set_local_position({1, 2.5f, -3});
    root.transform().set_local_euler_angles({10, 45, 0});
    root.transform().set_local_scale({2, 2, 2});
    SceneObject& child = w.create_object("Child", root.transform());
    child.set_active(false);
    // An odd angle about a skewed axis has no neat Euler form, so this rotation tests that the
    // stored numbers are exact. The root's rotation is set from Euler angles and covers the other
    // way in.
    child.transform().set_local_rotation(Quat::angle_axis(33.3333f, Vec3(1, 2, 3).normalized()));
    SceneObject& other = w.create_object("Other", &s);
    auto* probe = child.add<Probe>();
    probe->value = 7;
    probe->partner = &root;
    auto* off = other.add<Probe>();
    off->set_enabled(false);

    // Note the edge values: 0.1f has no exact binary form, precise needs more digits than a float
    // holds, the label needs escapes and UTF-8, JSON has no literal for infinity, and empty
    // strings and null references sit in the middle of lists, where dropping them would shift the
    // later items.
    auto* e = root.add<Everything>();
    e->flag = true;
    e->count = -42;
    e->mode = Mode::Run;
    e->speed = 0.1f;
    e->precise = 0.123456789012345;
    e->label = "tab\there \"quoted\" ü";
    e->v2 = {1, 2};
    e->v3 = {0.5f, -0.25f, 1e-7f};
    e->v4 = {1, 2, 3, 4};
    e->q = Quat::euler(0, 90, 0);
    e->colour = {0.2f, 0.4f, 0.6f, 0.8f};
    e->matrix = Mat4::trs({1, 2, 3}, Quat::euler(0, 30, 0), {1, 1, 2});
    e->box = Bounds({1, 1, 1}, {2, 4, 6});
    e->target = &other;
    e->marker = &child.transform();
    e->probe = probe;
    e->text = store.load_as<TextAsset>("texts/a.txt").value();
    e->tmpl = store.load_as<Template>("templates/crate.json").value();
    e->tuning = store.load_as<Tuning>("data/tuning.json").value();
    e->ints = {1, -2, 3};
    e->floats = {0.5f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    e->names = {"a", "", "c"};
    e->bits = {true, false, true};
    e->targets = {&root, nullptr, &other};
    e->markers = {&root.transform(), &other.transform()};
    e->texts = {e->text, store.load_as<TextAsset>("texts/b.txt").value(), nullptr};
    e->triple = {1, 2, 3};
    e->pair = {Ref<SceneObject>(&child), Ref<SceneObject>()};
    e->stats = {10, 1.5f, {"x", "y"}, &child};
    e->more = {{1, 0.5f, {}, &root}, {2, 0.25f, {"z"}, nullptr}};
    // Both of these are set, but only built is expected to come back as 99; scratch returns to 0
    // after loading.
    e->built = 99;
    e->scratch = 5;
    // The step belongs to the scene and not to a component, so it is kept in a world service keyed
    // by scene. Loading is expected to apply it to the new world's clock.
    w.service<SceneSettings>().set(s, "fixed_step", Value(0.01));
    return s;
  }
};

// Returns null when there is no such child, so callers assert on the result before they use it.
SceneObject* child_named(SceneObject& o, const std::string& n) {
  Transform* t = o.transform().find(n);
  return t ? &t->object() : nullptr;
}

}  // namespace

TEST_F(SceneFiles, EveryFieldAndReferenceKindSavesAndLoadsBackEqual) {
  World a;
  Scene& sa = build_everything(a);
  SavedScene first = scene_to_json(a, sa);
  // The streamed message is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(first.warnings.empty()) << first.warnings.front();

  World b;
  Result<SceneData> data = parse_scene(first.text, "everything.json", store);
  ASSERT_TRUE(data) << data.error();
  Scene& sb = build_scene(b, data.value());
  SavedScene second = scene_to_json(b, sb);
  // Equal texts mean that ids, key order and number formatting do not depend on which world the
  // scene lives in. A field that the writer skips would be missing from both texts and go
  // unnoticed here, hence the direct checks that follow.
  EXPECT_EQ(first.text, second.text);

  SceneObject* root = b.find("Root");
  ASSERT_TRUE(root);
  SceneObject* child = child_named(*root, "Child");
  SceneObject* other = b.find("Other");
  ASSERT_TRUE(child && other);
  EXPECT_EQ(root->tag, "Player");
  EXPECT_EQ(root->layer, 9);
  EXPECT_TRUE(root->is_static);
  EXPECT_FALSE(child->active_self());
  EXPECT_EQ(root->transform().local_position(), Vec3(1, 2.5f, -3));
  EXPECT_EQ(root->transform().local_rotation(), Quat::euler(10, 45, 0));
  EXPECT_EQ(root->transform().local_scale(), Vec3(2, 2, 2));
  EXPECT_EQ(child->transform().local_rotation(), Quat::angle_axis(33.3333f, Vec3(1, 2, 3).normalized()));

  auto* e = root->get<Everything>();
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, -42);
  EXPECT_EQ(e->mode, Mode::Run);
  EXPECT_EQ(e->speed, 0.1f);  // bit for bit
  EXPECT_EQ(e->precise, 0.123456789012345);
  EXPECT_EQ(e->label, "tab\there \"quoted\" ü");
  EXPECT_EQ(e->v3.z, 1e-7f);
  EXPECT_EQ(e->q, Quat::euler(0, 90, 0));
  EXPECT_EQ(e->matrix, Mat4::trs({1, 2, 3}, Quat::euler(0, 30, 0), {1, 1, 2}));
  // Bounds was made from a centre and a full size, while extents are half of that: {2, 4, 6} gives
  // {1, 2, 3}.
  EXPECT_EQ(e->box.extents, Vec3(1, 2, 3));
  // References point into the loaded copy.
  EXPECT_EQ(e->target.get(), other);
  // The child is inactive and still has to be found as a target, both for its transform here and
  // for its Probe on the next line.
  EXPECT_EQ(e->marker.get(), &child->transform());
  EXPECT_EQ(e->probe.get(), child->get<Probe>());
  EXPECT_EQ(child->get<Probe>()->partner.get(), root);
  ASSERT_EQ(e->targets.size(), 3u);
  EXPECT_EQ(e->targets[0].get(), root);
  // The null keeps its slot: without it Other would move from index 2 to index 1.
  EXPECT_FALSE(e->targets[1]);
  EXPECT_EQ(e->targets[2].get(), other);
  EXPECT_EQ(e->markers[1].get(), &other->transform());
  EXPECT_EQ(e->pair[0].get(), child);
  EXPECT_EQ(e->stats.target.get(), child);
  EXPECT_EQ(e->stats.tags, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(e->more[0].target.get(), root);
  EXPECT_EQ(e->more[1].tags, std::vector<std::string>{"z"});
  // Assets are shared by identity with the store.
  EXPECT_EQ(e->text, store.find("texts/a.txt"));
  // Comparing pointers rather than contents proves that loading took the asset from the store and
  // did not make a second copy of it.
  EXPECT_EQ(e->tuning.get(), store.find("data/tuning.json").get());
  EXPECT_EQ(e->texts[1]->text, "beta");
  EXPECT_FALSE(e->texts[2]);
  EXPECT_TRUE(std::isinf(e->floats[1]) && e->floats[1] > 0);
  EXPECT_EQ(e->bits, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(e->triple, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(e->built, 99);
  EXPECT_EQ(e->scratch, 0);  // private fields are not stored
  EXPECT_FALSE(other->get<Probe>()->enabled());
  // World b was never given this step directly; it can only have come from the scene's settings in
  // the text.
  EXPECT_EQ(b.time().fixed_delta, 0.01f);
}

// Object A gives its rotation as "euler" and B as a quaternion, ids are partly chosen by hand, and
// A refers forward to B. The test checks that saving keeps these choices where a person would
// notice a change.
TEST_F(SceneFiles, HandWrittenFileLoadsAndSavesTheSameContent) {
  const char* text = R"({
    "format": "scene", "version": 1, "name": "Hand",
    "objects": [
      {"id": 1, "name": "A", "euler": [0, 90, 0], "position": [1, 0, 0],
       "components": [{"id": 2, "type": "Probe", "fields": {"value": 3, "partner": {"$ref": 3}}}]},
      {"id": 3, "name": "B", "rotation": [0, 0, 0.7071068, 0.7071068], "active": false,
       "children": [{"id": 4, "name": "C", "tag": "npc_enemy"}]}
    ]})";
  World w;
  Result<SceneData> data = parse_scene(text, "hand.json", store);
  ASSERT_TRUE(data) << data.error();
  Scene& s = build_scene(w, data.value());
  EXPECT_EQ(s.name, "Hand");
  // The path is the name handed to parse_scene, while the scene's name comes from the "name" key
  // in the text.
  EXPECT_EQ(s.path, "hand.json");
  SavedScene saved = scene_to_json(w, s);
  // The saved text says the same as the source.
  Value source = parse_json(text).value();
  Value again = parse_json(saved.text).value();
  EXPECT_EQ(source.find("objects")->as_list()[0].find("euler")->as_list()[1].as_double(), 90.0);
  // The angle has to come back as 90 in the "euler" key, not as a quaternion or a value like
  // 89.99999 from converting there and back.
  EXPECT_EQ(again.find("objects")->as_list()[0].find("euler")->as_list()[1].as_double(), 90.0);
  // B keeps the id 3 from the source, so the reference reads the same as before. Renumbering on
  // save would break it for anyone editing the file by hand.
  EXPECT_EQ(*again.find("objects")->as_list()[0].find("components")->as_list()[0].find("fields")->find("partner"),
            Value(Value::Map{{"$ref", Value(3)}}));
  World w2;
  Scene& s2 = build_scene(w2, parse_scene(saved.text, "hand.json", store).value());
  // Once the text has been through the writer, another load and save must change nothing.
  EXPECT_EQ(scene_to_json(w2, s2).text, saved.text);
  // B is inactive, and the second argument makes the search include inactive objects.
  SceneObject* b = w2.find("B", true);
  ASSERT_TRUE(b);
  // A turn of 90 degrees about z has sin 45 and cos 45 as its z and w parts, both 0.7071068, which
  // also fixes the order of the four numbers as x, y, z, w.
  EXPECT_EQ(b->transform().local_rotation(), Quat::euler(0, 0, 90));
}

TEST_F(SceneFiles, CreationStepsRunAfterAllFieldsThenServicesHearOfTheScene) {
  // Writes to the same journal as the Probes, so that one list shows the order of creation steps
  // and the service call.
  struct Watcher : WorldService {
    using WorldService::WorldService;
    std::vector<std::string>* journal = nullptr;
    void scene_loaded(Scene& s) override { journal->push_back("loaded " + s.name); }
  };
  const char* text = R"({"format": "scene", "objects": [
      {"id": 1, "name": "First", "components": [{"type": "Probe", "fields": {"value": 1, "partner": {"$ref": 2}}}]},
      {"id": 2, "name": "Second", "components": [{"type": "Probe", "fields": {"value": 2}}]},
      {"name": "Sleeper", "active": false, "components": [{"type": "Probe", "fields": {"value": 3}}]}]})";
  World w;
  // The service is asked for before the load, so that it is already in the world when the scene
  // arrives.
  w.service<Watcher>().journal = &journal;
  dir.write("scenes/order.json", text);
  Result<Scene*> s = load_scene_file(w, "scenes/order.json", store);
  ASSERT_TRUE(s) << s.error();
  // First prints its partner as Second although Second comes later in the file, so all references
  // were set before the first creation step ran. Sleeper is inactive and logs nothing. The text
  // has no "name", so the scene is called "order" after its file.
  EXPECT_EQ(journal, (std::vector<std::string>{"create First value=1 partner=Second", "create Second value=2 partner=none",
                                               "loaded order"}));
  journal.clear();
  // Start steps wait for the first frame after the load and do not run inside it.
  w.frame(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"start First", "start Second"}));
  journal.clear();
  w.find("Sleeper", true)->set_active(true);
  // The delayed creation step runs inside set_active, without a frame in between, and sees the
  // field values from the file.
  EXPECT_EQ(journal, std::vector<std::string>{"create Sleeper value=3 partner=none"});
}

// Each message must name the place, and a failed load must not leave a scene, an object or a
// component behind.
TEST_F(SceneFiles, MalformedFilesGiveAClearErrorAndLeaveTheWorldAsItWas) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> expect;  // parts of the message
  };
  // The helpers wrap a fragment in the smallest valid scene, so that the fragment is the only
  // mistake and the expected message can be tied to it.
  auto scene = [](const std::string& objects) { return R"({"format": "scene", "objects": [)" + objects + "]}"; };
  // Puts the fields on an Everything component of object 1, named Root. That is why {"$ref": 1} in
  // a Probe field is of the wrong type, it finds an object, while ids 99 and 5 find nothing.
  auto field = [&](const std::string& fields) {
    return scene(R"({"id": 1, "name": "Root", "components": [{"type": "Everything", "fields": {)" + fields + "}}]}");
  };
  // The parts are searched for separately, so wording between them may change. In the first case
  // the text is 61 characters long and ends too early, so the error stands at column 62, one past
  // the last character.
  const std::vector<Case> cases = {
      {"truncated", R"({"format": "scene", "objects": [{"name": "A", "components": [)",
       {"bad.json:1:62: unexpected end of the text"}},
      {"not json", "hello", {"bad.json:1:1: unknown word 'hello'"}},
      {"wrong field type", field(R"("count": "three")"),
       {"bad.json", "object 'Root'", "component 'Everything'", "field 'count'", "expected an integer"}},
      {"wrong item type", field(R"("ints": [1, "x"])"), {"field 'ints'", "[1]"}},
      {"wrong vector size", field(R"("v3": [1, 2])"), {"field 'v3'", "expected 3 numbers"}},
      {"dangling reference", field(R"("target": {"$ref": 99})"), {"field 'target'", "99"}},
      {"reference of the wrong type", field(R"("probe": {"$ref": 1})"), {"field 'probe'", "wrong type"}},
      {"transform of a component", field(R"("marker": {"$transform": 5})") , {"field 'marker'", "5"}},
      {"missing asset", field(R"("text": {"$asset": "texts/none.txt"})"), {"field 'text'", "texts/none.txt"}},
      {"asset of the wrong kind", field(R"("tuning": {"$asset": "texts/a.txt"})"), {"field 'tuning'", "wrong type"}},
      {"asset outside the data folder", field(R"("text": {"$asset": "../secret.txt"})"), {"leaves the data folder"}},
      {"unknown special key", field(R"("target": {"$object": 1})"), {"field 'target'", "$object"}},
      {"unknown type", scene(R"({"name": "A", "components": [{"type": "Nope"}]})"),
       {"object 'A'", "unknown component type 'Nope'"}},
      {"unknown field", field(R"("nope": 1)"), {"field 'nope'", "unknown field"}},
      {"unknown object key", scene(R"({"name": "A", "colour": 1})"), {"object 'A'", "unknown key 'colour'"}},
      {"duplicate id", scene(R"({"id": 1, "name": "A"}, {"id": 1, "name": "B"})"), {"object 'B'", "id 1 used twice"}},
      {"duplicate key", scene(R"({"name": "A", "name": "B"})"), {"duplicate key 'name'"}},
      {"layer out of range", scene(R"({"name": "A", "layer": 40})"), {"object 'A'", "layer"}},
      {"zero rotation", scene(R"({"name": "A", "rotation": [0, 0, 0, 0]})"), {"object 'A'", "rotation"}},
      {"both rotations", scene(R"({"name": "A", "rotation": [0, 0, 0, 1], "euler": [0, 0, 0]})"), {"euler"}},
      {"nested child error", scene(R"({"name": "A", "children": [{"name": "B", "layer": "x"}]})"),
       {"object 'A/B'", "layer"}},
      {"transform as a component", scene(R"({"name": "A", "components": [{"type": "Transform"}]})"), {"transform"}},
      {"data type as a component", scene(R"({"name": "A", "components": [{"type": "Tuning"}]})"),
       {"not a component type"}},
      {"fixed step too small", R"({"format": "scene", "settings": {"fixed_step": 1e-8}, "objects": []})",
       {"bad.json: settings: fixed_step", "at least 0.0001"}},
      {"fixed step not a number", R"({"format": "scene", "settings": {"fixed_step": "fast"}, "objects": []})",
       {"fixed_step"}},
      {"newer version", R"({"format": "scene", "version": 2, "objects": []})", {"version 2"}},
      {"template as a scene", R"({"format": "template", "root": {"name": "A"}})", {"\"format\""}},
  };
  World w;
  Scene& keep = w.create_scene("existing");
  w.create_object("Kept", &keep).add<Probe>();
  // Counted after Kept has its Probe, so the loop compares against a world that already holds
  // something. A failed load that destroyed a Probe or left one over would change the number.
  int live_before = Probe::live;
  journal.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases reuse one file name, so the loader has to read the file afresh each time.
    dir.write("bad.json", c.text);
    Result<Scene*> r = load_scene_file(w, "bad.json", store);
    ASSERT_FALSE(r);
    for (const std::string& part : c.expect) EXPECT_NE(r.error().find(part), std::string::npos) << r.error();
    // The test made just one scene; the other is the world's own. A leak would make the count grow
    // with each case.
    EXPECT_EQ(w.scenes().size(), 2u);
    EXPECT_EQ(w.all_objects().size(), 1u);
    EXPECT_EQ(Probe::live, live_before);
  }
  EXPECT_TRUE(journal.empty());  // no creation step ran for a failed load
}

// Two pointers have no stored form: an object in another scene and an asset that did not come from
// the store. Saving still succeeds, with one warning for each.
TEST_F(SceneFiles, WhatCannotBeStoredIsReportedAndWrittenAsNull) {
  World w;
  Scene& s = w.create_scene("s");
  Scene& elsewhere = w.create_scene("elsewhere");
  SceneObject& far = w.create_object("Far", &elsewhere);
  auto* e = w.create_object("A", &s).add<Everything>();
  e->target = &far;
  auto made = std::make_shared<TextAsset>();
  made->name = "made in code";
  e->text = made;
  SavedScene saved = scene_to_json(w, s);
  // An assertion that stops the test, because the next lines index into the list.
  ASSERT_EQ(saved.warnings.size(), 2u);
  EXPECT_NE(saved.warnings[0].find("field 'target'"), std::string::npos);
  EXPECT_NE(saved.warnings[1].find("made in code"), std::string::npos);
  World w2;
  Scene& back = build_scene(w2, parse_scene(saved.text, "s.json", store).value());
  auto* e2 = back.roots()[0]->get<Everything>();
  // The nulls load back as empty references, so a file saved with warnings is still a readable
  // scene.
  EXPECT_FALSE(e2->target);
  EXPECT_FALSE(e2->text);
}

TEST_F(SceneFiles, SavingReplacesTheFileWhole) {
  World w;
  Scene& s = build_everything(w);
  // What a save that crashed halfway left: it goes with the next save there.
  dir.write("out/.everything.json.tmp-1-0", "{\"half");
  Result<SavedScene> saved = save_scene_file(w, s, "out/everything.json", store);
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(dir.read("out/everything.json"), saved->text);
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(dir / "out")) entries.push_back(e.path().filename().string());
  // An exact listing shows that neither the stale temporary file nor one from this save is left
  // beside the result.
  EXPECT_EQ(entries, std::vector<std::string>{"everything.json"});
  World w2;
  Result<Scene*> back = load_scene_file(w2, "out/everything.json", store);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back.value()->name, "everything");
}

TEST_F(SceneFiles, InEditorModeOnlyEditorComponentsGetCreationSteps) {
  World w;
  // Set before the load, since creation steps would otherwise run during it. The frame below gives
  // start steps their chance as well, and the journal must still be empty.
  w.set_editor_mode(true);
  dir.write("e.json", R"({"format": "scene", "objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
  ASSERT_TRUE(load_scene_file(w, "e.json", store));
  w.frame(0.02f);
  EXPECT_TRUE(journal.empty());
}

// ---------------------------------------------------------------- JSON

TEST(Json, KeepsKindsOrderAndExactFloats) {
  Value v(Value::Map{{"z", Value(1)}, {"a", Value(0.1f)}, {"big", Value(1e30)}, {"neg0", Value(-0.0)},
                     {"inf", Value(std::numeric_limits<double>::infinity())},
                     {"nan", Value(std::numeric_limits<double>::quiet_NaN())}, {"s", Value("é\n\x01")},
                     {"list", Value(Value::List{Value(true), Value(), Value(2.0)})}});
  std::string text = write_json(v);
  // The comma matters: it rules out 0.10000000149011612, which is what the float 0.1f gives when
  // it is written as a double.
  EXPECT_NE(text.find("\"a\": 0.1,"), std::string::npos) << text;
  EXPECT_LT(text.find("\"z\""), text.find("\"a\""));
  Result<Value> back = parse_json(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->find("z")->kind(), Value::Kind::Int);
  // The writer has to keep 2.0 recognisable as a float; written as plain 2 it would come back as
  // an Int.
  EXPECT_EQ(back->find("list")->as_list()[2].kind(), Value::Kind::Float);
  EXPECT_EQ(static_cast<float>(back->find("a")->as_double()), 0.1f);
  EXPECT_EQ(back->find("big")->as_double(), 1e30);
  EXPECT_TRUE(std::isinf(back->find("inf")->as_double()));
  EXPECT_TRUE(std::isnan(back->find("nan")->as_double()));
  EXPECT_EQ(back->find("s")->as_string(), "é\n\x01");
}

// Columns count characters from 1, not bytes: in the case with é, which takes two bytes in UTF-8,
// the x is reported at column 7. For text that ends too early the position is one past the end.
TEST(Json, ErrorsNameTheFileLineAndColumnInOwnWords) {
  // One bracket more than the bound, so the error column is that of the first opening bracket too
  // many.
  const std::string deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
  struct Case {
    std::string text;
    std::string error;  // the whole message
  } cases[] = {
      {"{\n  \"a\": [1, 2,\n}", "f.json:3:1: unexpected '}'"},
      {R"({"a": {"b": 1,
   "b": 2}})", "f.json:2:4: duplicate key 'b' in a"},
      {"", "f.json:1:1: unexpected end of the text"},
      {"[1] [2]", "f.json:1:5: more text after the end of the document"},
      {"1e999", "f.json:1:1: number out of range: '1e999'"},
      {"[-1e400]", "f.json:1:2: number out of range: '-1e400'"},
      {"[1.e]", "f.json:1:2: bad number: '1.e'"},
      {"[tru]", "f.json:1:2: unknown word 'tru' (true, false or null?)"},
      {"[\"a\x01\"]", "f.json:1:4: control character in a string (write it as \\n, \\t or \\u0001)"},
      {"[\"a\\q\"]", "f.json:1:5: bad escape in a string"},
      {"[\"\\ud800\"]", "f.json:1:9: bad \\u escape in a string"},
      {"[\"\xff\"]", "f.json:1:3: a string that is not valid UTF-8"},
      {"[\"abc", "f.json:1:6: a string without its closing quote"},
      {"[\"é\", x]", "f.json:1:7: unknown word 'x' (true, false or null?)"},
      {deep, "f.json:1:" + std::to_string(kMaxJsonDepth + 1) + ": nested deeper than 512 levels"},
  };
  for (const Case& c : cases) {
    Result<Value> r = parse_json(c.text, "f.json");
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error(), c.error);
    EXPECT_EQ(r.error().find("json.exception"), std::string::npos);
  }
  std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(parse_json(deepest)) << "the bound itself is allowed";
}

TEST(Json, ManyKeysInOneObjectStayCheapAndDuplicatesAreStillFound) {
  std::string text = "{";
  // Each entry ends in a comma, so the text is an open object that both parses below complete with
  // one last key.
  for (int i = 0; i < 200000; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  Result<Value> fine = parse_json(text + "\"last\": 0}", "many.json");
  ASSERT_TRUE(fine) << fine.error();
  EXPECT_EQ(fine->as_map().size(), 200001u);
  // k1234 was already written by the loop, so the repeat comes some 199,000 keys after the first.
  // The lookup must find it without comparing each key to all earlier ones, or this test would
  // become very slow.
  Result<Value> dup = parse_json(text + "\"k1234\": 0}", "many.json");
  ASSERT_FALSE(dup);
  EXPECT_NE(dup.error().find("duplicate key 'k1234'"), std::string::npos) << dup.error();
}

}  // namespace data_test
