#pragma once
// A dwell timer for user-interface controls, driven by pointer-enter and
// pointer-exit events bound in the scene: two ring images fill over
// `FinalTime` and, when full, the selected object gets a click. A second
// prepareToClick within 0.2 s of the previous one fills without clicking.
#include "host/core/math.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"
#include "host/ui/event.h"
#include "host/ui/graphic.h"

namespace game {

class CircleTrigger : public host::Component {
  HOST_TYPE(CircleTrigger)
 public:
  host::Ref<host::ui::Image> CircleImage, CircleImage2;
  float FinalTime = 1;
  float endValue = 1;
  float value = 0;
  float elapsed = 0;
  host::Ref<host::SceneObject> selectedGameObject;
  float lasTimeTrigger = 0;
  host::Color start, end, current;

  void prepareToClick(host::SceneObject* selected);
  void undoClick();

  void on_start() override;
  void on_step() override;

 protected:
  // The shared steps of the timer family.
  void start_timer();
  void begin_dwell();
  // Advances the timer; true in the step in which it completes.
  bool advance();
  void show_fill();
  void show_images(bool on);

  float speed_ = 1;
  host::PointerEvent pointer_;
  bool wasTriggered = false;
  bool notDoubleClick = true;
};

}  // namespace game
