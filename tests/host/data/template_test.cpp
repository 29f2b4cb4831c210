/*
 * Loads templates from files or captures them from live objects, and checks the copies that
 * instantiate makes in a world. The main concern is references: those to something inside the
 * template must point into the new copy, assets stay shared with the store, and references to
 * outside objects are dropped with a warning. The fixture supplies the folder, the store, a world
 * with a scene, and a journal for the Probe steps. The last test checks that broken templates give
 * an error naming their file.
 */
#include <gtest/gtest.h>

#include "host/data/scene_file.h"
#include "host/data/template.h"
#include "tests/host/data/data_fixtures.h"

namespace data_test {
using namespace host;

namespace {

// Refers to all three kinds of inner target: the root by 1, its Probe by 2 and the lid by 3, in
// part before they are defined. The stored name differs from the file name on purpose, to show
// which of them the copies use.
const char* kCrate = R"({
  "format": "template",
  "root": {
    "id": 1, "name": "stored name", "position": [1, 2, 3], "euler": [0, 90, 0],
    "components": [
      {"id": 2, "type": "Probe", "fields": {"value": 4, "partner": {"$ref": 3}}},
      {"type": "Everything", "fields": {"target": {"$ref": 1}, "marker": {"$transform": 3}, "probe": {"$ref": 2},
                                        "text": {"$asset": "texts/a.txt"}}}
    ],
    "children": [{"id": 3, "name": "Lid", "position": [0, 1, 0]}]
  }
})";

// The world is a member and is destroyed after TearDown has run, so Probes that die with it meet a
// null journal and not one that is being torn down.
struct Templates : ::testing::Test {
  test::TempFolder dir{"host-data-"};
  AssetStore store{dir.path()};
  std::vector<std::string> journal;
  World world;
  void SetUp() override {
    dir.write("texts/a.txt", "alpha");
    dir.write("templates/crate.json", kCrate);
    Probe::journal = &journal;
    world.create_scene("main");
  }
  void TearDown() override { Probe::journal = nullptr; }
  // A function that returns a value cannot use a fatal assertion, so a failed load is recorded
  // here and null returned; each test then stops on its own ASSERT_TRUE.
  std::shared_ptr<Template> crate() {
    auto t = store.load_as<Template>("templates/crate.json");
    EXPECT_TRUE(t) << t.error();
    return t ? t.value() : nullptr;
  }
};

}  // namespace

TEST_F(Templates, TwoInstancesAreRemappedCopiesNamedClone) {
  auto t = crate();
  ASSERT_TRUE(t);
  // The name is the file's, without folder and extension; the root's "stored name" is not used.
  EXPECT_EQ(t->name, "crate");
  SceneObject& a = t->instantiate(world, Vec3(10, 0, 0), Quat::identity());
  // The creation steps ran inside the call, with the fields already set.
  EXPECT_EQ(journal, std::vector<std::string>{"create crate(Clone) value=4 partner=Lid"});
  SceneObject& b = t->instantiate(world, Vec3(-10, 0, 0), Quat::euler(0, 180, 0));
  EXPECT_EQ(a.name, "crate(Clone)");
  EXPECT_EQ(b.name, "crate(Clone)");
  EXPECT_NE(a.instance_id(), b.instance_id());
  EXPECT_EQ(a.scene(), world.active_scene());
  // Both copies are checked against their own parts, so a reference left pointing at the first
  // copy fails on the second.
  for (SceneObject* o : {&a, &b}) {
    auto* e = o->get<Everything>();
    auto* p = o->get<Probe>();
    ASSERT_TRUE(e && p);
    Transform* lid = o->transform().find("Lid");
    ASSERT_TRUE(lid);
    EXPECT_EQ(e->target.get(), o);
    EXPECT_EQ(e->marker.get(), lid);
    EXPECT_EQ(e->probe.get(), p);
    EXPECT_EQ(p->partner.get(), &lid->object());
    EXPECT_EQ(e->text, store.find("texts/a.txt"));  // assets stay shared
  }
  EXPECT_NE(a.get<Probe>(), b.get<Probe>());
  EXPECT_EQ(a.transform().position(), Vec3(10, 0, 0));
  EXPECT_EQ(b.transform().rotation(), Quat::euler(0, 180, 0));
  // The lid sits one unit up from the root. A half turn about y leaves that offset alone, so it
  // ends at (-10, 1, 0).
  EXPECT_EQ(b.transform().find("Lid")->position(), Vec3(-10, 1, 0));
  EXPECT_EQ(store.load_as<Template>("templates/crate.json").value(), t);  // loaded once
}

