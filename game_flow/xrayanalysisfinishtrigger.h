#pragma once
// The last volume of the x-ray analysis: the player stepping in lands the
// craft model and arms the next volume and the objective completion. It
// starts disarmed; the sequence's button arms it.
#include "game_flow/switched_volume.h"
#include "host/physics/collider.h"
#include "host/scene/component.h"

namespace game {

class ufo_top;
class ufo_sportsmodel_fly;
class ufo_top_hatchanim;
class PhysicalButton;
class trigger;
class ObjectiveCompleteTrigger;

class xrayanalysisfinishtrigger : public SwitchedVolume<host::Component> {
  HOST_TYPE(xrayanalysisfinishtrigger)
 public:
  host::Ref<ufo_top> ufotopscript;  // not read
  host::Ref<ufo_sportsmodel_fly> ufosportsmodelflyscript;
  host::Ref<ufo_top_hatchanim> ufotophatchanimscript;  // not read
  host::Ref<PhysicalButton> buttonscript;              // not read
  host::Ref<trigger> triggerscripttoenable;
  host::Ref<ObjectiveCompleteTrigger> objectivecompletetriggertoenable;
  bool ontriggerenter = true, ontriggerstay = false, ontriggerexit = false;
  bool disableonfinish = false;
  bool startdisabled = true;

  // Arms the volume.
  void EnableTrigger();

  void on_start() override;

 private:
  VolumeSwitches switches() const override { return {ontriggerenter, ontriggerstay, ontriggerexit}; }
  void contact(host::Collider& other) override;
};

}  // namespace game
