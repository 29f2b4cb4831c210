#pragma once
// The parked craft's closed-top model. Starting a sequence hands over to the
// hatch (switched on, closing or opening) and switches the top off.
#include "game_flow/game_object_base_class.h"
#include "host/core/object.h"

namespace game {

class ufo_top_hatchanim;
class ObjectiveCompleteTrigger;

class ufo_top : public GameObjectBaseClass {
  HOST_TYPE(ufo_top)
 public:
  host::Ref<ufo_top_hatchanim> ufotophatchanimscript;
  bool beginanimsequence = false;
  host::Ref<ObjectiveCompleteTrigger> objectivecompletetriggerscript;  // optional

  void on_start() override;

  // Hatch on and closing, top off.
  void startAnimSequence();
  // Hatch on and opening, top off.
  void startHatchOpenAnimSequence();
  void BeginFlightMode();
  void EndFlightMode();
  void setshouldhoveronclose(bool state);
  void setObjectiveCompleteTrigger();

 private:
  ufo_top_hatchanim* hatch_on();
};

}  // namespace game
