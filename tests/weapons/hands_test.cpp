// The hands in the range scene: their hanging between the camera and the
// rig's anchor, and the scripted animations that end in the stored story
// trigger.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game_flow/objective_complete_trigger.h"
#include "game_flow/overlaypanel.h"
#include "game_flow/scene_trigger.h"
#include "host/audio/audio.h"
#include "host/render/renderer.h"
#include "tests/weapons/range_scene.h"
#include "weapons/v_hands.h"
#include "world/ufo_arches_renderer.h"
#include "world/ufo_pilotseat.h"
#include "world/ufo_root_parent.h"

namespace test {

// The scientist's part of the shot until the friendly NPC exists: the
// operations the hands call on it by name, counted.
class ScientistCalls : public host::Component {
  HOST_TYPE(ScientistCalls)
 public:
  int finished = 0, right_arm = 0, left_arm = 0;
  void setFinishGivePlayerShot() { ++finished; }
  void EnableRightArmBoneColliders() { ++right_arm; }
  void EnableLeftArmBoneColliders() { ++left_arm; }
};
// The strings are the keys the calls look up, so a renamed method still answers to its old string,
// and changing a string cuts off callers that use it.
HOST_REGISTER(ScientistCalls, host::Component) {
  t.op("setFinishGivePlayerShot", &ScientistCalls::setFinishGivePlayerShot);
  t.op("EnableRightArmBoneColliders", &ScientistCalls::EnableRightArmBoneColliders);
  t.op("EnableLeftArmBoneColliders", &ScientistCalls::EnableLeftArmBoneColliders);
}

}  // namespace test

namespace {
using test::RangeScene;

bool same_rotation(host::Quat a, host::Quat b) {
  return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.9999f;
}

struct HandsRange : ::testing::Test {
  // Must stay the first member: the three pointers below are initialised from it in declaration
  // order, and they point at objects it holds.
  RangeScene s;
  game::v_hands* hands = s.manager->VHANDS.get();
  host::Transform* camera = &s.world.find_with_tag("MainCamera")->transform();
  host::Transform* anchor = &s.world.find_with_tag("PlayerHandsRot")->transform();
  void SetUp() override {
    s.frames(1);
    s.manager->SwitchToWeapon(-1);
    s.frames(1);
  }
  // Checks the whole resting state, not just the parent: the fixed offset, no rotation of their
  // own, and the rig's flag cleared, which is true while the hands hang on the anchor.
  void expect_on_camera() {
    EXPECT_EQ(hands->transform().parent(), camera);
    EXPECT_EQ(hands->transform().local_position(), game::v_hands::kHangPosition);
    EXPECT_TRUE(same_rotation(hands->transform().local_rotation(), host::Quat{}));
    EXPECT_FALSE(s.rig->playerhands_ref_attached);
  }
};

TEST_F(HandsRange, TheModeFieldsChooseThePoseOnTheAnchor) {
  struct Case {
    bool press, omicron, given;  // given: the story event set angles and position
    host::Vec3 position, angles;
  };
  // Values given by the event count only when both modes are set. Rows two and three are given the
  // same position and angles as row five, yet keep a fixed pose; row four has both modes but
  // nothing given and falls back to {-30, 0, 0}.
  const Case cases[] = {
      {false, false, false, {0.3f, 0, 0.1f}, {20, -15, 0}},   // the shot
      {false, true, true, {0.3f, 0, 0.1f}, {20, -15, 0}},     // Omicron alone is the shot pose
      {true, false, true, {0.3f, 0, 0.1f}, {-25, 0, 0}},      // display button
      {true, true, false, {0.3f, 0, 0.1f}, {-30, 0, 0}},      // Omicron button, nothing given
      {true, true, true, {0.1f, -0.2f, 0.4f}, {-30, -45, 0}}, // Omicron button as the event gives it
  };
  for (const Case& c : cases) {
    // Prints the three flags as digits, so a failure in the fourth row is traced as "110".
    SCOPED_TRACE(std::to_string(c.press) + std::to_string(c.omicron) + std::to_string(c.given));
    hands->pressbuttonmode = c.press;
    hands->pressomicronbuttonmode = c.omicron;
    // All rows share one pair of hands, so values given by an earlier row must be marked as unset.
    // Row four, which expects the fallback, comes right after a row that gave both.
    hands->playerhandposset = hands->playerhandanglesset = false;
    if (c.given) {
      hands->SetPosition({0.1f, -0.2f, 0.4f});
      hands->SetEulerAngles({-30, -45, 0});
    }
    // Clearing the hold is what sends the hands to the anchor on the next frame, so the modes and
    // given values have to be in place before it.
    hands->followcamerapantilt = false;
    s.frames(1);
    EXPECT_EQ(hands->transform().parent(), anchor);
    EXPECT_TRUE(s.rig->playerhands_ref_attached);
    EXPECT_TRUE(hands->initializeplayerhands && hands->restoreplayerhands);
    EXPECT_EQ(hands->transform().local_position(), c.position);
    EXPECT_TRUE(same_rotation(hands->transform().local_rotation(), host::Quat::euler(c.angles)));

    // The pose is taken once per hanging.
    hands->pressbuttonmode = !c.press;
    // A pose read again here would differ: in the first row the flipped mode would turn {20, -15,
    // 0} into the display button's {-25, 0, 0}.
    s.frames(1);
    EXPECT_EQ(hands->transform().local_position(), c.position);
    EXPECT_TRUE(same_rotation(hands->transform().local_rotation(), host::Quat::euler(c.angles)));

    // Besides checking the way back, this returns the hands to the camera so that the next row
    // starts a new hanging.
    hands->followcamerapantilt = true;
    s.frames(1);
    expect_on_camera();
  }
}

TEST_F(HandsRange, ClearingAndSettingTheCameraHoldWithinAFrameMovesNothing) {
  const host::Vec3 at = hands->transform().local_position();
  // No frame runs between the two writes, so the hands meet only the final value.
  hands->followcamerapantilt = false;
  hands->followcamerapantilt = true;
  s.frames(2);
  EXPECT_EQ(hands->transform().parent(), camera);
  EXPECT_EQ(hands->transform().local_position(), at);
  // A hanging on the anchor sets this flag, so false shows that none was begun.
  EXPECT_FALSE(hands->initializeplayerhands);
}

// What a level puts around the hands for its scripted scenes: the story
// event chained after the animation, the scientist, the craft's seat, root,
// arches and display panels, the objective the reactor button completes.
struct ScriptedScene {
  game::SceneTrigger* next = nullptr;
  test::ScientistCalls* scientist = nullptr;
  game::ufo_pilotseat* seat = nullptr;
  game::ufo_root_parent* root = nullptr;
  game::ufo_arches_renderer* arches = nullptr;
  game::ObjectiveCompleteTrigger* objective = nullptr;
  game::overlaypanel *row3 = nullptr, *row3_pressed = nullptr, *row2 = nullptr, *row2_pressed = nullptr;
  std::shared_ptr<host::Sprite> picture;

