#pragma once
// Controls: buttons, toggles, sliders and dropdowns.
//
// A control reacts to pointer events on its object; the pointer finds it by
// hitting a graphic on that object or below it (events go to the first
// handler up the parents). Bindings (UiCall lists) call operations by name
// when a control fires; C++ listeners can be added as well (not stored).
#include <functional>
#include <string>
#include <vector>

#include "host/ui/event.h"
#include "host/ui/graphic.h"
#include "host/ui/ui_call.h"

namespace host::ui {

class Selectable : public Component {
  HOST_TYPE(Selectable)
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Ref<Graphic> target_graphic;  // tinted by state; the object's own graphic when unset
  Color normal_color = Color::white();
  Color highlighted_color{0.96f, 0.96f, 0.96f, 1};
  Color pressed_color{0.78f, 0.78f, 0.78f, 1};
  Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable, and not under a canvas group that stops interaction.
  bool is_interactable() const;
  State state() const;
  bool hovered() const { return hovered_; }

  bool handles_pointer() const override { return true; }
  void on_disable() override;
  void on_frame() override;
  void on_pointer_enter(PointerEvent& e) override;
  void on_pointer_exit(PointerEvent& e) override;
  void on_pointer_down(PointerEvent& e) override;
  void on_pointer_up(PointerEvent& e) override;

 protected:
  void refresh_tint();

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

class Button : public Selectable {
  HOST_TYPE(Button)
 public:
  std::vector<UiCall> on_click;

  // What a click does: fires when active and interactable.
  void press();
  // Fires the bindings and listeners, whatever the button's state.
  void invoke_on_click();
  void add_listener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void remove_all_listeners() { listeners_.clear(); }

  void on_pointer_click(PointerEvent& e) override;
  void on_submit(PointerEvent& e) override;

 private:
  std::vector<std::function<void()>> listeners_;
};

class Toggle : public Selectable {
  HOST_TYPE(Toggle)
 public:
  bool is_on = true;             // read freely; change through set_is_on
  Ref<Graphic> graphic;          // the check mark, shown while on
  std::vector<UiCall> on_value_changed;

  // Fires the handler when the state changes.
  void set_is_on(bool on);
  void set_is_on_without_notify(bool on);
  void add_listener(std::function<void(bool)> fn) { listeners_.push_back(std::move(fn)); }
  void remove_all_listeners() { listeners_.clear(); }

  void on_start() override;
  void on_frame() override;
  void on_pointer_click(PointerEvent& e) override;
  void on_submit(PointerEvent& e) override;

 private:
  void show_graphic();
  std::vector<std::function<void(bool)>> listeners_;
};

class Slider : public Selectable, public DragHandler {
  HOST_TYPE(Slider)
 public:
  float min_value = 0;
  float max_value = 1;
  bool whole_numbers = false;
  float value = 0;               // read freely; change through set_value
  Ref<Image> fill;               // its fill amount shows the normalised value
  Ref<Graphic> hit_area;         // rectangle the pointer sets the value on; own graphic when unset
  std::vector<UiCall> on_value_changed;

  // Clamped to the range (rounded with whole numbers); NaN is ignored. Fires
  // the handler when the value changes.
  void set_value(float v);
  void set_value_without_notify(float v);
  float normalized_value() const;
  void set_normalized_value(float t);
  void add_listener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
  void remove_all_listeners() { listeners_.clear(); }

  void on_start() override;
  void on_pointer_down(PointerEvent& e) override;
  void on_pointer_drag(PointerEvent& e) override;

 private:
  bool apply(float v);
  void set_from_point(const PointerEvent& e);
  void show_fill();
  std::vector<std::function<void(float)>> listeners_;
};

class Dropdown : public Selectable {
  HOST_TYPE(Dropdown)
 public:
  std::vector<std::string> options;  // the entries; change through the operations below
  int value = 0;                     // index of the selected entry
  Ref<Text> caption_text;            // shows the selected entry
  Ref<SceneObject> item_template;    // copied once per entry when the list opens
  float item_spacing = 30;           // local units between the copies, downwards
  std::vector<UiCall> on_value_changed;

  void clear_options();
  void add_options(const std::vector<std::string>& entries);
  // Replaces the entries. The value is kept inside the new range without
  // firing the handler.
  void set_options(const std::vector<std::string>& entries);
  // Clamped to the entries; fires the handler when the value changes.
  void set_value(int v);
  void set_value_without_notify(int v);
  // The selected entry's text, or empty when there are no entries.
  std::string selected_text() const;
  void refresh_shown_value();
  void add_listener(std::function<void(int)> fn) { listeners_.push_back(std::move(fn)); }
  void remove_all_listeners() { listeners_.clear(); }

  // The list of entries: one copy of the item template per entry.
  void show();
  void hide();
  bool expanded() const { return !items_.empty(); }
  const std::vector<Ref<SceneObject>>& items() const { return items_; }
  // An entry was picked from the open list.
  void select_item(int index);

  void on_start() override;
  void on_pointer_click(PointerEvent& e) override;
  void on_submit(PointerEvent& e) override;

 private:
  int clamp_index(int v) const;
  std::vector<std::function<void(int)>> listeners_;
  std::vector<Ref<SceneObject>> items_;
};

// Pointer events bound to operations by name, one list per kind. A kind
// whose list is empty is not taken, so it goes on up the parents. A binding
// with the control's value gets the object the event was delivered to.
class PointerBindings : public Component, public PointerKinds {
  HOST_TYPE(PointerBindings)
 public:
  std::vector<UiCall> on_pointer_enter_calls;
  std::vector<UiCall> on_pointer_hover_calls;
  std::vector<UiCall> on_pointer_exit_calls;
  std::vector<UiCall> on_pointer_down_calls;
  std::vector<UiCall> on_pointer_up_calls;
  std::vector<UiCall> on_pointer_click_calls;
  std::vector<UiCall> on_submit_calls;

  std::vector<UiCall>* calls(PointerKind k);
  const std::vector<UiCall>* calls(PointerKind k) const { return const_cast<PointerBindings*>(this)->calls(k); }

  bool handles_pointer() const override { return true; }
  bool handles(PointerKind k) const override;
  void on_pointer_enter(PointerEvent& e) override { run(PointerKind::Enter, e); }
  void on_pointer_hover(PointerEvent& e) override { run(PointerKind::Hover, e); }
  void on_pointer_exit(PointerEvent& e) override { run(PointerKind::Exit, e); }
  void on_pointer_down(PointerEvent& e) override { run(PointerKind::Down, e); }
  void on_pointer_up(PointerEvent& e) override { run(PointerKind::Up, e); }
  void on_pointer_click(PointerEvent& e) override { run(PointerKind::Click, e); }
  void on_submit(PointerEvent& e) override { run(PointerKind::Submit, e); }

 private:
  void run(PointerKind k, PointerEvent& e);
};

// Put on each copy of a dropdown's item template.
class DropdownItem : public Component {
  HOST_TYPE(DropdownItem)
 public:
  Ref<Dropdown> dropdown;
  int index = 0;
  bool handles_pointer() const override { return true; }
  void on_pointer_click(PointerEvent& e) override;
  void on_submit(PointerEvent& e) override;
};

}  // namespace host::ui
