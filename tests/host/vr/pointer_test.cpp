/*
 * Drives a gaze pointer through whole world frames and checks which controls it enters, presses
 * and clicks, and what the reticle shows meanwhile. The fixture builds a player rig, a canvas
 * button and a listener, and each test then changes head rotation or the trigger and steps the
 * world, since those inputs take effect when a frame runs. Two recording classes turn the
 * callbacks into lists of strings, so a test compares the exact order of events. Raycasts come
 * either from a function installed by the test or from physics colliders, and expected reticle
 * sizes are computed from distance and angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/physics/collider.h"
#include "host/render/renderer.h"
#include "host/ui/controls.h"
#include "host/vr/head.h"
#include "host/vr/input_script.h"
#include "host/vr/pointer.h"
#include "host/vr/reticle.h"

namespace vr_test {
using namespace host;
using namespace host::ui;

// Serves in two roles. On a hit object it records the pointer callbacks; on a separate listener
// object it records only the named op that a button calls. Both append to one list, so order is
// part of what is compared.
class VrClickTarget : public Component {
  HOST_TYPE(VrClickTarget)
 public:
  std::vector<std::string> got;
  bool handles_pointer() const override { return true; }
  void on_pointer_enter(PointerEvent&) override { got.push_back("enter"); }
  void on_pointer_exit(PointerEvent&) override { got.push_back("exit"); }
  void on_pointer_down(PointerEvent&) override { got.push_back("down"); }
  void on_pointer_up(PointerEvent&) override { got.push_back("up"); }
  void on_pointer_click(PointerEvent& e) override {
    // lround rounds halves away from zero, so a hit at 2.5 m is recorded as "click at 3" and small
    // float errors in other distances stay out of the string.
    got.push_back("click at " + std::to_string(static_cast<int>(std::lround(e.hit.distance))));
  }
  void Clicked() { got.push_back("Clicked"); }
};
// The op is registered under its name because the button's call refers to it by the string
// "Clicked", not by a function pointer.
HOST_REGISTER(VrClickTarget, Component) { t.op("Clicked", &VrClickTarget::Clicked); }

// A game-side pointer that wraps the reticle, the way a dwell clicker does.
class VrForwardingPointer : public PointerBase {
  HOST_TYPE(VrForwardingPointer)
 public:
  // May be unset: each forward below checks it first, and the reach is then 0.
  Ref<PointerBase> inner;
  std::vector<std::string> calls;
  float max_pointer_distance() const override { return inner ? inner->max_pointer_distance() : 0; }
  void pointer_enter(const PointerHit& h, bool interactive) override {
    calls.push_back(std::string("enter ") + h.object->name + (interactive ? " interactive" : ""));
    if (inner) inner->pointer_enter(h, interactive);
  }
  void pointer_hover(const PointerHit& h, bool interactive) override {
    // Repeated hovers are folded into one entry, so the list does not depend on how many frames
    // the gaze rests. A hover after a different call is recorded again.
    if (calls.empty() || calls.back() != "hover") calls.push_back("hover");
    if (inner) inner->pointer_hover(h, interactive);
  }
  void pointer_exit(SceneObject* o) override {
    // The object may be null on exit, in which case "gone" is recorded instead of a name.
    calls.push_back("exit " + (o ? o->name : std::string("gone")));
    if (inner) inner->pointer_exit(o);
  }
  // Clicks are recorded here but not passed to the inner pointer, unlike enter, hover and exit.
  void pointer_click_down() override { calls.push_back("click down"); }
  void pointer_click_up() override { calls.push_back("click up"); }
  void pointer_radius(float& a, float& b) const override {
    if (inner) inner->pointer_radius(a, b);
  }
};
HOST_REGISTER(VrForwardingPointer, PointerBase) {}

// A player rig with the head-driven camera and the reticle under it, and a
// world-space canvas with one button, 2 m away at the given yaw.
struct RigTest : ::testing::Test {
  // Must stay the first member: the references below are initialised from it in declaration order,
  // and children need their parents to exist already.
  World world;
  SceneObject& player = world.create_object("Player");
  SceneObject& camera = world.create_object("Main Camera", player.transform());
  SceneObject& reticle_obj = world.create_object("GazeReticle", camera.transform());
  GazeReticle* reticle = nullptr;
  SceneObject& canvas = world.create_object("Panel");
  SceneObject& button_obj = world.create_object("Button", canvas.transform());
  Button* button = nullptr;
  VrClickTarget* target = nullptr;

  void SetUp() override {
    camera.tag = "MainCamera";
    camera.transform().set_local_position({0, 1.6f, 0});
    reticle = reticle_obj.add<GazeReticle>();
    // At 30 degrees the panel is clear of a gaze at yaw 0 or -40, so tests can look at the button
    // or at nothing by yaw alone.
    place_panel(30);
    canvas.add<Canvas>();
    auto* img = button_obj.add<Image>();
    // Half the width seen from 2 m is atan(0.25 / 2), about 7 degrees, so the button covers
    // roughly yaw 23 to 37.
    img->size = {0.5f, 0.3f};
    button = button_obj.add<Button>();
    // The listener sits on its own object, away from the button, so an entry in its list comes
    // from on_click and not from pointer events.
    target = world.create_object("Listener").add<VrClickTarget>();
    UiCall c;
    c.target.reset(target);
    c.op = "Clicked";
    button->on_click.push_back(c);
    vr::enable(world);
  }
  void place_panel(float yaw) {
    Quat q = Quat::euler(0, yaw, 0);
    // The 2 m forward vector is turned by the yaw and added to the camera's position at height
    // 1.6, so a level gaze at the same yaw meets the panel centre at exactly 2 m. The panel gets
    // the same rotation and is square to that gaze.
    canvas.transform().set_position_and_rotation(Vec3{0, 1.6f, 0} + q * Vec3{0, 0, 2}, q);
  }
  void look(float yaw, float pitch = 0) { world.input().head_rotation = Quat::euler(pitch, yaw, 0); }
  PointerInputModule& module() { return world.service<PointerInputModule>(); }
};

TEST_F(RigTest, ScriptedGazeAndTriggerClickAWorldButton) {
  auto script = parse_input_script(R"({"events": [
      {"time": 0,   "yaw": 0},
      {"time": 0.2, "click": 0.1},
      {"time": 0.5, "yaw": 30, "step": true},
      {"time": 1.0, "click": 0.1},
      {"time": 1.5, "yaw": 0, "step": true},
      {"time": 1.6, "click": 0.1}
    ]})");
  ASSERT_TRUE(script) << script.error;
  play_input_script(world, std::move(*script.script));
  // Stops at 0.9 s, after the step to yaw 30 at 0.5 s and before the second click at 1.0 s: the
  // button is hovered but not yet clicked.
  world.run_seconds(0.9f);
  EXPECT_TRUE(target->got.empty());  // the first press looked at nothing
  EXPECT_EQ(module().hovered(), &button_obj);
  EXPECT_TRUE(reticle->over_interactive());
  // Reaches 2.0 s in total, past the last event. Of the three clicks only the one at 1.0 s falls
  // while the gaze is on the button, hence a single entry.
  world.run_seconds(1.1f);
  EXPECT_EQ(target->got, (std::vector<std::string>{"Clicked"}));
  EXPECT_TRUE(world.service<InputScriptPlayer>().finished());
  EXPECT_EQ(module().hovered(), nullptr);
}

TEST_F(RigTest, ReplacedPointerSeesEnterHoverExitAndTheTrigger) {
  // A second pointer on the same object does not displace the first; it has to be made current
  // explicitly.
  auto* mine = reticle_obj.add<VrForwardingPointer>();
  mine->inner.reset(reticle);
  EXPECT_EQ(module().pointer(), reticle);  // the first pointer became current
  module().set_pointer(mine);
  look(30);
  world.run_frames(3);
  world.input().trigger_held = true;
  world.frame(1.0f / 60);
  EXPECT_TRUE(mine->trigger_down());
  world.input().trigger_held = false;
  world.frame(1.0f / 60);
  look(-40);
  world.frame(1.0f / 60);
  // Hover comes before the click calls within a frame. The press frame's hover folds into the
  // earlier one, the release frame's hover follows "click down", and "click up" ends that frame.
  // Were the order reversed, a "hover" would stand between "click up" and "exit".
  EXPECT_EQ(mine->calls, (std::vector<std::string>{"enter Button interactive", "hover", "click down", "hover",
                                                   "click up", "exit Button"}));
  EXPECT_EQ(target->got, (std::vector<std::string>{"Clicked"}));

  // Switched off, the pointer stops being current and the module has none.
  mine->set_enabled(false);
  // The module does not fall back to the reticle, although that pointer is still there and
  // enabled.
  EXPECT_EQ(module().pointer(), nullptr);
}

TEST_F(RigTest, ClickNeedsTheReleaseOverThePressedControl) {
  // Shares the button's object, so it sees the raw pointer events that lead up to the button's
  // decision to click or not.
  auto* probe = button_obj.add<VrClickTarget>();
  look(30);
  world.run_frames(2);
  world.input().trigger_held = true;
  world.frame(1.0f / 60);
  look(-40);  // looks away while holding
  world.frame(1.0f / 60);
  world.input().trigger_held = false;
  world.frame(1.0f / 60);
  // The release still reaches the object that was pressed, even after its exit, but without a
  // click.
  EXPECT_EQ(probe->got, (std::vector<std::string>{"enter", "down", "exit", "up"}));
  EXPECT_TRUE(target->got.empty());

  // The probe handles pointer events itself, so it is switched off to leave the refusing button as
  // the only control on the object.
  probe->set_enabled(false);
  button->interactable = false;  // a refusing control does not widen the reticle
  look(30);
  world.run_frames(30);
  // A refusing control is still hovered; only its interactive state is lost.
  EXPECT_EQ(module().hovered(), &button_obj);
  EXPECT_FALSE(reticle->over_interactive());
}

TEST_F(RigTest, WorldObjectsAreHitThroughThePluggableRaycast) {
  // A 0.5 m sphere 3 m straight ahead of the camera; the panel is off to the side.
  auto& ball = world.create_object("Ball");
  ball.transform().set_position({0, 1.6f, 3});
  auto* on_ball = ball.add<VrClickTarget>();
  module().set_world_raycast([&](const Ray& r, float max_d, float) -> std::optional<PointerHit> {
    Vec3 oc = ball.transform().position() - r.origin;
    // Splits the vector to the centre into a part along the ray and a perpendicular miss distance.
    // Straight ahead, along is 3 and off is 0, so the near surface is at 3 - sqrt(0.25) = 2.5. The
    // early return for off above 0.5 also keeps the square root's argument from going negative.
    float along = dot(oc, r.direction);
    float off = (oc - r.direction * along).length();
    if (off > 0.5f || along < 0) return std::nullopt;
    float d = along - std::sqrt(0.25f - off * off);
    if (d > max_d) return std::nullopt;
    return PointerHit{Ref<SceneObject>(&ball), r.at(d), -r.direction, d, false};
  });
  look(0);
  world.frame(1.0f / 60);
  world.input().trigger_held = true;
  world.frame(1.0f / 60);
  world.input().trigger_held = false;
  world.frame(1.0f / 60);
  EXPECT_EQ(on_ball->got, (std::vector<std::string>{"enter", "down", "up", "click at 3"}));
  EXPECT_NEAR(reticle->distance_in_meters(), 2.5f, 1e-4f);

  // The reach drops below the 2.5 m hit, so the raycast function returns nothing and the ball is
  // exited without the gaze moving.
  reticle->max_distance = 2;  // out of reach now
  world.frame(1.0f / 60);
  EXPECT_EQ(on_ball->got.back(), "exit");
}

TEST_F(RigTest, ReticleWidensOverInteractiveObjectsAndPublishesItsValues) {
  look(-40);
  world.run_frames(3);
  float rest_outer = reticle->material_float("_OuterDiameter");
  EXPECT_FLOAT_EQ(reticle->material_float("_InnerDiameter"), 0);
  EXPECT_FLOAT_EQ(reticle->material_float("_DistanceInMeters"), reticle->rest_distance);
  // At rest the reticle is a filled disc, inner diameter 0, sized for a half angle of 0.25 degrees
  // at 20 m: 40 * tan(0.25 degrees), about 0.175.
  EXPECT_NEAR(rest_outer, 2 * 20 * std::tan(0.25f * kDeg2Rad), 1e-5f);

  look(30);
  world.run_frames(60);  // a second: fully grown
  float d = reticle->distance_in_meters();
  EXPECT_NEAR(d, 2, 1e-3f);
  // Over a control both half angles are 0.75 degrees larger than at rest: 0.75 inside and 1.0
  // outside. At 2 m that gives diameters of about 0.052 and 0.070.
  EXPECT_NEAR(reticle->inner_diameter(), 2 * d * std::tan(0.75f * kDeg2Rad), 1e-5f);
  EXPECT_NEAR(reticle->material_float("_OuterDiameter"), 2 * d * std::tan(1.0f * kDeg2Rad), 1e-5f);
  float a = 0, b = 0;
  reticle->pointer_radius(a, b);
  EXPECT_FLOAT_EQ(a, reticle->inner_diameter() / 2);
  EXPECT_FLOAT_EQ(b, reticle->outer_diameter() / 2);
  float before = reticle->inner_diameter();
  world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(reticle->inner_diameter(), before);  // still while the gaze rests

  std::vector<Vec3> v;
  std::vector<int> tri;
  // Vertices come in inner and outer pairs, with the first pair repeated at the end to close the
  // ring: 2 * (4 + 1) = 10. Each segment is two triangles, 6 * 4 = 24 indices. Index 3 is
  // therefore the outer vertex of the second pair, a quarter turn on.
  GazeReticle::build_ring(4, v, tri);
  EXPECT_EQ(v.size(), 10u);
  EXPECT_EQ(tri.size(), 24u);
  EXPECT_EQ(v[0], Vec3(0, 1, 0));
  EXPECT_EQ(v[3], Vec3(1, 0, 1));  // clockwise from the top, outer ring at z 1
}

// The values reach the copy of the material its renderer draws with (the
// renderer added after the reticle), never the shared material, and another
// reticle on the same material keeps its own values.
TEST_F(RigTest, ReticleValuesReachItsRenderersOwnMaterial) {
  auto shared = std::make_shared<Material>(Shader::find(shader_names::kUnlit), "Ring");
  shared->set_color("_Color", Color(1, 0, 0, 1));
  reticle->material = shared;
  auto* holder = reticle_obj.add<MeshHolder>();
  auto* renderer = reticle_obj.add<MeshRenderer>();
  SceneObject& other_obj = world.create_object("Spare reticle", camera.transform());
  // This reticle has no renderer and is not the current pointer, so it keeps its rest values while
  // the first one follows the gaze.
  auto* other = other_obj.add<GazeReticle>();
  other->material = shared;

  look(30);
  world.run_frames(60);
  std::shared_ptr<Material> drawn = renderer->shared_material();
  ASSERT_NE(drawn, nullptr);
  EXPECT_NE(drawn, shared);
  EXPECT_EQ(drawn->name, "Ring (Instance)");
  EXPECT_EQ(reticle->material_in_use(), drawn);
  EXPECT_NEAR(drawn->get_float("_DistanceInMeters"), 2, 1e-3f);
  EXPECT_FLOAT_EQ(drawn->get_float("_InnerDiameter"), reticle->inner_diameter());
  EXPECT_FLOAT_EQ(drawn->get_float("_OuterDiameter"), reticle->outer_diameter());
  EXPECT_EQ(drawn->get_color("_Color"), Color(1, 0, 0, 1));  // the material's own colour stays
  // The property is missing from the shared material altogether, which shows that the values were
  // written only to the copies.
  EXPECT_FALSE(shared->has_property("_DistanceInMeters"));

  auto spare = other->material_in_use();
  ASSERT_NE(spare, nullptr);
  EXPECT_NE(spare, shared);
  EXPECT_FLOAT_EQ(spare->get_float("_DistanceInMeters"), other->rest_distance);

  // The color goes into the copy already being drawn; the pointer fetched earlier sees it, so no
  // new material is made.
  reticle->set_material_color(Color(0, 1, 0, 0.5f));
  EXPECT_EQ(drawn->get_color("_Color"), Color(0, 1, 0, 0.5f));
  EXPECT_EQ(reticle->material_color(), Color(0, 1, 0, 0.5f));

  ASSERT_EQ(holder->shared_mesh(), reticle->ring_mesh());
  EXPECT_EQ(holder->shared_mesh()->vertex_count(), 2 * (reticle->segments + 1));
  EXPECT_EQ(holder->shared_mesh()->triangle_index_count(), 6 * reticle->segments);
}

}  // namespace vr_test

namespace vr_test {

// No raycast function is installed here, so the hit has to come from the module's own default. The
// crate spans z 3.5 to 4.5 straight ahead, clear of the panel at yaw 30.
TEST_F(RigTest, WorldCollidersAreHitThroughPhysicsByDefault) {
  auto& box = world.create_object("Crate");
  box.transform().set_position({0, 1.6f, 4});
  box.add<BoxCollider>()->size = {1, 1, 1};
  auto* on_box = box.add<VrClickTarget>();
  look(0);
  world.frame(1.0f / 60);
  world.input().trigger_held = true;
  world.frame(1.0f / 60);
  world.input().trigger_held = false;
  world.frame(1.0f / 60);
  EXPECT_EQ(on_box->got, (std::vector<std::string>{"enter", "down", "up", "click at 4"}));  // face at 3.5
}

}  // namespace vr_test