TEST_F(Templates, AsAChildKeepingItsWorldPoseOrItsLocalPose) {
  auto t = crate();
  ASSERT_TRUE(t);
  SceneObject& parent = world.create_object("Parent");
  parent.transform().set_position({5, 0, 0});
  parent.transform().set_rotation(Quat::euler(0, 90, 0));
  parent.transform().set_local_scale({2, 2, 2});

  // With true the stored pose is taken as a world pose, so the parent's offset, turn and scale
  // must be cancelled out: the local scale becomes 0.5, and 0.5 times 2 is 1.
  SceneObject& kept = t->instantiate(world, &parent.transform(), true);
  EXPECT_EQ(kept.transform().parent(), &parent.transform());
  EXPECT_EQ(kept.transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(kept.transform().rotation(), Quat::euler(0, 90, 0));
  EXPECT_EQ(kept.transform().lossy_scale(), Vec3(1, 1, 1));

  // With false the same numbers are local to the parent: (1, 2, 3) is scaled to (2, 4, 6), turned,
  // and moved by 5 along x.
  SceneObject& local = t->instantiate(world, &parent.transform(), false);
  EXPECT_EQ(local.transform().local_position(), Vec3(1, 2, 3));
  EXPECT_EQ(local.transform().position(), parent.transform().transform_point({1, 2, 3}));

  // A position passed explicitly is in world space even when a parent is given.
  SceneObject& placed = t->instantiate(world, Vec3(0, 0, 7), Quat::identity(), &parent.transform());
  EXPECT_EQ(placed.transform().parent(), &parent.transform());
  EXPECT_EQ(placed.transform().position(), Vec3(0, 0, 7));
}

TEST_F(Templates, CapturedFromLiveObjects) {
  SceneObject& root = world.create_object("Spawner");
  SceneObject& arm = world.create_object("Arm", root.transform());
  SceneObject& outside = world.create_object("Outside");
  auto* p = root.add<Probe>();
  p->value = 9;
  p->partner = &arm;
  auto* e = arm.add<Everything>();
  e->target = &outside;
  // Both targets lie inside the captured tree, so they have to be remapped; the one outside it is
  // the cause of the single warning.
  e->targets = {&root, &arm};
  std::vector<std::string> warnings;
  auto t = Template::capture(root, "", &warnings);
  ASSERT_TRUE(t) << t.error();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("field 'target'"), std::string::npos);
  // Copying from the capture proves the inner references were stored by place in the tree: they
  // lead to the copy and its Arm, not to the live originals.
  SceneObject& copy = t.value()->instantiate(world, Vec3(), Quat());
  EXPECT_EQ(copy.name, "Spawner(Clone)");
  Transform* carm = copy.transform().find("Arm");
  ASSERT_TRUE(carm);
  EXPECT_EQ(copy.get<Probe>()->partner.get(), &carm->object());
  auto* ce = carm->object().get<Everything>();
  EXPECT_FALSE(ce->target);
  EXPECT_EQ(ce->targets[0].get(), &copy);
  EXPECT_EQ(ce->targets[1].get(), &carm->object());
}

TEST_F(Templates, BadTemplatesAreErrors) {
  dir.write("templates/noroot.json", R"({"format": "template"})");
  // Loading this template asks the store for the same template again, which has to end in an error
  // and not in endless recursion.
  dir.write("templates/self.json", R"({"format": "template", "root": {"name": "s", "components": [
      {"type": "Everything", "fields": {"tmpl": {"$asset": "templates/self.json"}}}]}})");
  // The Probe's value is an integer, and 1.5 is refused rather than rounded.
  dir.write("templates/badfield.json", R"({"format": "template", "root": {"name": "b", "components": [
      {"type": "Probe", "fields": {"value": 1.5}}]}})");
  dir.write("templates/nofmt.json", R"({"root": {"name": "x"}})");
  struct Case {
    const char* path;
    const char* expect;
  };
  for (const Case& c : {Case{"templates/noroot.json", "needs a \"root\""},
                        Case{"templates/self.json", "refers to itself"},
                        Case{"templates/badfield.json", "field 'value'"},
                        Case{"templates/nofmt.json", "\"format\""},
                        Case{"templates/missing.json", "templates/missing.json"}}) {
    SCOPED_TRACE(c.path);
    auto t = store.load_as<Template>(c.path);
    ASSERT_FALSE(t);
    EXPECT_NE(t.error().find(c.path), std::string::npos) << t.error();
    EXPECT_NE(t.error().find(c.expect), std::string::npos) << t.error();
  }
  // The fixture makes a scene but no objects, so zero shows that the failed loads put nothing into
  // the world.
  EXPECT_EQ(world.all_objects().size(), 0u);
}

}  // namespace data_test
