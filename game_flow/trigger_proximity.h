#pragma once
// The elevator-call volume: sends open elevators away and opens its doors,
// or holds them back until an elevator it sent away reports closed.
#include <vector>

#include "game_flow/trigger.h"
#include "host/core/object.h"
#include "host/scene/scene_object.h"

namespace game {

class door;
class elevator;

class trigger_proximity : public trigger {
  HOST_TYPE(trigger_proximity)
 public:
  // Every listed door is opened and every listed elevator sent away; the
  // per-entry lists and the volume lists are kept with the scene but unused.
  std::vector<host::Ref<host::SceneObject>> doorobject;
  std::vector<host::Ref<door>> doorobjectscript;
  std::vector<bool> opendoorbool, closedoorbool;
  std::vector<bool> doortriggerobjqued;  // an opening held back during an elevator wait
  bool doorontriggerenter = false, doorontriggerstay = false, doorontriggerexit = false;
  std::vector<host::Ref<host::SceneObject>> elevatorobject;
  std::vector<host::Ref<elevator>> elevatorobjectscript;
  std::vector<bool> elevatoropenbool, elevatorclosebool;
  bool elevatorontriggerenter = false, elevatorontriggerstay = false, elevatorontriggerexit = false;
  std::vector<host::Ref<host::SceneObject>> triggerobject;
  std::vector<host::Ref<trigger>> triggerobjectscript;
  std::vector<bool> triggerenablebool, triggerdisablebool;
  bool trigobjontriggerenter = false, trigobjontriggerstay = false, trigobjontriggerexit = false;
  bool npccantrigger = false, playercantrigger = false;
  bool waituntilelevclosed = false;
  bool elevatorisclosed = false;  // latched: never cleared
  bool callelevator = false;
  // Only the closed-state mode acts.
  bool iselevatorclosedstatetrigger = false, iselevatoropenstatetrigger = false;
  bool shouldopenelevator = false, ontriggerenter = false, ontriggerstay = false, ontriggerexit = false;

  void on_start() override;
  void on_step() override;
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  void contact(bool elevator_switch, bool door_switch, host::Collider& other);
  void act(bool elevator_switch, bool door_switch);
};

}  // namespace game
