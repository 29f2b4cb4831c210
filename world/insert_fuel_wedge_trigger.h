#pragma once
// The volume at the reactor that takes the fuel wedge from the player: the
// wedge shows in the reactor, the rig gives it up and moves on to its next
// weapon, the chamber closes and the x-ray volume is armed. A player who
// does not own the wedge is turned away (nothing happens).
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/scene/component.h"

namespace game {

class xrayanalysistrigger;
class ufo_reactorbase;
class ufo_reactor_tuningtube;
class FuelWedgeInReactor;
class PlayerMovement;
class weapon_manager;

class InsertFuelWedgeTrigger : public host::Component {
  HOST_TYPE(InsertFuelWedgeTrigger)
 public:
  host::Ref<xrayanalysistrigger> xrayanalysistriggerscript;
  host::Ref<ufo_reactorbase> uforeactorbasescript;
  host::Ref<ufo_reactor_tuningtube> uforeactortuningtubescript;
  host::Ref<FuelWedgeInReactor> fuelwedgeinreactorscript;
  host::Ref<PlayerMovement> playermovementscript;
  host::Ref<weapon_manager> weaponmanagerscript;
  bool ontriggerenter = true;
  bool ontriggerstay = false;
  bool ontriggerexit = false;
  bool disableonfinish = false;

  void on_volume_enter(host::Collider& other) override { contact(other, ontriggerenter); }
  void on_volume_stay(host::Collider& other) override { contact(other, ontriggerstay); }
  void on_volume_exit(host::Collider& other) override { contact(other, ontriggerexit); }

 private:
  void contact(host::Collider& other, bool on);
};

}  // namespace game
