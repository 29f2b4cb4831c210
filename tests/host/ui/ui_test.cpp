/*
 * Checks event delivery, bound calls, controls, fades and raycasts of the UI against a live World.
 * Tests build a small tree under a canvas, send pointer events or set values directly, and compare
 * results or the list a probe has written. The fixture's probe sits on an object outside the
 * canvas tree, so it hears of events through bound calls and not by an event climbing the parents;
 * tests that study the climb add probes of their own. Bound calls name their operation by string,
 * so the names in the registration block and in the tests must match.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/ui/controls.h"
#include "host/ui/event.h"
#include "host/ui/graphic.h"
#include "host/ui/raycast.h"
#include "host/ui/ui_call.h"

namespace ui_test {
using namespace host;
using namespace host::ui;

// Records the pointer events it gets and the operations called on it.
class UiProbe : public Component {
  HOST_TYPE(UiProbe)
 public:
  // Entries stand in order of arrival. Tests compare the whole list, so a repeated or extra
  // delivery fails just as a missing one does.
  std::vector<std::string> got;
  bool handles_pointer() const override { return true; }
  void on_pointer_down(PointerEvent&) override { got.push_back("down"); }
  void on_pointer_up(PointerEvent&) override { got.push_back("up"); }
  void on_pointer_click(PointerEvent& e) override {
    // The target is the object the event started from, not the one handling it: a click on Label
    // handled at Panel gives "click from Label".
    got.push_back("click from " + (e.target ? e.target->name : std::string("?")));
  }
  void on_submit(PointerEvent&) override { got.push_back("submit"); }
  void Ping() { got.push_back("Ping"); }
  // std::to_string prints six decimals, so 10 is logged as "Volume 10.000000".
  void Volume(float v) { got.push_back("Volume " + std::to_string(v)); }
  void Index(int i) { got.push_back("Index " + std::to_string(i)); }
  void Flag(bool b) { got.push_back(std::string("Flag ") + (b ? "on" : "off")); }
  // Looks at the toggle while the call runs, which shows whether the new state was stored before
  // the bound calls. A null toggle also reads "off".
  void Read(Toggle* t) { got.push_back(std::string("Read ") + (t && t->is_on ? "on" : "off")); }
  void Sender(SceneObject* o) { got.push_back("Sender " + (o ? o->name : std::string("none"))); }
};
// Makes these methods callable by string from a UiCall. The pointer overrides need no entry, since
// they are reached as virtual functions.
HOST_REGISTER(UiProbe, Component) {
  t.op("Ping", &UiProbe::Ping);
  t.op("Volume", &UiProbe::Volume);
  t.op("Index", &UiProbe::Index);
  t.op("Flag", &UiProbe::Flag);
  t.op("Read", &UiProbe::Read);
  t.op("Sender", &UiProbe::Sender);
}

// Takes enter events only: clicks pass it by.
class UiEnterOnly : public Component, public PointerKinds {
  HOST_TYPE(UiEnterOnly)
 public:
  int entered = 0;
  bool handles_pointer() const override { return true; }
  // Narrows handles_pointer() to one kind: for other kinds the climb goes on to the parent.
  bool handles(PointerKind k) const override { return k == PointerKind::Enter; }
  void on_pointer_enter(PointerEvent&) override { ++entered; }
};
HOST_REGISTER(UiEnterOnly, Component) {}

// A null target is allowed and gives a call that fails with a log line. With CallArg::Object the
// caller must still set object_value on the result.
UiCall call(Component* target, std::string op, CallArg arg = CallArg::None) {
  UiCall c;
  c.target.reset(target);
  c.op = std::move(op);
  c.arg = arg;
  return c;
}

// Members are initialized in the order written and use those above them, so world has to stay
// first and each object ahead of its component.
struct UiTest : ::testing::Test {
  World world;
  SceneObject& canvas_obj = world.create_object("Canvas");
  Canvas* canvas = canvas_obj.add<Canvas>();
  SceneObject& probe_obj = world.create_object("Probe");
  UiProbe* probe = probe_obj.add<UiProbe>();

  SceneObject& child(std::string name, SceneObject& parent) { return world.create_object(std::move(name), parent.transform()); }
};

TEST_F(UiTest, PointerEventsGoToTheFirstHandlerUpTheParents) {
  // The tree is Canvas (probe), Panel (probe), Row (enter only), Label (no handler). A click from
  // Label passes Row, which refuses that kind, and ends at Panel.
  auto* root_probe = canvas_obj.add<UiProbe>();
  auto& panel = child("Panel", canvas_obj);
  auto* panel_probe = panel.add<UiProbe>();
  auto& row = child("Row", panel);
  auto* enter_only = row.add<UiEnterOnly>();
  auto& label = child("Label", row);
  label.add<Text>();

  PointerEvent e = make_pointer_event(world);
  EXPECT_EQ(execute_event_up(label, PointerKind::Click, e), &panel);
  EXPECT_EQ(panel_probe->got, (std::vector<std::string>{"click from Label"}));
  EXPECT_EQ(e.handler.get(), &panel);
  EXPECT_TRUE(root_probe->got.empty());  // delivery stops at the first handler

  EXPECT_EQ(execute_event_up(label, PointerKind::Enter, e), &row);  // this handler takes enter
  EXPECT_EQ(enter_only->entered, 1);

  panel_probe->set_enabled(false);  // a disabled handler is passed by
  // Row refuses Down and Panel's probe is off, so the climb gets as far as the canvas.
  EXPECT_EQ(execute_event_up(label, PointerKind::Down, e), &canvas_obj);
  EXPECT_EQ(root_probe->got, (std::vector<std::string>{"down"}));

  // Label holds just a Text, which takes no click, and execute_event() does not climb.
  EXPECT_FALSE(execute_event(label, PointerKind::Click, e));  // to the object only
  canvas_obj.set_active(false);
  EXPECT_EQ(execute_event_up(label, PointerKind::Click, e), nullptr);
}

TEST_F(UiTest, PointerBindingsTakeOnlyTheKindsTheyBind) {
  auto& panel = child("Panel", canvas_obj);
  // Bindings handle a kind only if calls are bound for it. Exit is bound on neither object, so it
  // finds no handler.
  auto* panel_bind = panel.add<PointerBindings>();
  panel_bind->on_pointer_click_calls = {call(probe, "Ping")};
  auto& icon = child("Icon", panel);
  auto* icon_bind = icon.add<PointerBindings>();
  // For a pointer binding, CallArg::Value passes an object, here the icon, where a slider passes
  // its number.
  icon_bind->on_pointer_enter_calls = {call(probe, "Sender", CallArg::Value)};

  PointerEvent e = make_pointer_event(world);
  EXPECT_EQ(execute_event_up(icon, PointerKind::Enter, e), &icon);
  EXPECT_EQ(execute_event_up(icon, PointerKind::Click, e), &panel);  // not bound on the icon: goes on up
  EXPECT_EQ(execute_event_up(icon, PointerKind::Exit, e), nullptr);
  EXPECT_EQ(probe->got, (std::vector<std::string>{"Sender Icon", "Ping"}));
}

TEST_F(UiTest, ButtonClickCallsBindingsByNameAndRefusesWhenNotInteractable) {
  auto& bo = child("Button", canvas_obj);
  bo.add<Image>();
  auto* b = bo.add<Button>();
  // Sits above the button to catch a click that climbs past it.
  auto* parent_probe = canvas_obj.add<UiProbe>();
  // A good call, an unregistered name and an unset target. A failing call is logged and keeps
  // neither the next call nor the listener from running.
  b->on_click = {call(probe, "Ping"), call(probe, "Missing"), call(nullptr, "Ping")};
  int listened = 0;
  b->add_listener([&] { ++listened; });

  PointerEvent e = make_pointer_event(world);
  execute_event_up(bo, PointerKind::Click, e);
  // Submit runs the same calls as a click, hence two of everything below.
  execute_event_up(bo, PointerKind::Submit, e);
  EXPECT_EQ(probe->got, (std::vector<std::string>{"Ping", "Ping"}));
  EXPECT_EQ(listened, 2);
  EXPECT_EQ(world.log().count("Missing"), 2u);  // one line per failed call
  EXPECT_EQ(world.log().count("target is unset"), 2u);

  b->interactable = false;
  EXPECT_EQ(execute_event_up(bo, PointerKind::Click, e), &bo);  // taken, and refused
  EXPECT_EQ(probe->got.size(), 2u);
  EXPECT_TRUE(parent_probe->got.empty());
}

TEST_F(UiTest, ControlsSetFromCodeWithOrWithoutTheirHandler) {
  auto* slider = child("Slider", canvas_obj).add<Slider>();
  slider->min_value = 0;
  slider->max_value = 10;
  slider->on_value_changed = {call(probe, "Volume", CallArg::Value)};
  auto* toggle = child("Toggle", canvas_obj).add<Toggle>();
  // Passes the toggle itself instead of its new flag. It stands second in the list, so its entry
  // comes after "Flag on".
  UiCall read = call(probe, "Read", CallArg::Object);
  read.object_value.reset(toggle);
  toggle->on_value_changed = {call(probe, "Flag", CallArg::Value), read};

  // Stores 4 without running the bound calls, which makes the set_value(4) below a change to the
  // same value.
  slider->set_value_without_notify(4);
  EXPECT_FLOAT_EQ(slider->value, 4);
  EXPECT_TRUE(probe->got.empty());
  slider->set_value(4);  // unchanged: nothing fires
  EXPECT_TRUE(probe->got.empty());
  slider->set_value(25);  // clamped
  slider->set_value(NAN);  // ignored
  slider->whole_numbers = true;
  // 2.6 rounds to 3, and the normalized value is then (3 - 0) / (10 - 0) = 0.3.
  slider->set_value(2.6f);
  EXPECT_EQ(probe->got, (std::vector<std::string>{"Volume 10.000000", "Volume 3.000000"}));
  EXPECT_FLOAT_EQ(slider->normalized_value(), 0.3f);

  probe->got.clear();
  // Puts the toggle in a known state, so the click below has to turn it on.
  toggle->set_is_on_without_notify(false);
  EXPECT_TRUE(probe->got.empty());
  PointerEvent e = make_pointer_event(world);
  execute_event_up(toggle->object(), PointerKind::Click, e);  // a click flips it and fires
  EXPECT_TRUE(toggle->is_on);
  EXPECT_EQ(probe->got, (std::vector<std::string>{"Flag on", "Read on"}));
}

TEST_F(UiTest, DropdownEntriesAreReplacedAndPickedFromItsList) {
  auto& dd_obj = child("Dropdown", canvas_obj);
  dd_obj.add<Image>();
  auto* dd = dd_obj.add<Dropdown>();
  auto* caption = child("Caption", dd_obj).add<Text>();
  dd->caption_text.reset(caption);
  auto& tmpl = child("Template", dd_obj);
  tmpl.add<Image>();
  child("ItemLabel", tmpl).add<Text>();
  // The list is built from copies of this object. The template stays hidden, yet the copies take
  // clicks once the list is open.
  tmpl.set_active(false);
  dd->item_template.reset(&tmpl);
  dd->on_value_changed = {call(probe, "Index", CallArg::Value)};

  dd->set_options({"save_a.gsd", "save_b.gsd", "save_c.gsd"});
  dd->set_value(2);
  EXPECT_EQ(caption->text, "save_c.gsd");
  // Value 2 has no entry in a list of one, so it drops to 0 and the caption follows.
  dd->set_options({"save_x.gsd"});  // fewer entries: the value stays in range, silently
  EXPECT_EQ(dd->options, (std::vector<std::string>{"save_x.gsd"}));
  EXPECT_EQ(dd->value, 0);
  EXPECT_EQ(caption->text, "save_x.gsd");
  dd->set_options({});
  EXPECT_EQ(dd->selected_text(), "");
  // Three set_options() calls and one set_value() have run; just the latter is logged.
  EXPECT_EQ(probe->got, (std::vector<std::string>{"Index 2"}));

  dd->set_options({"one", "two"});
  PointerEvent e = make_pointer_event(world);
  execute_event_up(caption->object(), PointerKind::Click, e);  // a click on the caption opens the list
  ASSERT_EQ(dd->items().size(), 2u);
  SceneObject* second = dd->items()[1].get();
  EXPECT_EQ(second->get_in_children<Text>()->text, "two");
  // The second entry lies one spacing below the template's own position.
  EXPECT_FLOAT_EQ(second->transform().local_position().y, tmpl.transform().local_position().y - dd->item_spacing);
  SceneObject* label = &second->get_in_children<Text>()->object();
  // Picking an entry sets the value, runs the bound calls and closes the list.
  execute_event_up(*label, PointerKind::Click, e);
  EXPECT_FALSE(dd->expanded());
  EXPECT_EQ(dd->value, 1);
  EXPECT_EQ(probe->got.back(), "Index 1");
  // second and label point into those copies and must not be used after this frame.
  world.frame(0.02f);  // the list's copies are gone at the end of the frame
  EXPECT_EQ(world.find("Item 1: two", true), nullptr);
}

TEST_F(UiTest, CrossFadeAlphaRunsInRealTimeOrGameTime) {
  auto* overlay = child("Overlay", canvas_obj).add<Image>();
  auto* title = child("Title", canvas_obj).add<Text>();
  world.frame(0.02f);  // started
  world.clock().time_scale = 0;  // the game is paused
  // The last argument picks the clock: true counts real time, false game time, which a time_scale
  // of 0 stops.
  overlay->cross_fade_alpha(0, 1.0f, true);
  title->cross_fade_alpha(0, 1.0f, false);
  // 25 frames of 0.02 s make 0.5 s, half of the one-second fade.
  world.run_frames(25, 0.02f);
  EXPECT_NEAR(overlay->fade_alpha(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(title->fade_alpha(), 1.0f);  // game time stands still
  EXPECT_NEAR(overlay->displayed_color().a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(overlay->color.a, 1.0f);  // the colour itself is untouched
  // The total is now 1.1 s, past the end of the fade, and alpha rests at 0.
  world.run_frames(30, 0.02f);
  EXPECT_FLOAT_EQ(overlay->fade_alpha(), 0.0f);
  EXPECT_FALSE(overlay->fading());

  overlay->cross_fade_alpha(1, 0, true);  // no duration: at once
  EXPECT_FLOAT_EQ(overlay->fade_alpha(), 1.0f);
  // The group's alpha multiplies the graphic's own: 1 * 1 * 0.25 = 0.25, with no frame needed in
  // between.
  auto* group = canvas_obj.add<CanvasGroup>();
  group->alpha = 0.25f;
  EXPECT_NEAR(overlay->displayed_color().a, 0.25f, 1e-6f);
}

TEST_F(UiTest, ImageFillAmountStaysInRange) {
  auto* img = child("Ring", canvas_obj).add<Image>();
  img->set_radial_fill(2, 0.4f);
  EXPECT_EQ(img->type, Image::Type::Filled);
  EXPECT_EQ(img->fill_method, Image::FillMethod::Radial360);
  EXPECT_EQ(img->fill_origin, 2);
  // Values are clamped to 0..1, infinity included, while NAN turns into 0 instead of being stored.
  for (auto [in, out] : std::vector<std::pair<float, float>>{{-1, 0}, {0.3f, 0.3f}, {7, 1}, {NAN, 0}, {INFINITY, 1}}) {
    img->set_fill_amount(in);
    EXPECT_FLOAT_EQ(img->fill_amount, out) << in;
  }
}

TEST_F(UiTest, RaycastHitsTheNearestShowingRectangle) {
  // Two panels facing the viewer at z = 2 and z = 3; the ray runs along +z.
  canvas_obj.transform().set_position({0, 0, 2});
  auto* near_img = child("Near", canvas_obj).add<Image>();
  near_img->size = {1, 1};
  auto* near_label = child("NearLabel", near_img->object()).add<Text>();
  near_label->size = {0.5f, 0.5f};
  auto& far_canvas = world.create_object("FarCanvas");
  far_canvas.add<Canvas>();
  far_canvas.transform().set_position({0, 0, 3});
  auto* far_img = child("Far", far_canvas).add<Image>();
  // Reaches 2 to each side, so rays that miss the near panel still hit something and the results
  // below can be dereferenced.
  far_img->size = {4, 4};
  Ray ray{{0, 0, 0}, {0, 0, 1}};

  auto hit = raycast(world, ray, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->graphic, near_label);  // same plane: the one drawn later is on top
  EXPECT_NEAR(hit->distance, 2, 1e-5f);

  near_label->raycast_target = false;
  EXPECT_EQ(raycast(world, ray, 10)->graphic, near_img);
  // The near image reaches 0.5 to each side, so x = 0.8 misses it.
  EXPECT_FALSE(raycast(world, {{0.8f, 0, 0}, {0, 0, 1}}, 10)->graphic == near_img);  // outside its rectangle
  // The margin of 0.2 widens that reach to 0.7, which takes in x = 0.6.
  EXPECT_TRUE(raycast(world, {{0.6f, 0, 0}, {0, 0, 1}}, 10, 0.2f)->graphic == near_img);  // within the margin
  canvas->set_enabled(false);
  EXPECT_EQ(raycast(world, ray, 10)->graphic, far_img);
  // Switched on again so that the group alone must let the ray through to the far panel.
  canvas->set_enabled(true);
  canvas_obj.add<CanvasGroup>()->blocks_raycasts = false;
  EXPECT_EQ(raycast(world, ray, 10)->graphic, far_img);
  // The near panel still lets rays pass, and the far one at distance 3 lies beyond 2.5.
  EXPECT_FALSE(raycast(world, ray, 2.5f));  // out of reach
}

}  // namespace ui_test
