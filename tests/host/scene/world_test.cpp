/*
 * Drives a small World frame by frame and checks what its components are told and in which order.
 * Recorder sends each callback through note to the log of the running test, which the fixture
 * connects by way of journal. Receiver takes messages by name, Linker holds references that
 * cloning has to remap, and Waiter runs routines that leave marks as they resume. Many cases clear
 * the creation entries, run a frame and compare the whole log, so an extra or misplaced callback
 * fails too. Creation, enabling and immediate destruction act inside the call, while start and
 * ordinary destruction wait for a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "host/scene/world.h"

namespace host_test {
using namespace host;

// Points to the log of the running test and is null between tests, when note drops what it is
// given.
std::vector<std::string>* journal = nullptr;
void note(const std::string& s) {
  if (journal) journal->push_back(s);
}

// Logs its callbacks under a label. Create and start also print value, which shows whether a field
// was written before or after them: a 7 set right after add gives create(0) and start(7).
class Recorder : public Component {
  HOST_TYPE(Recorder)
 public:
  std::string label = "r";
  int value = 0;
  void on_create() override { note(label + ":create(" + std::to_string(value) + ")"); }
  void on_enable() override { note(label + ":enable"); }
  void on_disable() override { note(label + ":disable"); }
  void on_start() override { note(label + ":start(" + std::to_string(value) + ")"); }
  void on_step() override { note(label + ":step"); }
  void on_frame() override { note(label + ":frame"); }
  void on_destroy() override { note(label + ":destroy"); }
};
HOST_REGISTER(Recorder, Component) {
  t.field("label", &Recorder::label);
  t.field("value", &Recorder::value);
}

// Keeps what arrived as text, so one list shows both the operation and the converted argument.
// Damage and Heavy have the same signature and differ in their registration: TakesInts lets Heavy
// accept an int, which Damage refuses.
class Receiver : public Component {
  HOST_TYPE(Receiver)
 public:
  std::vector<std::string> got;
  void Hit(int n) { got.push_back("int " + std::to_string(n)); }
  void Damage(float f) { got.push_back("float " + std::to_string(f)); }
  void Heavy(float f) { got.push_back("heavy " + std::to_string(f)); }
  void Ping() { got.push_back("ping"); }
  void Name() { got.push_back("base"); }
};
HOST_REGISTER(Receiver, Component) {
  t.op("Hit", &Receiver::Hit);
  t.op("Damage", &Receiver::Damage);
  t.op("Heavy", &Receiver::Heavy, TakesInts);
  t.op("Ping", &Receiver::Ping);
  t.op("Name", &Receiver::Name);
}

// Name hides the base function and is not virtual, so a call by name reaches this one through its
// own registration. Hit is still found, by way of the registered base.
class DerivedReceiver : public Receiver {
  HOST_TYPE(DerivedReceiver)
 public:
  void Name() { got.push_back("derived"); }
};
HOST_REGISTER(DerivedReceiver, Receiver) { t.op("Name", &DerivedReceiver::Name); }

// Holds the kinds of reference that clone has to handle: to an object, to a component, and inside
// a list.
class Linker : public Component {
  HOST_TYPE(Linker)
 public:
  Ref<SceneObject> target;
  Ref<Recorder> recorder;
  std::vector<Ref<SceneObject>> many;
};
HOST_REGISTER(Linker, Component) {
  t.field("target", &Linker::target);
  t.field("recorder", &Linker::recorder);
  t.field("many", &Linker::many);
}

// The numbers in the marks of frames() count the frames waited in total: 1, then 1 + 2 = 3. The
// routines use this after their waits, so the component must be alive whenever one resumes.
class Waiter : public Component {
  HOST_TYPE(Waiter)
 public:
  std::vector<std::string> marks;
  bool flag = false;
  Routine frames() {
    marks.push_back("f0");
    co_await wait_frames(1);
    marks.push_back("f1");
    co_await wait_frames(2);
    marks.push_back("f3");
  }
  Routine seconds() {
    co_await wait_seconds(0.5f);
    marks.push_back("s");
  }
  Routine until() {
    // The condition reads flag anew when it is called, so setting flag from outside ends the wait.
    co_await wait_until([this] { return flag; });
    marks.push_back("u");
  }
  Routine end_of_frame() {
    co_await wait_end_of_frame();
    marks.push_back("eof");
  }
  Routine stops_itself() {
    marks.push_back("a");
    // Stops the routine from inside its own body. It runs on as far as the next wait but is not
    // resumed after it.
    stop_all_routines();
    co_await wait_frames(1);
    marks.push_back("never");
  }
};
HOST_REGISTER(Waiter, Component) {}

// Members are destroyed in reverse order, so world goes before log. TearDown clears journal
// earlier still, and any callback made while the world is taken down goes unlogged.
struct SceneTest : ::testing::Test {
  std::vector<std::string> log;
  World world;
  void SetUp() override { journal = &log; }
  void TearDown() override { journal = nullptr; }
};

// Start runs for both components before the first step, each step visits both objects before the
// next step begins, and on_frame comes last. b is a child of a and follows it.
TEST_F(SceneTest, FrameRunsStartThenStepsThenFrameInSceneOrder) {
  world.set_fixed_step(0.02f);
  auto& a = world.create_object("a");
  auto* ra = a.add<Recorder>();
  ra->label = "a";
  auto& b = world.create_object("b", a.transform());
  b.add<Recorder>()->label = "b";
  // Drops the create and enable entries, which still say "r" because the labels were set after
  // add.
  log.clear();
  world.frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"a:start(0)", "b:start(0)", "a:step", "b:step", "a:frame", "b:frame"}));
  log.clear();
  world.frame(0.04f);  // two physics steps
  EXPECT_EQ(log, (std::vector<std::string>{"a:step", "b:step", "a:step", "b:step", "a:frame", "b:frame"}));
}

// A frame is cut into whole fixed steps, up to a third of a second. With 0.02, 0.3333 / 0.02 =
// 16.7 gives 16 steps and 0.32 s of game time; with 0.005 it is 66 steps and 0.33 s.
TEST_F(SceneTest, ALongFrameCatchesUpAThirdOfASecondAndGameTimeFollows) {
  struct Case {
    float step, frame;
    int64_t steps;
    float advanced;  // game time
    bool dropped;
  } cases[] = {
      {0.02f, 0.1f, 5, 0.1f, false},
      {0.02f, 0.3f, 15, 0.3f, false},
      {0.02f, 1.0f, 16, 0.32f, true},    // a third of a second in whole steps
      {0.005f, 0.3f, 60, 0.3f, false},   // more than ten steps when the time allows
      {0.005f, 2.0f, 66, 0.33f, true},
      {0.5f, 2.0f, 1, 0.5f, true},       // a step longer than the cap still runs once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + ", frame " + std::to_string(c.frame));
    // Each case gets its own world, so that the step count and the log start empty.
    World w;
    w.set_fixed_step(c.step);
    w.create_object("a");
    const float t0 = w.time().time;
    w.frame(c.frame);
    EXPECT_EQ(w.step_count(), c.steps);
    EXPECT_NEAR(w.time().time - t0, c.advanced, 1e-5f);
    EXPECT_NEAR(w.time().time, w.time().fixed_time, c.step);  // game time in step with physics time
    EXPECT_EQ(w.log().count("dropped"), c.dropped ? 1 : 0);
    // A second overlong frame must not add another message, and cases within the cap stay at 0.
    w.frame(c.frame);
    EXPECT_EQ(w.log().count("dropped"), c.dropped ? 1 : 0);  // once
  }
}

TEST_F(SceneTest, CreationRunsAtOnceStartWaitsForNextFrame) {
  auto& o = world.create_object("o");
  auto* r = o.add<Recorder>();
  EXPECT_EQ(log, (std::vector<std::string>{"r:create(0)", "r:enable"}));
  r->value = 7;  // a creator's writes come before start
  world.frame(0.02f);
  // The first two entries were made inside add; this third one comes from the frame and so sees
  // the later write.
  EXPECT_EQ(log[2], "r:start(7)");
}

TEST_F(SceneTest, InactiveObjectIsCreatedAndStartedWhenFirstActivated) {
  auto& o = world.create_object("o");
  // This has to come before add, since on an active object the component would be created at once.
  o.set_active(false);
  o.add<Recorder>();
  world.run_frames(3, 0.02f);
  EXPECT_TRUE(log.empty());
  o.set_active(true);
  EXPECT_EQ(log, (std::vector<std::string>{"r:create(0)", "r:enable"}));
  world.frame(0.02f);
  EXPECT_EQ(log[2], "r:start(0)");
  log.clear();
  o.set_active(false);
  // Deactivating reports disable and nothing more; the component is not destroyed.
  EXPECT_EQ(log, (std::vector<std::string>{"r:disable"}));
}

TEST_F(SceneTest, DisabledComponentGetsNoStepsUntilEnabled) {
  auto& o = world.create_object("o");
  auto* r = o.add<Recorder>();
  // Disabled before its first frame, the component has not been started. Start is still owed, and
  // comes after enable and before the first step.
  r->set_enabled(false);
  log.clear();
  world.run_frames(2, 0.02f);
  EXPECT_TRUE(log.empty());
  r->set_enabled(true);
  world.frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"r:enable", "r:start(0)", "r:step", "r:frame"}));
}

TEST_F(SceneTest, MessagesReachOnlyReceiversTakingTheArgumentType) {
  auto& o = world.create_object("o");
  auto* r = o.add<Receiver>();
  o.add<Recorder>();  // has none of these operations
  struct Case {
    const char* msg;
    Arg arg;
    // How many components took the message. One that has the operation but refuses the argument
    // type is not counted.
    int receivers;
    std::string got;
  } cases[] = {
      {"Hit", 5, 1, "int 5"},
      {"Hit", 2.9f, 1, "int 2"},       // truncated toward zero
      {"Hit", -2.9f, 1, "int -2"},
      {"Hit", 1e30f, 1, "int 2147483647"},  // saturates
      {"Damage", 3.5f, 1, "float 3.500000"},
      {"Damage", 4, 0, ""},            // float receiver not registered for ints
      {"Heavy", 4, 1, "heavy 4.000000"},
      {"Ping", {}, 1, "ping"},
      {"Nobody", 1, 0, ""},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that got[0] below belongs to this message.
    r->got.clear();
    EXPECT_EQ(world.send(o, c.msg, c.arg), c.receivers) << c.msg;
    EXPECT_EQ(r->got.empty() ? "" : r->got[0], c.got) << c.msg;
  }
  o.set_active(false);
  EXPECT_EQ(world.send(o, "Ping"), 0);
}

TEST_F(SceneTest, CallsByNameReachTheMostDerivedOperation) {
  auto& o = world.create_object("o");
  auto* d = o.add<DerivedReceiver>();
  EXPECT_TRUE(d->call("Name"));
  EXPECT_TRUE(d->call("Hit", 3));  // inherited
  EXPECT_EQ(d->got, (std::vector<std::string>{"derived", "int 3"}));
  // An unknown name returns false and leaves one log entry that mentions it.
  EXPECT_FALSE(d->call("Missing"));
  EXPECT_EQ(world.log().count("Missing"), 1u);
  // The first name is the type at hand, the second the type it should pass for, so swapping them
  // gives the opposite answer.
  EXPECT_TRUE(TypeRegistry::instance().is_assignable("DerivedReceiver", "Receiver"));
  EXPECT_FALSE(TypeRegistry::instance().is_assignable("Receiver", "DerivedReceiver"));
  EXPECT_EQ(o.get<Receiver>(), d);  // find by type includes subclasses
}

TEST_F(SceneTest, RoutinesResumeAfterTheirWaits) {
  auto& o = world.create_object("o");
  auto* w = o.add<Waiter>();
  w->start_routine(w->frames());
  w->start_routine(w->seconds());
  w->start_routine(w->until());
  // start_routine runs the body up to its first wait before returning, so f0 is already there.
  EXPECT_EQ(w->marks, (std::vector<std::string>{"f0"}));
  // This frame ends wait_frames(1). The wait for 2 more begins here and so ends in the third
  // frame.
  world.frame(0.2f);
  EXPECT_EQ(w->marks, (std::vector<std::string>{"f0", "f1"}));
  world.frame(0.2f);
  EXPECT_EQ(w->marks.size(), 2u);  // 0.4 s: neither is due
  world.frame(0.2f);  // 0.6 s and the third frame: both, in start order
  EXPECT_EQ(w->marks, (std::vector<std::string>{"f0", "f1", "f3", "s"}));
  w->flag = true;
  world.frame(0.2f);
  EXPECT_EQ(w->marks.back(), "u");
  // Finished routines no longer count as running.
  EXPECT_EQ(world.running_routines(), 0);
}

TEST_F(SceneTest, RoutinesStopByNameByIdAllAndOnDeactivation) {
  auto& o = world.create_object("o");
  auto* w = o.add<Waiter>();
  RoutineId id = w->start_routine(w->seconds(), "a");
  w->start_routine(w->seconds(), "b");
  w->start_routine(w->until(), "c");
  // One routine is stopped by id and one by name. That leaves c, whose flag stays false, until
  // deactivating the object ends it too.
  w->stop_routine(id);
  w->stop_routine("b");
  EXPECT_EQ(world.running_routines(w), 1);
  o.set_active(false);
  EXPECT_EQ(world.running_routines(w), 0);
  o.set_active(true);
  w->start_routine(w->stops_itself());
  world.run_frames(3, 0.1f);
  EXPECT_EQ(w->marks, (std::vector<std::string>{"a"}));
  w->start_routine(w->end_of_frame());
  // The wait for the end of the frame is over within this same frame.
  world.frame(0.1f);
  EXPECT_EQ(w->marks.back(), "eof");
}

TEST_F(SceneTest, CloneNamesRootAndRemapsReferencesInsideTheCopy) {
  auto& outside = world.create_object("outside");
  auto& root = world.create_object("crate");
  auto& child = world.create_object("lid", root.transform());
  auto* rec = child.add<Recorder>();
  rec->value = 3;
  auto* link = root.add<Linker>();
  link->target = &child;
  link->recorder = rec;
  // One reference leads out of the copied tree and one to its root, since remapping depends on
  // where the target lies.
  link->many = {Ref<SceneObject>(&outside), Ref<SceneObject>(&root)};
  // Differs from the position given to clone, so the check for (5, 0, 0) shows that the argument
  // wins.
  root.transform().set_position({1, 2, 3});

  log.clear();
  SceneObject& copy = world.clone(root, {5, 0, 0}, Quat::identity());
  // The root alone gets the suffix; the child keeps its name.
  EXPECT_EQ(copy.name, "crate(Clone)");
  // Must hold before child(0) is used below.
  ASSERT_EQ(copy.transform().child_count(), 1);
  SceneObject& copy_child = copy.transform().child(0)->object();
  EXPECT_EQ(copy_child.name, "lid");
  auto* l2 = copy.get<Linker>();
  ASSERT_NE(l2, nullptr);
  EXPECT_EQ(l2->target.get(), &copy_child);
  EXPECT_EQ(l2->recorder.get(), copy_child.get<Recorder>());
  EXPECT_EQ(l2->many[0].get(), &outside);  // outside the copy: kept
  EXPECT_EQ(l2->many[1].get(), &copy);
  EXPECT_EQ(copy_child.get<Recorder>()->value, 3);
  EXPECT_EQ(copy.transform().position(), Vec3(5, 0, 0));
  // Creation ran inside the call, with fields already copied.
  EXPECT_EQ(log, (std::vector<std::string>{"r:create(3)", "r:enable"}));
  EXPECT_NE(copy.instance_id(), root.instance_id());
}

TEST_F(SceneTest, HandlesReportDestructionAtTheEndOfTheFrame) {
  auto& o = world.create_object("o");
  auto& c = world.create_object("c", o.transform());
  Ref<SceneObject> ro(&o), rc(&c);
  Ref<Recorder> rr(c.add<Recorder>());
  world.frame(0.02f);
  log.clear();
  // Takes the child and the component on it along, so all three handles turn empty together.
  world.destroy(o);
  EXPECT_TRUE(ro);  // still there until the end of the frame
  world.frame(0.02f);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rr);
  EXPECT_EQ(rr.get(), nullptr);
  EXPECT_EQ(log.back(), "r:destroy");
  // Passing true searches inactive objects too, so c is really gone and not just switched off.
  EXPECT_EQ(world.find("c", true), nullptr);
}

TEST_F(SceneTest, ImmediateDestructionDuringAStepIsSafe) {
  // Has neither HOST_TYPE nor a registration, yet add and the frame callback work for it.
  class Killer : public Component {
   public:
    Ref<SceneObject> victim;
    void on_frame() override {
      if (victim) world().destroy_immediate(*victim);
    }
  };
  // k comes first in scene order, so it destroys v while v's own on_frame is still due in the same
  // pass.
  auto& k = world.create_object("k");
  auto& v = world.create_object("v");
  v.add<Recorder>();
  k.add<Killer>()->victim = &v;
  world.frame(0.02f);  // the victim's frame step must not run after it is gone
  EXPECT_EQ(std::count(log.begin(), log.end(), "r:frame"), 0);
  EXPECT_EQ(world.find("v"), nullptr);
}

TEST_F(SceneTest, TransformsComposeAndReparentKeepingWorldPose) {
  auto& a = world.create_object("a");
  auto& b = world.create_object("b");
  a.transform().set_position({10, 0, 0});
  // A quarter turn about y points a's forward along world +x and its right along world -z. b lies
  // (0, 0, 5) away from a, which in a's axes is (-5, 0, 0).
  a.transform().set_euler_angles({0, 90, 0});
  b.transform().set_position({10, 0, 5});
  b.transform().set_parent(&a.transform(), true);
  EXPECT_EQ(b.transform().position(), Vec3(10, 0, 5));
  EXPECT_EQ(b.transform().local_position(), Vec3(-5, 0, 0));
  // Without keeping the world pose the local numbers stay as they are and become the world
  // position.
  b.transform().set_parent(nullptr, false);
  EXPECT_EQ(b.transform().position(), Vec3(-5, 0, 0));
  EXPECT_EQ(a.transform().forward(), Vec3::right());
  EXPECT_EQ(a.transform().inverse_transform_point({10, 0, 1}), Vec3(-1, 0, 0));
  // Refuses a cycle.
  b.transform().set_parent(&a.transform());
  // b is already below a, so this call is refused: a keeps no parent and an error is logged.
  a.transform().set_parent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "own child"));
}

// What physics and renderers see: a write of the value a transform already
// has marks nothing moved, the smallest real move does, and world poses kept
// between reads follow every change above them.
TEST_F(SceneTest, OnlyRealChangesMoveATransformAndWorldPosesFollowThem) {
  auto& parent = world.create_object("parent");
  auto& child = world.create_object("child", parent.transform());
  Transform& p = parent.transform();
  Transform& t = child.transform();
  p.set_position({1, 2, 3});
  p.set_euler_angles({0, 90, 0});
  t.set_local_position({0, 0, 2});
  t.set_local_euler_angles({10, 20, 30});
  // Gives the next larger float: 1 becomes about 1.00000012, and 0 the smallest positive value. A
  // comparison with a tolerance would miss such a move.
  const auto nudge = [](float v) { return std::nextafter(v, 1e9f); };
  struct Write {
    const char* what;
    // same writes back the value just read, moved a slightly different one. For world position and
    // rotation, same passes through the parent's pose and back, and rounding on the way must not
    // count as a move.
    std::function<void()> same, moved;
  };
  const Write writes[] = {
      {"local position", [&] { t.set_local_position(t.local_position()); },
       [&] { t.set_local_position({nudge(t.local_position().x), 0, 2}); }},
      {"local rotation", [&] { t.set_local_rotation(t.local_rotation()); },
       [&] { t.set_local_rotation(t.local_rotation() * Quat::euler({0.01f, 0, 0})); }},
      {"local scale", [&] { t.set_local_scale(t.local_scale()); },
       [&] { t.set_local_scale({nudge(1), 1, 1}); }},
      {"position", [&] { t.set_position(t.position()); }, [&] { t.set_position(t.position() + Vec3(0, 0.01f, 0)); }},
      {"rotation", [&] { t.set_rotation(t.rotation()); },
       [&] { t.set_rotation(Quat::euler({0, 5, 0}) * t.rotation()); }},
  };
  for (const Write& w : writes) {
    // latest_stamp is static, not tied to one transform, so if it stays put no other transform was
    // marked either.
    const uint64_t stamp = t.change_stamp(), latest = Transform::latest_stamp();
    w.same();
    EXPECT_EQ(t.change_stamp(), stamp) << w.what;
    EXPECT_EQ(Transform::latest_stamp(), latest) << w.what;
    w.moved();
    EXPECT_NE(t.change_stamp(), stamp) << w.what;
  }

  // Works out the child's pose afresh from the parent and the local values and compares it with
  // what the child reports. Each call also reads the child's pose, so a value kept from one call
  // would fail the next if a change above did not refresh it.
  const auto expect_pose = [&](const char* when) {
    const Mat4 m = p.local_to_world() * Mat4::trs(t.local_position(), t.local_rotation(), t.local_scale());
    EXPECT_EQ(t.local_to_world(), m) << when;
    EXPECT_EQ(t.position(), m.multiply_point3x4({})) << when;
    EXPECT_EQ(t.rotation(), (p.rotation() * t.local_rotation()).normalized()) << when;
    EXPECT_EQ(t.lossy_scale(), scale(p.lossy_scale(), t.local_scale())) << when;
    EXPECT_EQ(t.inverse_transform_point(t.transform_point({1, 2, 3})), Vec3(1, 2, 3)) << when;
  };
  expect_pose("at first");
  p.set_position({-4, 0, 1});
  expect_pose("parent moved");
  p.set_local_scale({2, 3, 4});
  expect_pose("parent scaled");
  auto& grand = world.create_object("grand");
  grand.transform().set_euler_angles({0, 0, 45});
  // With false, p keeps its local values and its world pose changes, which the child has to
  // follow.
  p.set_parent(&grand.transform(), false);
  expect_pose("parent reparented");
  grand.transform().set_position({0, 7, 0});
  expect_pose("grandparent moved");
  // A copy placed under the same parent keeps the local pose, so it lands where the original is.
  SceneObject& copy = world.clone(child, &p);
  EXPECT_EQ(copy.transform().position(), t.position());
}

TEST_F(SceneTest, QueriesGoInSceneOrderAndSkipInactiveUnlessAsked) {
  auto& a = world.create_object("x");
  a.tag = "T";
  auto& b = world.create_object("x");
  b.tag = "T";
  b.add<Recorder>();
  auto& c = world.create_object("y", a.transform());
  c.add<Recorder>()->label = "c";
  // Two objects are named x, and the first in scene order is returned.
  EXPECT_EQ(world.find("x"), &a);
  EXPECT_EQ(world.find_all_with_tag("T").size(), 2u);
  auto recs = world.find_components<Recorder>();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0]->label, "c");  // a's subtree comes before b
  // Hides c as well, although its own flag was not touched: an object below an inactive one counts
  // as inactive.
  a.set_active(false);
  EXPECT_EQ(world.find("y"), nullptr);
  EXPECT_EQ(world.find("y", true), &c);
  EXPECT_EQ(world.find_components<Recorder>().size(), 1u);
  EXPECT_EQ(world.find_components<Recorder>(true).size(), 2u);
  EXPECT_EQ(a.get_in_children<Recorder>(true), c.get<Recorder>());
  // The search upward begins at the object itself.
  EXPECT_EQ(c.get_in_parents<Recorder>(true), c.get<Recorder>());
}

// The world's list of each class stays in scene order through every kind of
// change, and finds subclasses whether they are registered or not.
TEST_F(SceneTest, ComponentListsFollowEveryChangeInSceneOrder) {
  // Lacks HOST_TYPE and a registration, yet must be found as a Recorder and under its own class.
  struct Unregistered : Recorder {};
  // Joins the labels of the components found, so one string shows both which they are and their
  // order.
  auto labels = [&](bool include_inactive = false) {
    std::string s;
    for (Recorder* r : world.find_components<Recorder>(include_inactive)) s += r->label;
    return s;
  };
  auto add = [](SceneObject& o, const char* label) {
    Recorder* r = o.add<Recorder>();
    r->label = label;
    return r;
  };
  Scene& first = world.create_scene("first");
  auto& a = world.create_object("a");
  add(a, "a");
  auto& b = world.create_object("b");
  b.add<Unregistered>()->label = "b";
  EXPECT_EQ(labels(), "ab");
  auto& c = world.create_object("c", a.transform());
  add(c, "c");
  EXPECT_EQ(labels(), "acb");  // depth first
  Scene& second = world.create_scene("second");
  auto& d = world.create_object("d", &second);
  add(d, "d");
  auto& e = world.create_object("e", &second);
  add(e, "e");
  EXPECT_EQ(labels(), "acbde");
  // a takes its child c along, so "acbde" becomes "bdeac".
  world.keep_across_loads(a);  // the kept scene comes last
  EXPECT_EQ(labels(), "bdeac");
  // c moves from a to b, and index 0 puts e before d among the roots of their scene: "bdeac"
  // becomes "bceda".
  c.transform().set_parent(&b.transform());
  e.transform().set_sibling_index(0);
  EXPECT_EQ(labels(), "bceda");
  // A second Recorder on b comes after the first one and before those on b's children.
  Recorder* extra = add(b, "x");
  extra->set_enabled(false);  // disabled components are found too
  EXPECT_EQ(labels(), "bxceda");
  b.set_active(false);
  EXPECT_EQ(labels(), "eda");
  EXPECT_EQ(labels(true), "bxceda");
  b.set_active(true);
  // This removal takes effect at once, while c below is still listed until the frame has run.
  world.destroy_immediate(*extra);
  world.destroy(c);  // found until the end of the frame
  EXPECT_EQ(labels(), "bceda");
  world.frame(0.02f);
  EXPECT_EQ(labels(), "beda");
  // Unloading removes d and e without waiting for a frame.
  world.unload_scene(second);
  EXPECT_EQ(labels(), "ba");
  EXPECT_EQ(world.find_component<Recorder>(), b.get<Recorder>());
  EXPECT_EQ(b.get<Unregistered>(), b.get<Recorder>());
  // a holds a plain Recorder, which must not pass for the subclass.
  EXPECT_EQ(a.get<Unregistered>(), nullptr);

  auto& r = world.create_object("r", &first);
  auto* derived = r.add<DerivedReceiver>();
  EXPECT_EQ(world.find_components<Receiver>(), std::vector<Receiver*>{derived});
  EXPECT_EQ(world.find_component<DerivedReceiver>(), derived);
  EXPECT_EQ(r.get<Receiver>(), derived);
  EXPECT_EQ(r.get<Recorder>(), nullptr);
  // a, b and r are left with one Transform each; c, d and e are gone.
  EXPECT_EQ(world.find_components<Transform>(true).size(), 3u);
}

TEST_F(SceneTest, KeptObjectsSurviveUnloadingTheirScene) {
  Scene& s = world.create_scene("level");
  // Makes both objects below belong to this scene, as they are created without naming one.
  world.set_active_scene(s);
  auto& keep = world.create_object("GlobalSettings");
  auto& gone = world.create_object("crate");
  Ref<SceneObject> rk(&keep), rg(&gone);
  // Has to happen before the unload, which destroys at once whatever is still in the scene.
  world.keep_across_loads(keep);
  world.unload_scene(s);
  EXPECT_TRUE(rk);
  EXPECT_FALSE(rg);
  EXPECT_EQ(world.find("GlobalSettings"), &keep);
}

}  // namespace host_test
