/*
 * Drives Animator components inside a real World, so the order of a frame's phases, the dispatch
 * of clip events to components and the life of objects are tested together. The fixture builds a
 * "gun" object with a view, a counter and an animator playing the example graph. The operations
 * the graph calls write lines into a shared journal, and the tests compare those lines, the
 * world's log and the animator's current state. The journal pointer has to be set before any frame
 * runs and cleared before the lines it points to are destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/anim/animator.h"
#include "host/scene/world.h"

namespace anim_test {
using namespace host;

// A global, because the world creates the components and they have no other way to reach the
// fixture's list. While it is null, notes are dropped.
std::vector<std::string>* journal = nullptr;
void note(const std::string& s) {
  if (journal) journal->push_back(s);
}

// Stands in for a gun view: the operations the example graph's clips call.
class anim_test_view : public Component {
  HOST_TYPE(anim_test_view)
 public:
  std::string label = "view";
  bool fire_on_frame = false;
  bool destroy_on_fire = false;
  // Clearing "isfiring" here ends the shot from inside the clip event; if it stayed true, idle
  // would lead back to fire. The destruction comes last because it takes this component with it,
  // so no member may be touched after it.
  void ar15Fire() {
    note(label + ":ar15Fire");
    if (auto* a = get<Animator>()) a->set_bool("isfiring", false);
    if (destroy_on_fire) world().destroy_immediate(object());
  }
  void finishAr15Fire() { note(label + ":finishAr15Fire"); }
  void ShowMuzzleFlash() { note(label + ":ShowMuzzleFlash"); }
  void setIdle() { note(label + ":setIdle"); }
  void addScore(int n) { note("addScore " + std::to_string(n)); }
  void setShake(float f) { note("setShake " + std::to_string(f)); }
  void say(std::string s) { note("say " + s); }
  void setFlag(bool b) { note(std::string("setFlag ") + (b ? "true" : "false")); }
  // A null object is journaled as "PlaySound null" instead of crashing, which lets a test tell a
  // skipped call from a call made with null.
  void PlaySound(SceneObject* o) { note("PlaySound " + (o ? o->name : std::string("null"))); }
  void StateEntered(std::string s) { note("entered " + s); }
  void StateLeft(std::string s) { note("left " + s); }
  // Needs an Animator on the same object whenever fire_on_frame is set. The flag is cleared at
  // once, so one request gives one shot.
  void on_frame() override {
    if (fire_on_frame) get<Animator>()->set_bool("isfiring", true);
    fire_on_frame = false;
  }
  void on_animator_ik(int layer) override { note("ik " + std::to_string(layer)); }
};
HOST_REGISTER(anim_test_view, Component) {
  t.op("ar15Fire", &anim_test_view::ar15Fire);
  t.op("finishAr15Fire", &anim_test_view::finishAr15Fire);
  t.op("ShowMuzzleFlash", &anim_test_view::ShowMuzzleFlash);
  t.op("setIdle", &anim_test_view::setIdle);
  t.op("addScore", &anim_test_view::addScore);
  t.op("setShake", &anim_test_view::setShake);
  t.op("say", &anim_test_view::say);
  t.op("setFlag", &anim_test_view::setFlag);
  t.op("PlaySound", &anim_test_view::PlaySound);
  t.op("StateEntered", &anim_test_view::StateEntered);
  t.op("StateLeft", &anim_test_view::StateLeft);
}

// A second receiver of one of the operations, on the same object.
class anim_test_counter : public Component {
  HOST_TYPE(anim_test_counter)
 public:
  int shots = 0;
  void ar15Fire() { ++shots; }
};
// Registers the same operation name as the view does, so a single "ar15Fire" event has two
// receivers on the gun.
HOST_REGISTER(anim_test_counter, Component) { t.op("ar15Fire", &anim_test_counter::ar15Fire); }

// Relays its state's enter and exit to the animator's object by message,
// the way the game's relaying behaviours do.
class anim_test_relay : public StateBehaviour {
  HOST_TYPE(anim_test_relay)
 public:
  std::string name;
  // The message is looked up by operation name on the animator's object, so the relay needs to
  // know nothing of the view's type.
  void on_state_enter(AnimatorRuntime& a, const AnimatorStateInfo&, int) override {
    a.component->world().send(a.component->object(), "StateEntered", name);
  }
  void on_state_exit(AnimatorRuntime& a, const AnimatorStateInfo&, int) override {
    a.component->world().send(a.component->object(), "StateLeft", name);
  }
};
HOST_REGISTER_DATA(anim_test_relay, StateBehaviour) { t.field("_name", &anim_test_relay::name); }

std::shared_ptr<AnimatorGraph> example() {
  std::string err;
  auto g = load_animator_graph(std::string(PROJECT_SOURCE_DIR) + "/content/animators/example.json", &err);
  EXPECT_TRUE(g) << err;
  return g;
}

class AnimatorInWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    journal = &lines;
    // The object is held by address, which is valid only until a test destroys it; the component
    // pointers below depend on it in the same way.
    gun = &world.create_object("gun");
    view = gun->add<anim_test_view>();
    counter = gun->add<anim_test_counter>();
    animator = gun->add<Animator>();
    animator->graph = example();
    // The example's "hit" clip passes an object argument with the path "Audio", which is looked up
    // under the gun, so this child has to exist for that call to be made.
    world.create_object("Audio", gun->transform());
  }
  // Members are destroyed in reverse order, so lines goes before world. With the pointer cleared
  // here, a component that notes something while the world is torn down cannot write to a
  // destroyed vector.
  void TearDown() override { journal = nullptr; }
  size_t count(const std::string& s) const { return static_cast<size_t>(std::count(lines.begin(), lines.end(), s)); }

  World world;
  SceneObject* gun = nullptr;
  anim_test_view* view = nullptr;
  anim_test_counter* counter = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> lines;
};

TEST_F(AnimatorInWorld, ParameterSetInTheFramePhaseActsInTheSameFrame) {
  world.frame(0.02f);
  EXPECT_TRUE(animator->current_state().is_name("idle"));
  view->fire_on_frame = true;
  // The view sets "isfiring" during this very frame, and the state must already be fire when the
  // frame returns. That holds only if animators advance after the on_frame calls.
  world.frame(0.02f);
  EXPECT_TRUE(animator->current_state().is_name("fire"));
  EXPECT_TRUE(animator->current_state().is_tag("firing"));
}

TEST_F(AnimatorInWorld, ClipEventsCallTheOperationOnEveryComponentThatHasIt) {
  animator->set_bool("isfiring", true);
  // One second leaves room for the 0.5 s fire clip and its 0.1 s fade back to idle. The counts of
  // one also show that the shot does not repeat.
  world.run_seconds(1.0f, 0.02f);
  EXPECT_EQ(count("view:ShowMuzzleFlash"), 1u);
  EXPECT_EQ(count("view:ar15Fire"), 1u);
  EXPECT_EQ(count("view:finishAr15Fire"), 1u);
  EXPECT_EQ(counter->shots, 1);
  // "HideMuzzleFlash" has no receiver here: one line each time it fires.
  EXPECT_EQ(world.log().count("clip event 'HideMuzzleFlash' has no receiver on 'gun'"), 1u);
  EXPECT_FALSE(animator->get_bool("isfiring"));
  EXPECT_TRUE(animator->current_state().is_name("idle"));
}

TEST_F(AnimatorInWorld, ClipEventArgumentsReachTheOperations) {
  animator->play("hitcenter1");
  world.run_seconds(0.5f, 0.02f);
  std::vector<std::string> got;
  // rfind with position 0 tests for a prefix. Lines without arguments from the view and the IK
  // calls are left out, so only events that carry an argument remain, in firing order.
  for (const auto& l : lines)
    if (l.rfind("view:", 0) != 0 && l.rfind("ik ", 0) != 0) got.push_back(l);
  EXPECT_EQ(got, (std::vector<std::string>{"addScore 3", "setShake 0.500000", "say hitcenter1", "setFlag true",
                                           "PlaySound Audio"}));
}

TEST_F(AnimatorInWorld, ObjectArgumentThatIsMissingLogsAndSkipsTheCall) {
  // Has to happen before the clip plays, because the path is resolved when the event fires.
  world.destroy_immediate(gun->transform().find("Audio")->object());
  animator->play("hitcenter1");
  world.run_seconds(0.5f, 0.02f);
  EXPECT_EQ(count("PlaySound Audio") + count("PlaySound null"), 0u);
  EXPECT_TRUE(world.log().contains("clip event 'PlaySound': no object 'Audio' under 'gun'"));
}

TEST_F(AnimatorInWorld, StateBehavioursReachTheComponentsOfTheAnimatorsObject) {
  std::string err;
  // This graph has no clips and no IK layer, so the journal can hold nothing but the relay's two
  // messages. The first condition names no test and holds while "talk" is true.
  animator->graph = parse_animator_graph(R"({"parameters": [{"name": "talk", "type": "bool"}],
    "layers": [{"states": [{"name": "quiet"},
      {"name": "speech", "behaviours": [{"type": "anim_test_relay", "fields": {"_name": "speech"}}]}],
      "transitions": [{"from": "quiet", "to": "speech", "conditions": [{"parameter": "talk"}]},
                      {"from": "speech", "to": "quiet", "conditions": [{"parameter": "talk", "test": "false"}]}]}]})",
                                         "talk.json", &err);
  ASSERT_TRUE(animator->graph) << err;
  world.frame(0.02f);
  animator->set_bool("talk", true);
  // The change takes one frame; the extra ones show that entering is reported once and not per
  // frame.
  world.run_frames(3, 0.02f);
  animator->set_bool("talk", false);
  world.run_frames(3, 0.02f);
  EXPECT_EQ(lines, (std::vector<std::string>{"entered speech", "left speech"}));
}

TEST_F(AnimatorInWorld, IkLayersCallOnAnimatorIkOfEnabledComponents) {
  world.frame(0.02f);
  EXPECT_EQ(count("ik 1"), 1u);  // the example's "Aim" layer
  EXPECT_EQ(count("ik 0"), 0u);
  // Disabling the view stops its callback while the animator goes on, so the count stays at 1.
  view->set_enabled(false);
  world.frame(0.02f);
  EXPECT_EQ(count("ik 1"), 1u);
}

TEST_F(AnimatorInWorld, ReactivatedObjectGetsDefaultParametersAndState) {
  world.frame(0.02f);
  animator->set_int("animstate", 7);
  animator->set_float("animlength", 3.0f);
  // "reloading" takes the animator out of idle, so the return to the default state can be seen
  // later.
  animator->set_bool("reloading", true);
  world.frame(0.02f);
  ASSERT_TRUE(animator->current_state().is_name("reload"));

  gun->set_active(false);
  lines.clear();
  world.run_frames(10, 0.1f);
  EXPECT_TRUE(lines.empty());  // an inactive animator does not advance
  // Still 7 while inactive: the defaults come back with the activation, not with the deactivation.
  EXPECT_EQ(animator->get_int("animstate"), 7);

  gun->set_active(true);
  // Read before any frame has run, so the reset must already be visible here. Were it left to the
  // next frame, it would also wipe the "isfiring" set below.
  EXPECT_EQ(animator->get_int("animstate"), 1);
  EXPECT_FLOAT_EQ(animator->get_float("animlength"), 1.0f);
  EXPECT_FALSE(animator->get_bool("reloading"));
  EXPECT_TRUE(animator->current_state().is_name("idle"));
  EXPECT_EQ(animator->current_state().normalized_time, 0.0f);
  // Values set right after the activation stand.
  animator->set_bool("isfiring", true);
  world.frame(0.02f);
  EXPECT_TRUE(animator->current_state().is_name("fire"));
}

TEST_F(AnimatorInWorld, UnknownNamesAndMissingGraphAreHarmless) {
  world.frame(0.02f);
  world.log().clear();
  // Names are case sensitive: the graph has "isfiring" and "fire", not "isFiring" and "Fire". Each
  // of the three calls logs one line, and the getter falls back to 0.
  animator->set_bool("isFiring", true);
  EXPECT_EQ(animator->get_int("nothing"), 0);
  animator->play("Fire");
  ASSERT_EQ(world.log().entries().size(), 3u);
  EXPECT_EQ(world.log().entries()[0].context, "gun");
  EXPECT_TRUE(world.log().contains("no parameter 'isFiring'"));
  EXPECT_TRUE(world.log().contains("no state 'Fire'"));
  world.frame(0.02f);
  EXPECT_TRUE(animator->current_state().is_name("idle"));

  SceneObject& bare = world.create_object("bare");
  Animator* empty = bare.add<Animator>();
  world.log().clear();
  empty->set_trigger("go");
  EXPECT_FALSE(empty->get_bool("go"));
  // Counted before the next frame, so the two lines belong to set_trigger and get_bool alone.
  EXPECT_EQ(world.log().entries().size(), 2u);
  EXPECT_TRUE(world.log().contains("animator has no graph"));
  world.frame(0.02f);
  EXPECT_FALSE(empty->current_state().valid());
}

TEST_F(AnimatorInWorld, ReplacingTheGraphStartsItAfresh) {
  world.frame(0.02f);
  animator->set_int("animstate", 4);
  std::string err;
  animator->graph = parse_animator_graph(R"({"layers": [{"states": [{"name": "other"}]}]})", "other.json", &err);
  ASSERT_TRUE(animator->graph) << err;
  // The frame after the assignment starts the new graph. The old parameters go with the old graph,
  // including the value 4 set above.
  world.frame(0.02f);
  EXPECT_TRUE(animator->current_state().is_name("other"));
  EXPECT_FALSE(animator->has_parameter("animstate"));
}

TEST_F(AnimatorInWorld, ClipEventThatDestroysTheObjectEndsItsAnimationSafely) {
  view->destroy_on_fire = true;
  SceneObject& other = world.create_object("other");
  Animator* second = other.add<Animator>();
  second->graph = animator->graph;
  // A Ref turns false once its component is destroyed, whereas the fixture's gun, view, counter
  // and animator pointers dangle after the run and must not be used.
  Ref<Animator> first(animator);
  animator->set_bool("isfiring", true);
  world.run_seconds(0.5f, 0.02f);
  EXPECT_FALSE(first);
  EXPECT_EQ(count("view:ar15Fire"), 1u);
  // The other animator of the same graph goes on.
  EXPECT_GT(second->current_state().normalized_time, 0.4f);
}

}  // namespace anim_test
