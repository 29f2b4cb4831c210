/*
 * Follows the hand-overs between the parked craft's top, hatch and body, and checks that the base
 * shows or hides its parts with them. A sequence starts on the top, which switches itself off and
 * the hatch on; when the hatch's animation reports its end, the hatch switches on the body or the
 * top and then itself off. Flight mode changes that ending, and a hatch marked as outside its room
 * holds it back. Most tests share a craft that has already run one step, while the last loads the
 * real template to check the shipped clips.
 */
#include <gtest/gtest.h>

#include "host/data/asset_store.h"
#include "host/data/template.h"
#include "tests/world/craft_scene.h"

namespace {
using namespace game;

struct CraftPartsTest : craft_scene::CraftFixture {
  // Holds plain pointers into the fixture's world; tests that need a fresh craft overwrite it, and
  // the earlier craft stays in the world.
  Parked c;
  void SetUp() override {
    c = make_parked();
    // Lets the components start before a test calls them.
    step();
  }

  std::vector<const ufo_part_renderer*> parts() const {
    const ufo_base* b = c.base;
    std::vector<const ufo_part_renderer*> out = {
        b->tuningtuberendererscript, b->stabalizerarendererscript, b->stabalizerbrendererscript,
        b->stabalizercrendererscript, b->weaponsseatrendererscript, b->captainsseatrendererscript,
        b->pilotseatrendererscript, b->reactorrendererscript, b->ufoarchesrenderer};
    // The fuel wedge is optional and its link may be empty; a null entry here would crash the
    // callers, which dereference each part.
    if (b->fuelwedgeinreactorrendererscript) out.push_back(b->fuelwedgeinreactorrendererscript);
    for (const auto& box : b->ufoinnerboundingboxscript) out.push_back(box);
    return out;
  }
  // All parts and the base's own renderer and collider in `state`.
  void expect_parts(bool state) {
    // The part's name is printed on failure, since one loop covers them all.
    for (const ufo_part_renderer* p : parts()) EXPECT_EQ(shown(p), state) << p->object().name;
    EXPECT_EQ(c.base->get<host::SkinnedMeshRenderer>()->enabled(), state);
    EXPECT_EQ(c.base->get<host::MeshCollider>()->enabled(), state);
  }

