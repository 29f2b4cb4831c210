#pragma once
// Drives lists of doors, elevators and other volumes from the contacts of
// the player or NPCs, with per-event switches, per-door stay delays and a
// wait for an elevator to close.
#include <vector>

#include "game_flow/trigger.h"
#include "host/core/object.h"
#include "host/scene/scene_object.h"

namespace game {

class door;
class elevator;

class trigger_multiple : public trigger {
  HOST_TYPE(trigger_multiple)
 public:
  std::vector<host::Ref<host::SceneObject>> doorobject;  // for the editor
  std::vector<host::Ref<door>> doorobjectscript;
  // Parallel to doorobjectscript.
  std::vector<bool> opendoorbool;
  std::vector<bool> closedoorbool;
  std::vector<float> delayeventdoor;     // seconds of stay before the door is acted on
  std::vector<bool> doortriggerobjqued;  // an opening held back during an elevator wait
  bool doorontriggerenter = false, doorontriggerstay = false, doorontriggerexit = false;

  std::vector<host::Ref<host::SceneObject>> elevatorobject;  // for the editor
  std::vector<host::Ref<elevator>> elevatorobjectscript;
  // Parallel to elevatorobjectscript.
  std::vector<bool> elevatoropenbool, elevatorclosebool;
  std::vector<float> delayeventelevator;  // not read
  bool elevatorontriggerenter = false, elevatorontriggerstay = false, elevatorontriggerexit = false;

  std::vector<host::Ref<host::SceneObject>> triggerobject;  // for the editor
  std::vector<host::Ref<trigger>> triggerobjectscript;
  // Parallel to triggerobjectscript.
  std::vector<bool> triggerenablebool, triggerdisablebool;
  bool trigobjontriggerenter = false, trigobjontriggerstay = false, trigobjontriggerexit = false;

  bool npccantrigger = false, playercantrigger = false;
  // Internal state of the elevator wait.
  bool waituntilelevclosed = false;
  bool elevatorisclosed = false;  // latched: never cleared
  bool callelevator = false;
  bool alldoorsclosed = false;
  bool elevatoropen = false;
  // The two modes; both may be on.
  bool iselevatorclosedstatetrigger = false, iselevatoropenstatetrigger = false;
  bool shouldopenelevator = false, ontriggerenter = false, ontriggerstay = false, ontriggerexit = false;  // not read
  float currenttime = 0;  // seconds of stay since the last entry

  void on_start() override;
  void on_step() override;
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  enum class Event { Enter, Stay, Exit };
  void contact(Event e, host::Collider& other);
  void elevators(Event e, bool npc);
  void doors(Event e);
  void volumes(Event e, bool npc);
  void open_door(size_t i, bool closed_state_mode);
  void close_door(size_t i);
  void close_elevator(size_t j);
  bool delay_reached(size_t i) const;
};

}  // namespace game