  // The raw pointers do not own their components; they point into the given world, so the struct
  // must not be used after that world is gone.
  ScriptedScene(host::World& w, game::v_hands& hands) {
    auto add = [&](const char* name) -> host::SceneObject& { return w.create_object(name); };
    next = add("NextStoryEvent").add<game::SceneTrigger>();
    scientist = add("Scientist").add<test::ScientistCalls>();
    seat = add("PilotSeat").add<game::ufo_pilotseat>();
    seat->glitchsoundeffect.reset(seat->object().add<host::SpatialAudioSource>());
    // The display button case expects this source to be playing five frames after the trigger
    // fires, so the clip has to last beyond that.
    seat->glitchsoundeffect->clip = host::AudioClip::make("glitch", 3);
    root = add("Craft").add<game::ufo_root_parent>();
    root->lockflightmode = false;  // the seat has not locked the mode yet
    auto& a = add("Arches");
    arches = a.add<game::ufo_arches_renderer>();
    arches->Renderer.reset(a.add<host::SkinnedMeshRenderer>());
    // Three separate materials, because the check on the arches compares pointers to see that the
    // plain one is back in slot 0.
    arches->hudmaterial = std::make_shared<host::Material>();
    arches->hudrow2highlightedmaterial = std::make_shared<host::Material>();
    arches->hudrow3highlightedmaterial = std::make_shared<host::Material>();
    objective = add("ReactorObjective").add<game::ObjectiveCompleteTrigger>();
    auto panel = [&](const char* name) {
      auto& o = add(name);
      auto* p = o.add<game::overlaypanel>();
      p->overlayimage.reset(o.add<host::ui::Image>());
      // An interactable button, so that the alpha may follow it.
      p->overlaybutton.reset(o.add<host::ui::Button>());
      p->canchangeimage = true;
      return p;
    };
    row3 = panel("Row3");
    row3_pressed = panel("Row3Pressed");
    row2 = panel("Row2");
    row2_pressed = panel("Row2Pressed");
    auto texture = std::make_shared<host::Texture>(4, 4);
    picture = host::Sprite::create(texture, {0, 0, 4, 4});

    hands.npcscientist.reset(scientist);
    hands.ufopilotseatscript.reset(seat);
    hands.uforootparentscript.reset(root);
    hands.ufoarchesrendererscript.reset(arches);
    hands.objectivecompletetriggerscript.reset(objective);
    hands.overlaypanelscript.reset(row3);
    hands.overlaypanelselectedscript.reset(row3_pressed);
    hands.overlaypanelscriptrow2.reset(row2);
    hands.overlaypanelscriptselectedrow2.reset(row2_pressed);
    // Both fields share one sprite, so the checks on row 3 and row 2 compare with the same
    // pointer.
    hands.spriteimage = hands.OmicronImage = picture;
  }
};

TEST_F(HandsRange, EachScriptedAnimationEndsByFiringItsStoredTriggerOnce) {
  struct Case {
    const char* mode;
    bool press, omicron;
    std::function<void(game::v_hands&)> start;
    std::function<void(ScriptedScene&, game::v_hands&)> check;
  };
  const Case cases[] = {
      {"allergy shot", false, false, [](game::v_hands& h) { h.ExtendArmForAllerginShot(); },
       [](ScriptedScene& sc, game::v_hands&) {
         // The finish must come exactly once, while the arm calls below may repeat.
         EXPECT_EQ(sc.scientist->finished, 1);
         EXPECT_GE(sc.scientist->right_arm, 1);  // its arm colliders back on with the hands
         EXPECT_GE(sc.scientist->left_arm, 1);
       }},
      {"display button", true, false, [](game::v_hands& h) { h.presshudButton(); },
       [](ScriptedScene& sc, game::v_hands& h) {
         EXPECT_EQ(sc.objective->fired_count(), 1);
         EXPECT_EQ(sc.objective->last_cause(), &h.object());
         EXPECT_TRUE(sc.seat->reactorinitialized);
         EXPECT_EQ(sc.row3->overlayimage->sprite, sc.picture);
         EXPECT_FLOAT_EQ(sc.row3->overlayimage->color.a, 1);  // pressed, then released
         EXPECT_FLOAT_EQ(sc.row3_pressed->overlayimage->color.a, 0);
         EXPECT_EQ(sc.arches->Renderer->shared_materials()[0], sc.arches->hudmaterial);
         EXPECT_TRUE(sc.seat->glitchsoundeffect->is_playing());
       }},
      {"Omicron button", true, true, [](game::v_hands& h) { h.pressOmicronhudButton(); },
       [](ScriptedScene& sc, game::v_hands&) {
         EXPECT_EQ(sc.root->UFO_FLIGHT_MODE, sc.root->UFO_OMICRON_MODE);
         EXPECT_TRUE(sc.root->lockflightmode);
         EXPECT_TRUE(sc.root->moving);
         EXPECT_EQ(sc.row2->overlayimage->sprite, sc.picture);
         EXPECT_FALSE(sc.root->playhudglitcheffect);
       }},
      {"glitching Omicron button", true, true, [](game::v_hands& h) { h.pressOmicronhudButtonglitch(); },
       [](ScriptedScene& sc, game::v_hands&) {
         EXPECT_TRUE(sc.root->playhudglitcheffect);
         // The glitching press differs from the plain one here: the craft stays in its idle mode
         // instead of changing to the Omicron mode.
         EXPECT_EQ(sc.root->UFO_FLIGHT_MODE, sc.root->UFO_IDLE_MODE);
         EXPECT_TRUE(sc.row2->omicroninitiated);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each row gets its own range, prepared as in SetUp, so that counts, flight modes and panel
    // pictures from one animation cannot reach the next. The fixture's own range is not used in
    // this test.
    RangeScene r;
    r.frames(1);
    r.manager->SwitchToWeapon(-1);
    r.frames(1);
    game::v_hands* h = r.manager->VHANDS.get();
    ScriptedScene scene(r.world, *h);
    h->timetoidle = 0.5f;
    // What a story event does at its start.
    h->pressbuttonmode = c.press;
    h->pressomicronbuttonmode = c.omicron;
    h->setSceneObjTrigger(scene.next);
    h->followcamerapantilt = false;
    // Modes, trigger and hold are set before the start and before any frame runs, so the next
    // frame meets them all together.
    c.start(*h);

    int frames = 0;
    // The limit of 250 frames turns a trigger that never fires into a failed assertion below
    // instead of an endless loop.
    while (scene.next->fired_count() == 0 && frames < 250) {
      r.frames(1);
      ++frames;
    }
    ASSERT_EQ(scene.next->fired_count(), 1);
    EXPECT_EQ(scene.next->last_cause(), &h->object());
    EXPECT_GT(frames, 10);  // at the clip's end, not at its start
    // Leaves a few frames after the trigger for the effects to settle before they are checked.
    r.frames(5);
    c.check(scene, *h);
    // Runs on long enough for a second firing to show. The test never sets the camera hold again,
    // so the return to the camera checked below is the hands' own doing.
    r.frames(100);
    EXPECT_EQ(scene.next->fired_count(), 1);
    EXPECT_EQ(h->transform().parent(), &r.world.find_with_tag("MainCamera")->transform());
    EXPECT_EQ(h->get<host::Animator>()->current_state().name, "idle");
  }
}

TEST_F(HandsRange, APressEndingWithoutAStoredTriggerFiresNothing) {
  // The scene's trigger exists but is never handed to the hands, so its count would show a firing
  // that did not come from a stored trigger.
  ScriptedScene scene(s.world, *hands);
  hands->followcamerapantilt = false;
  hands->presshudButton();
  s.frames(100);
  EXPECT_EQ(scene.next->fired_count(), 0);
  EXPECT_FALSE(scene.seat->glitchsoundeffect->is_playing());
  // The animator's press request must be cleared even when there is no trigger to fire.
  EXPECT_FALSE(hands->get<host::Animator>()->get_bool("press_button_hud"));
  expect_on_camera();
}

}  // namespace