  bool on(const host::Component* x) const { return x->object().active_self(); }
  // Runs until the hatch has gone off, at most 3 s.
  void let_hatch_finish() {
    // 150 steps of 0.02 s make the 3 s. Running out of time is not reported here, so callers check
    // the hatch themselves.
    step_until([&] { return !on(c.hatch); }, 150);
  }
};

// The closing sequence: the top hands over to the closing hatch; when its
// clip reports closed the body comes on hovering or settled, the parts hide
// and the hatch goes off.
TEST_F(CraftPartsTest, AClosedHatchHandsOverToTheBodyHoveringOrSettled) {
  for (bool hover : {true, false}) {
    SCOPED_TRACE(hover ? "hover" : "settle");
    c = make_parked();
    step();
    // The choice has to be made before the sequence starts, as the hatch carries it through to the
    // body.
    c.top->setshouldhoveronclose(hover);
    c.top->startAnimSequence();
    EXPECT_TRUE(on(c.hatch));
    EXPECT_FALSE(on(c.top));
    EXPECT_TRUE(c.hatch->closing);
    // Only 0.2 s have passed, so the clip is still running and neither the body nor the parts may
    // have changed.
    step(10);
    EXPECT_TRUE(on(c.hatch));  // still closing
    EXPECT_FALSE(on(c.body));
    expect_parts(true);
    let_hatch_finish();
    EXPECT_FALSE(on(c.hatch));
    EXPECT_TRUE(on(c.body));
    expect_parts(false);
    EXPECT_TRUE(c.hatch->closed && c.hatch->idle);
    EXPECT_EQ(c.body->ufo_hover, hover);
    // Settling sets both flags, so this expects the pair to be true exactly when the craft does
    // not hover.
    EXPECT_EQ(c.body->idle && c.body->gantry_lowered, !hover);
    EXPECT_EQ(c.body->anim->get_bool("ufo_hover"), hover);
    EXPECT_FALSE(c.hatch->finishclosing);
  }
}

TEST_F(CraftPartsTest, AnOpenedHatchHandsBackToTheTopWithItsObjectiveAndTheParts) {
  // Hides the parts first; otherwise the final check would pass even if the opened hatch never
  // showed them.
  c.base->setActive(false);
  c.top->startHatchOpenAnimSequence();
  EXPECT_TRUE(c.hatch->opening);
  EXPECT_FALSE(on(c.top));
  let_hatch_finish();
  EXPECT_TRUE(on(c.top));
  EXPECT_FALSE(on(c.hatch));
  EXPECT_EQ(c.objective->fired_count(), 1);
  EXPECT_EQ(c.objective->last_cause(), &c.top->object());
  expect_parts(true);
}

// In flight mode the closed hatch calls the crane for the root and stays on;
// opened, it hands back to the top without the objective or the parts.
TEST_F(CraftPartsTest, InFlightModeTheHatchCallsTheCraneAndHandsBackQuietly) {
  c.top->BeginFlightMode();
  EXPECT_TRUE(c.hatch->FlightMode);
  // The closed hatch does not go off in flight mode, so the wait is for its crane request instead
  // of let_hatch_finish.
  step_until([&] { return c.hatch->lowergantry; }, 150);
  EXPECT_TRUE(c.root->getGantryPulleyMagnetLowerState());
  EXPECT_TRUE(c.hatch->lowergantry);
  EXPECT_TRUE(on(c.hatch));
  EXPECT_FALSE(on(c.body));
  expect_parts(true);

  // Hidden by hand so that the check after opening can tell that the hatch left the parts alone.
  c.base->setActive(false);
  c.hatch->openHatch();
  let_hatch_finish();
  EXPECT_TRUE(on(c.top));
  EXPECT_EQ(c.objective->fired_count(), 0);
  expect_parts(false);

  // Leaving flight mode brings what the quiet opening held back: the objective goes from 0 to 1
  // and the parts return.
  c.top->EndFlightMode();
  EXPECT_FALSE(c.hatch->FlightMode);
  let_hatch_finish();
  EXPECT_EQ(c.objective->fired_count(), 1);
  expect_parts(true);
}

TEST_F(CraftPartsTest, AHatchOnWithItsAnimatorClosedHandsOverInItsFirstFrame) {
  c.hatch->object().set_active(true);
  // No closing sequence is started by the top here; the hatch is put straight into its finished
  // state and one step must complete the hand-over.
  c.hatch->finishClosingHatch();
  step();
  EXPECT_FALSE(on(c.hatch));
  EXPECT_TRUE(on(c.body));
}

TEST_F(CraftPartsTest, AHatchOutsideItsRoomWaits) {
  c.hatch->GAMEOBJECTACTIVEANDON = false;
  c.top->startAnimSequence();
  // Two seconds pass without a hand-over, because the flag cleared above holds the hatch back.
  step(100);
  EXPECT_TRUE(on(c.hatch));
  EXPECT_FALSE(on(c.body));
}

TEST_F(CraftPartsTest, TheDisplayMaterialComesAndGoes) {
  c.hatch->DisplayUFOHUD(true);
  EXPECT_EQ(c.hatch->Renderer->shared_material(), c.hatch->ufohudmat);
  c.hatch->DisplayUFOHUD(false);
  EXPECT_EQ(c.hatch->Renderer->shared_material(), c.hatch->ufomat);
}

TEST_F(CraftPartsTest, ThePartsShowAndHideTogether) {
  for (bool wedge : {true, false}) {
    SCOPED_TRACE(wedge ? "with the fuel wedge" : "without the fuel wedge");
    c = make_parked(wedge);
    step();
    c.base->setActive(false);
    expect_parts(false);
    c.base->setActive(true);
    expect_parts(true);
  }
  // Covers both rounds, so a missing fuel wedge must not be logged as an error.
  EXPECT_EQ(test::errors(world.log(), "part"), 0u);
}

TEST_F(CraftPartsTest, APartWithoutItsRendererOrColliderIsReportedAndSkipped) {
  auto* seat = c.base->pilotseatrendererscript.get();
  // This part and the arches lose a link after they have started; the two parts added below start
  // with theirs already wrong.
  seat->Renderer.reset();
  auto* arches = c.base->ufoarchesrenderer.get();
  arches->Collider.reset();
  auto* box = part<UfoInnerBoundingBox>(c.base->transform(), "Unset box");
  box->Collider.reset();
  auto* wrong = part<FuelWedgeInReactorRenderer>(c.base->transform(), "Wrong wedge");
  wrong->Collider.reset(wrong->object().add<host::MeshCollider>());
  // In the list, so switching the base also has to get past a part with no collider at all.
  c.base->ufoinnerboundingboxscript.push_back(box);
  step();  // the new parts start
  // Links are checked when a part starts. The arches lost their collider after that, so only the
  // unset box is counted.
  EXPECT_EQ(test::errors(world.log(), "part has no collider"), 1u);
  EXPECT_EQ(test::errors(world.log(), "should be a box collider"), 1u);
  c.base->setActive(false);
  // A part with one link missing still has the other one switched.
  EXPECT_FALSE(seat->Collider->enabled());
  EXPECT_FALSE(arches->Renderer->enabled());
}

}  // namespace

namespace {

// The shipped craft: its hatch clips report closed and open by themselves.
TEST(ShippedCraftTest, TheTemplatesHatchClipsDriveTheHandOvers) {
  host::World world;
  host::AssetStore store{std::string(PROJECT_SOURCE_DIR) + "/content"};
  auto t = store.load_as<host::Template>("templates/ufo_craft.json");
  ASSERT_TRUE(t) << t.error();
  host::SceneObject& craft = t.value()->instantiate(world, {}, {});
  auto* top = craft.get_in_children<game::ufo_top>();
  auto* hatch = craft.get_in_children<game::ufo_top_hatchanim>(true);
  auto* body = craft.get_in_children<game::ufo_sportsmodel_fly>(true);
  auto* base = craft.get_in_children<game::ufo_base>();
  // The pointers are dereferenced from here on, so a template lacking one of them must end the
  // test.
  ASSERT_TRUE(top && hatch && body && base);
  auto step = [&](int n) {
    for (int i = 0; i < n; ++i) world.frame(0.02f);
  };
  step(1);
  top->startAnimSequence();
  // 40 steps are 0.8 s, short of the clip's end; the next 20 bring it to 1.2 s, past it.
  step(40);
  EXPECT_TRUE(hatch->object().active_self());  // the clip runs 1 s
  step(20);
  EXPECT_FALSE(hatch->object().active_self());
  EXPECT_TRUE(body->object().active_self());
  // Nothing chose between hovering and settling here, so this is what the shipped craft does by
  // default.
  EXPECT_TRUE(body->ufo_hover);
  // The pilot seat stands in for the parts here; the fixture tests check them one by one.
  EXPECT_FALSE(base->pilotseatrendererscript->Collider->enabled());

  top->startHatchOpenAnimSequence();
  step(60);
  EXPECT_FALSE(hatch->object().active_self());
  EXPECT_TRUE(top->object().active_self());
  EXPECT_TRUE(base->pilotseatrendererscript->Collider->enabled());
  EXPECT_EQ(test::errors(world.log()), 0u);
}

}  // namespace
