#pragma once
// The dwell timer of a button with an animated caption, or of a slider:
// completed on a button it sends the button a submit and plays the
// caption's "AnimeText"; on a slider it only hides the ring.
#include <string>

#include "game_flow/circle_trigger.h"
#include "host/anim/animator.h"
#include "host/ui/controls.h"

namespace game {

class CircleTrigger_text : public CircleTrigger {
  HOST_TYPE(CircleTrigger_text)
 public:
  bool isButton = false;
  host::Ref<host::ui::Button> selectedButton;
  host::Ref<host::ui::Slider> selectedSlider;
  bool fixedColor = false;  // the images keep their colour
  host::Ref<host::Animator> textAnimator;
  host::Ref<host::ui::Text> butText;

  void prepareToClick(host::ui::Button* button);
  // Leaves wasTriggered and notDoubleClick as the last button dwell set them.
  void prepareToClickSlider(host::ui::Slider* slider);
  void ChangeText(float a);
  void setFocusTime(host::ui::Slider* slider);

  void on_start() override { start_timer(); }
  void on_step() override;

 private:
  void animate_text();
};

}  // namespace game
