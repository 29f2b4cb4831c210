#pragma once
// The first volume of the x-ray analysis around the craft: the player
// stepping in starts the craft top's sequence and unlocks the sequence's
// button. It starts disarmed; the fuel-wedge volume arms it.
#include "host/physics/collider.h"
#include "host/scene/component.h"

namespace game {

class ufo_top;
class PhysicalButton;

class xrayanalysistrigger : public host::Component {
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
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  void contact(host::Collider& other);
};

}  // namespace game
