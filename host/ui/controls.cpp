/*
 * Turns pointer and submit events into state and value changes on UI controls, shows them through
 * graphics and text, and reports them to callers. A common base keeps hover and press flags and
 * derives from them the one state that picks the tint. The notifying value setters drop changes
 * that make no difference, store the value, update what is shown, then run the registered calls
 * and after them the code listeners. The dropdown builds its list from clones of a template, and
 * each clone hands its click back to the dropdown.
 */
#include "host/ui/controls.h"

#include <algorithm>
#include <cmath>

namespace host::ui {

// World::clone copies registered fields only, so the hover and press flags do not carry over to a
// copy.
HOST_REGISTER(Selectable, Component) {
  t.field("interactable", &Selectable::interactable, "takes pointer events");
  t.field("target_graphic", &Selectable::target_graphic, "graphic tinted by the control's state");
  t.field("normal_color", &Selectable::normal_color);
  t.field("highlighted_color", &Selectable::highlighted_color);
  t.field("pressed_color", &Selectable::pressed_color);
  t.field("disabled_color", &Selectable::disabled_color);
}

// on_click is a field and goes along when the object is cloned; listeners_ is not registered and
// does not.
HOST_REGISTER(Button, Selectable) {
  t.field("on_click", &Button::on_click);
  t.op("press", &Button::press);
}

HOST_REGISTER(Toggle, Selectable) {
  t.field("is_on", &Toggle::is_on);
  t.field("graphic", &Toggle::graphic, "check mark shown while on");
  t.field("on_value_changed", &Toggle::on_value_changed);
  t.op("set_is_on", &Toggle::set_is_on);
}

HOST_REGISTER(Slider, Selectable) {
  t.field("min_value", &Slider::min_value);
  t.field("max_value", &Slider::max_value);
  t.field("whole_numbers", &Slider::whole_numbers);
  t.field("value", &Slider::value);
  t.field("fill", &Slider::fill, "image whose fill amount shows the value");
  t.field("hit_area", &Slider::hit_area, "rectangle the pointer sets the value on");
  t.field("on_value_changed", &Slider::on_value_changed);
  t.op("set_value", &Slider::set_value, TakesInts);
}

HOST_REGISTER(Dropdown, Selectable) {
  t.field("options", &Dropdown::options);
  t.field("value", &Dropdown::value);
  t.field("caption_text", &Dropdown::caption_text);
  t.field("item_template", &Dropdown::item_template, "copied once per entry when the list opens");
  t.field("item_spacing", &Dropdown::item_spacing);
  t.field("on_value_changed", &Dropdown::on_value_changed);
  t.op("set_value", &Dropdown::set_value);
  t.op("show", &Dropdown::show);
  t.op("hide", &Dropdown::hide);
}

HOST_REGISTER(PointerBindings, Component) {
  t.field("on_pointer_enter", &PointerBindings::on_pointer_enter_calls);
  t.field("on_pointer_hover", &PointerBindings::on_pointer_hover_calls);
  t.field("on_pointer_exit", &PointerBindings::on_pointer_exit_calls);
  t.field("on_pointer_down", &PointerBindings::on_pointer_down_calls);
  t.field("on_pointer_up", &PointerBindings::on_pointer_up_calls);
  t.field("on_pointer_click", &PointerBindings::on_pointer_click_calls);
  t.field("on_submit", &PointerBindings::on_submit_calls);
}

HOST_REGISTER(DropdownItem, Component) {
  t.field("dropdown", &DropdownItem::dropdown);
  t.field("index", &DropdownItem::index);
}

// ---------------------------------------------------------------- Selectable

bool Selectable::is_interactable() const { return interactable && group_interactable(object()); }

// The order of the tests is the priority: a control both held and hovered is Pressed, and one that
// is not interactable is Disabled whatever its flags say.
Selectable::State Selectable::state() const {
  if (!is_interactable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

// Clears both flags so that a control switched off while held does not come back looking pressed.
void Selectable::on_disable() {
  hovered_ = pressed_ = false;
  refresh_tint();
}

// interactable, the group and the colours can change without a pointer event, so the tint is
// worked out again each frame.
void Selectable::on_frame() { refresh_tint(); }

void Selectable::refresh_tint() {
  Graphic* g = target_graphic ? target_graphic.get() : get<Graphic>();
  if (!g) return;
  switch (state()) {
    case State::Normal: g->set_tint(normal_color); break;
    case State::Highlighted: g->set_tint(highlighted_color); break;
    case State::Pressed: g->set_tint(pressed_color); break;
    case State::Disabled: g->set_tint(disabled_color); break;
  }
}

void Selectable::on_pointer_enter(PointerEvent&) {
  hovered_ = true;
  refresh_tint();
}

// pressed_ stays set, so a control held while the pointer slides off still shows as pressed.
void Selectable::on_pointer_exit(PointerEvent&) {
  hovered_ = false;
  refresh_tint();
}

void Selectable::on_pointer_down(PointerEvent& e) {
  if (e.button == 0 && is_interactable()) pressed_ = true;
  refresh_tint();
}

void Selectable::on_pointer_up(PointerEvent&) {
  pressed_ = false;
  refresh_tint();
}

// ---------------------------------------------------------------- Button

void Button::press() {
  // press() is also callable by name, without a pointer event, so the checks are here and not in
  // the event handlers.
  if (!active_and_enabled() || !is_interactable()) return;
  invoke_on_click();
}

void Button::invoke_on_click() {
  Ref<Component> self(this);
  fire(*this, on_click);
  // Iterating over a copy lets a listener add or remove listeners; the change counts from the next
  // click. self turns empty if a listener destroys the button, which ends the loop.
  auto ls = listeners_;
  for (auto& fn : ls) {
    if (!self) return;
    fn();
  }
}

void Button::on_pointer_click(PointerEvent& e) {
  if (e.button == 0) press();
}

void Button::on_submit(PointerEvent&) { press(); }

// ---------------------------------------------------------------- Toggle

void Toggle::set_is_on(bool on) {
  // No change means no notification, which also stops two toggles that set each other from calling
  // back and forth forever.
  if (is_on == on) return;
  // Value and check mark are updated first, so callbacks already see the new state.
  set_is_on_without_notify(on);
  Ref<Component> self(this);
  fire(*this, on_value_changed, on);
  auto ls = listeners_;
  for (auto& fn : ls) {
    if (!self) return;
    fn(on);
  }
}

void Toggle::set_is_on_without_notify(bool on) {
  is_on = on;
  show_graphic();
}

void Toggle::show_graphic() {
  if (Graphic* g = graphic.get(); g && g->fade_alpha() != (is_on ? 1.0f : 0.0f)) g->set_fade_alpha(is_on ? 1 : 0);
}

void Toggle::on_start() { show_graphic(); }

void Toggle::on_frame() {
  Selectable::on_frame();
  show_graphic();  // the field may have been written directly
}

void Toggle::on_pointer_click(PointerEvent& e) {
  if (e.button == 0 && is_interactable()) set_is_on(!is_on);
}

void Toggle::on_submit(PointerEvent&) {
  if (is_interactable()) set_is_on(!is_on);
}

// ---------------------------------------------------------------- Slider

bool Slider::apply(float v) {
  // NaN would pass through std::clamp and differ from every value, so it would be stored and
  // reported on each call.
  if (std::isnan(v)) return false;
  // std::clamp needs its bounds in order; sorting them lets a slider run backwards, such as from
  // 10 to 0.
  float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  v = std::clamp(v, lo, hi);
  // With a range of 0 to 10, 7.6 becomes 8. Moving on to 7.8 gives 8 again and returns false, so a
  // drag within one whole number notifies once.
  if (whole_numbers) v = std::round(v);
  if (v == value) return false;
  value = v;
  show_fill();
  return true;
}

void Slider::set_value(float v) {
  if (!apply(v)) return;
  Ref<Component> self(this);
  // Every callback of this call gets the same number, even if an earlier one sets the slider
  // again.
  float now = value;
  fire(*this, on_value_changed, now);
  auto ls = listeners_;
  for (auto& fn : ls) {
    if (!self) return;
    fn(now);
  }
}

void Slider::set_value_without_notify(float v) { apply(v); }

float Slider::normalized_value() const {
  // The sign is kept so that reversed ranges work: min 10, max 0 and value 2 give -8 / -10 = 0.8.
  // An empty range would divide by zero and yields 0 instead.
  float range = max_value - min_value;
  if (std::fabs(range) < 1e-12f) return 0;
  return clamp01((value - min_value) / range);
}

void Slider::set_normalized_value(float t) {
  if (std::isnan(t)) return;
  // From -5 to 5, a t of 0.25 gives -2.5.
  set_value(min_value + (max_value - min_value) * clamp01(t));
}

void Slider::show_fill() {
  if (Image* f = fill.get()) f->set_fill_amount(normalized_value());
}

void Slider::on_start() { show_fill(); }

void Slider::set_from_point(const PointerEvent& e) {
  // Without a hit there is no point to measure, so a drag that leaves all targets keeps the last
  // value.
  if (!is_interactable() || !e.hit) return;
  Graphic* area = hit_area.get();
  if (!area) area = get<Graphic>();
  // Written as a negated test so that a NaN width is rejected along with zero and negative ones.
  if (!area || !(area->size.x > 0)) return;
  Vec3 local = area->transform().inverse_transform_point(e.hit.point);
  // Local x is measured from the pivot, so this is the left edge. With width 200 and pivot 0.5 it
  // is -100, and a hit at local x 50 gives 150 / 200 = 0.75.
  float x0 = -area->pivot.x * area->size.x;
  set_normalized_value((local.x - x0) / area->size.x);
}

void Slider::on_pointer_down(PointerEvent& e) {
  // The base goes first, so the pressed state and tint are set before value listeners run.
  Selectable::on_pointer_down(e);
  if (e.button == 0) set_from_point(e);
}

void Slider::on_pointer_drag(PointerEvent& e) {
  if (e.button == 0) set_from_point(e);
}

// ---------------------------------------------------------------- PointerBindings

std::vector<UiCall>* PointerBindings::calls(PointerKind k) {
  switch (k) {
    case PointerKind::Enter: return &on_pointer_enter_calls;
    case PointerKind::Hover: return &on_pointer_hover_calls;
    case PointerKind::Exit: return &on_pointer_exit_calls;
    case PointerKind::Down: return &on_pointer_down_calls;
    case PointerKind::Up: return &on_pointer_up_calls;
    case PointerKind::Click: return &on_pointer_click_calls;
    case PointerKind::Submit: return &on_submit_calls;
    // Drag has no list, so handles() answers false for it and run() does nothing.
    case PointerKind::Drag: return nullptr;
  }
  return nullptr;
}

bool PointerBindings::handles(PointerKind k) const {
  const auto* l = calls(k);
  return l && !l->empty();
}

void PointerBindings::run(PointerKind k, PointerEvent& e) {
  // The event's handler goes along as the argument of the calls.
  if (auto* l = calls(k)) fire(*this, *l, static_cast<ObjectBase*>(e.handler.get()));
}

// ---------------------------------------------------------------- Dropdown

int Dropdown::clamp_index(int v) const {
  // With no options the upper bound would be -1, below the lower one, which std::clamp does not
  // allow. The 0 returned is then not a usable index.
  if (options.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::clear_options() {
  options.clear();
  // Goes back to 0 without notifying anyone.
  value = 0;
  refresh_shown_value();
}

void Dropdown::add_options(const std::vector<std::string>& entries) {
  options.insert(options.end(), entries.begin(), entries.end());
  refresh_shown_value();
}

void Dropdown::set_options(const std::vector<std::string>& entries) {
  options = entries;
  // With index 4 and three new entries the value becomes 2, without notification. An open list is
  // rebuilt below, since its items hold the old texts and indices.
  value = clamp_index(value);
  if (expanded()) {
    hide();
    show();
  }
  refresh_shown_value();
}

void Dropdown::set_value(int v) {
  // Clamped before comparing: with three options and value 2, asking for 9 is no change and
  // notifies no one.
  v = clamp_index(v);
  if (v == value) return;
  set_value_without_notify(v);
  Ref<Component> self(this);
  fire(*this, on_value_changed, v);
  auto ls = listeners_;
  for (auto& fn : ls) {
    if (!self) return;
    fn(v);
  }
}

void Dropdown::set_value_without_notify(int v) {
  value = clamp_index(v);
  refresh_shown_value();
}

std::string Dropdown::selected_text() const {
  int i = clamp_index(value);
  // The bound test covers the empty list, where clamp_index() still returns 0.
  return i < static_cast<int>(options.size()) ? options[i] : std::string();
}

void Dropdown::refresh_shown_value() {
  if (Text* t = caption_text.get()) t->text = selected_text();
}

void Dropdown::on_start() {
  // The field can be written directly, so it may be out of range until here.
  value = clamp_index(value);
  refresh_shown_value();
}

void Dropdown::show() {
  // Removes the items of an earlier show(), so that calling it twice does not leave two lists.
  hide();
  SceneObject* tmpl = item_template.get();
  if (!tmpl) {
    log().warning("dropdown list not shown: no item template", name());
    return;
  }
  Transform* parent = tmpl->transform().parent();
  Vec3 base = tmpl->transform().local_position();
  Ref<Dropdown> self(this);
  for (size_t i = 0; i < options.size(); ++i) {
    SceneObject& item = world().clone(*tmpl, parent, false);
    item.name = "Item " + std::to_string(i) + ": " + options[i];
    // Rows go downwards from the template's place: with a spacing of 30, item 2 sits 60 below it.
    item.transform().set_local_position(base - Vec3(0, item_spacing * static_cast<float>(i), 0));
    // The clone takes over the template's own active flag, so an inactive template would give
    // hidden items.
    item.set_active(true);
    if (Text* t = item.get_in_children<Text>()) t->text = options[i];
    // Marks the current entry without notifying, so opening the list does not look like a choice.
    if (Toggle* tg = item.get_in_children<Toggle>()) tg->set_is_on_without_notify(static_cast<int>(i) == value);
    auto* di = item.add<DropdownItem>();
    di->dropdown = self;
    di->index = static_cast<int>(i);
    items_.emplace_back(&item);
    // Setting up an item can run other components' code; if that destroyed the dropdown, its
    // members must not be touched again.
    if (!self) return;
  }
}

// Destruction is deferred to the end of the frame, but the references are dropped at once. Items
// that are already gone are skipped.
void Dropdown::hide() {
  for (auto& r : items_)
    if (SceneObject* o = r.get()) world().destroy(*o);
  items_.clear();
}

void Dropdown::select_item(int index) {
  // The list closes before listeners run, so one that opens it again is not undone, and nothing
  // here touches the dropdown after them.
  hide();
  set_value(index);
}

void Dropdown::on_pointer_click(PointerEvent& e) {
  if (e.button != 0 || !is_interactable()) return;
  if (expanded())
    hide();
  else
    show();
}

void Dropdown::on_submit(PointerEvent& e) { on_pointer_click(e); }

void DropdownItem::on_pointer_click(PointerEvent& e) {
  if (e.button != 0) return;
  // The dropdown may be gone by the time an item is clicked. If it is not interactable, the click
  // is ignored and the list stays open.
  if (Dropdown* d = dropdown.get(); d && d->is_interactable()) d->select_item(index);
}

void DropdownItem::on_submit(PointerEvent& e) { on_pointer_click(e); }

}  // namespace host::ui
