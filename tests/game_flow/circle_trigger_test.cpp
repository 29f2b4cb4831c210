#include <gtest/gtest.h>

#include <string>

#include "game_flow/actions.h"
#include "game_flow/circle_trigger.h"
#include "game_flow/circle_trigger_text.h"
#include "host/physics/rigidbody.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "host/ui/controls.h"
#include "host/ui/graphic.h"

namespace {

constexpr float kStep = 0.02f;

// A button that counts its clicks and submits, with a dwell timer of 1 s.
template <class Timer>
struct Rig {
  host::World world;
  Timer* timer = nullptr;
  host::ui::Button* button = nullptr;
  host::ui::Image *ring = nullptr, *ring2 = nullptr;
  int clicks = 0;

  Rig() {
    world.set_fixed_step(kStep);
    auto& b = world.create_object("Button");
    b.add<host::ui::Image>();
    button = b.add<host::ui::Button>();
    button->add_listener([this] { ++clicks; });
    auto& o = world.create_object("Dwell");
    ring = world.create_object("Ring", o.transform()).add<host::ui::Image>();
    ring2 = world.create_object("Ring2", o.transform()).add<host::ui::Image>();
    timer = o.add<Timer>();
    timer->CircleImage.reset(ring);
    timer->CircleImage2.reset(ring2);
    timer->FinalTime = 1;
    world.run_frames(100, kStep);  // the timer runs from the start: let its first fill pass
  }
  void steps(int n) { world.run_frames(n, kStep); }
};

TEST(CircleTrigger, ADwellClicksOnceAndASecondDwellWithinAFifthOfASecondNever) {
  Rig<game::CircleTrigger> r;
  EXPECT_EQ(r.clicks, 0);  // the first fill's click went to no object
  EXPECT_FALSE(r.ring->enabled());

  r.timer->prepareToClick(&r.button->object());
  EXPECT_TRUE(r.ring->enabled());
  EXPECT_EQ(r.ring->type, host::ui::Image::Type::Filled);
  r.steps(25);
  EXPECT_NEAR(r.ring->fill_amount, 0.5f, 0.03f);
  EXPECT_EQ(r.clicks, 0);
  r.steps(40);  // 1.2 s and a little more
  EXPECT_EQ(r.clicks, 1);
  EXPECT_FALSE(r.ring->enabled());
  r.steps(100);
  EXPECT_EQ(r.clicks, 1);

  r.timer->prepareToClick(&r.button->object());
  r.steps(3);
  r.timer->prepareToClick(&r.button->object());  // within 0.2 s: fills, no click
  r.steps(100);
  EXPECT_EQ(r.clicks, 1);
  EXPECT_TRUE(r.ring->enabled());

  r.steps(20);
  r.timer->prepareToClick(&r.button->object());
  r.timer->undoClick();  // looked away
  r.steps(100);
  EXPECT_EQ(r.clicks, 1);
  EXPECT_FALSE(r.ring->enabled());
}

TEST(CircleTrigger, TheTextTimerSubmitsToAButtonAndASliderDwellAfterItKeepsItsRing) {
  Rig<game::CircleTrigger_text> r;
  auto* slider = r.world.create_object("Slider").add<host::ui::Slider>();
  r.timer->start = host::Color(1, 0, 0, 1);
  r.timer->end = host::Color(0, 0, 1, 1);
  r.timer->prepareToClick(r.button);
  EXPECT_TRUE(r.timer->isButton);
  r.steps(25);
  EXPECT_GT(r.ring->color.b, 0.4f);  // the ring takes the blended colour
  r.steps(40);
  EXPECT_EQ(r.clicks, 1);  // the submit presses the button
  EXPECT_FALSE(r.ring->enabled());

  r.timer->prepareToClickSlider(slider);
  EXPECT_FALSE(r.timer->isButton);
  EXPECT_EQ(r.timer->selectedSlider.get(), slider);
  r.steps(100);
  EXPECT_TRUE(r.ring->enabled());  // the button's dwell left it triggered: no completion
  EXPECT_EQ(r.clicks, 1);

  r.timer->ChangeText(0.5f);  // no caption set: nothing to write, nothing breaks
  slider->value = 1;
  r.timer->setFocusTime(slider);  // 1.6 a second
  r.timer->prepareToClick(r.button);
  r.steps(5);
  r.timer->prepareToClick(r.button);  // a double dwell: no click
  r.steps(15);
  r.timer->prepareToClick(r.button);
  r.steps(45);  // full at 0.75 s, but the click waits for 1.2 s of dwell whatever the speed
  EXPECT_EQ(r.clicks, 1);
  EXPECT_FLOAT_EQ(r.ring->fill_amount, 1);
  r.steps(20);
  EXPECT_EQ(r.clicks, 2);
}

TEST(Actions, ColourAndPush) {
  host::World world;
  auto& o = world.create_object("Thing");
  o.add<host::MeshRenderer>()->set_shared_material(std::make_shared<host::Material>());
  auto* body = o.add<host::Rigidbody>();
  body->use_gravity = false;
  auto* a = o.add<game::Actions>();
  world.run_frames(1, kStep);
  a->changeRenderYellow();
  EXPECT_EQ(o.get<host::MeshRenderer>()->material()->color(), host::Color(1, 235.0f / 255, 4.0f / 255, 1));
  a->verticalVelocity();
  EXPECT_EQ(body->velocity(), host::Vec3(0, 5, 0));
}

}  // namespace
