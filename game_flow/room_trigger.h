#pragma once
// Room activation. A RoomTrigger covers one room and gives every world
// object that stays inside it the room's setting; a GameObjectsRoomTrigger
// is a switchboard that, when the player passes it, sets which rooms are on.
#include <vector>

#include "game_flow/switched_volume.h"
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/scene/component.h"

namespace game {

class RoomTrigger : public host::Component {
  HOST_TYPE(RoomTrigger)
 public:
  bool ontriggerenter = false, ontriggerstay = false, ontriggerexit = false;  // only stay acts
  // The room is on.
  bool EnableGameObjectsWithin = false;

  void on_volume_stay(host::Collider& other) override;
};

class GameObjectsRoomTrigger : public SwitchedVolume<host::Component> {
  HOST_TYPE(GameObjectsRoomTrigger)
 public:
  bool ontriggerenter = false, ontriggerstay = false, ontriggerexit = false;
  std::vector<host::Ref<RoomTrigger>> LevelRoomTriggers;
  // Parallel to LevelRoomTriggers: the setting each room gets.
  std::vector<bool> enableroomobjectstrigger;

  void on_start() override;

 private:
  VolumeSwitches switches() const override { return {ontriggerenter, ontriggerstay, ontriggerexit}; }
  void contact(host::Collider& other) override;
};

}  // namespace game
