#pragma once
// The first volume of the x-ray analysis around the craft: the player
// stepping in starts the craft top's sequence and unlocks the sequence's
// button. It starts disarmed; the fuel-wedge volume arms it.
#include "game_flow/switched_volume.h"
#include "host/physics/collider.h"
#include "host/scene/component.h"

namespace game {

class ufo_top;
class PhysicalButton;

class xrayanalysistrigger : public SwitchedVolume<host::Component> {
  HOST_TYPE(xrayanalysistrigger)
 public:
  host::Ref<ufo_top> ufotopscript;
  host::Ref<PhysicalButton> buttonscript;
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
