/*
 * Reuses the base timer but ends it differently: a button dwell sends a submit to selectedButton
 * instead of a click to selectedGameObject, while a slider dwell sends nothing. isButton, set by
 * whichever prepare call came last, picks the branch when advance() reports completion.
 */
#include "game_flow/circle_trigger_text.h"

#include "game_flow/serializable.h"
#include "host/scene/world.h"

namespace game {

void CircleTrigger_text::prepareToClick(host::ui::Button* button) {
  // The base call applies the double-click test and clears wasTriggered; a null button still
  // starts the ring but gets no submit.
  CircleTrigger::prepareToClick(button ? &button->object() : nullptr);
  isButton = true;
  selectedButton.reset(button);
}

void CircleTrigger_text::prepareToClickSlider(host::ui::Slider* slider) {
  begin_dwell();
  selectedSlider.reset(slider);
  isButton = false;
}

void CircleTrigger_text::animate_text() {
  if (!textAnimator) return;
  textAnimator->reset_trigger("AnimeText");
  textAnimator->set_trigger("AnimeText");
}

void CircleTrigger_text::ChangeText(float a) {
  if (butText) butText->text = "selected " + float_text(a);
  animate_text();
}

void CircleTrigger_text::setFocusTime(host::ui::Slider* slider) {
  // The net offset is 0.6: a slider at 0.4 gives speed_ 1, a full ring in one second. This
  // replaces the rate from FinalTime until start_timer runs again.
  if (slider) speed_ = slider->value - 0.5f + 1.1f;
}

void CircleTrigger_text::on_step() {
  if (advance()) {
    if (isButton) {
      if (selectedButton) host::ui::execute_event(selectedButton->object(), host::PointerKind::Submit, pointer_);
      wasTriggered = true;
      animate_text();
    }
    undoClick();
  }
  show_fill();
  // show_fill has just blended current for this step, so the copy must follow it.
  if (!fixedColor)
    for (host::ui::Image* i : {CircleImage.get(), CircleImage2.get()})
      if (i) i->color = current;
}

HOST_REGISTER(CircleTrigger_text, CircleTrigger) {
  t.field("isButton", &CircleTrigger_text::isButton);
  t.field("selectedButton", &CircleTrigger_text::selectedButton);
  t.field("selectedSlider", &CircleTrigger_text::selectedSlider);
  t.field("fixedColor", &CircleTrigger_text::fixedColor, "the images keep their colour");
  t.field("textAnimator", &CircleTrigger_text::textAnimator, "plays \"AnimeText\" on a completed button dwell");
  t.field("butText", &CircleTrigger_text::butText, "the caption ChangeText writes");
  t.op("prepareToClick", &CircleTrigger_text::prepareToClick);
  t.op("prepareToClickSlider", &CircleTrigger_text::prepareToClickSlider);
  t.op("ChangeText", &CircleTrigger_text::ChangeText);
  t.op("setFocusTime", &CircleTrigger_text::setFocusTime);
}

}  // namespace game
