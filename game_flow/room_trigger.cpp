/*
 * Switches world objects on or off by room, in two stages. The switchboard's `contact` writes a
 * flag into each listed room, and a room passes its flag on to an object in that object's next
 * stay callback. An object that is in no room's volume therefore keeps its state when the flag
 * changes.
 */
#include "game_flow/room_trigger.h"

#include "game_flow/game_object_base_class.h"
#include "game_flow/trigger.h"
#include "game_flow/trigger_lists.h"
#include "host/scene/scene_object.h"

namespace game {

void RoomTrigger::on_volume_stay(host::Collider& other) {
  if (!ontriggerstay) return;
  // Only the collider's own object is looked at, not its parents.
  auto* obj = other.object().get<GameObjectBaseClass>();
  if (!obj) return;
  // Stay callbacks repeat while an object is inside, so an object already in the wanted state is
  // left alone and the setter runs on a change alone.
  if (EnableGameObjectsWithin == obj->getActiveAndOnState()) return;
  // Objects marked `StateUnchangeable` keep their state whatever the room says.
  if (!obj->StateUnchangeable) obj->setActiveAndOnState(EnableGameObjectsWithin);
}

void GameObjectsRoomTrigger::on_start() {
  trigger_lists::Check check(*this, "GameObjectsRoomTrigger");
  check.refs("LevelRoomTriggers", LevelRoomTriggers);
  check.parallel("enableroomobjectstrigger", enableroomobjectstrigger.size(), "LevelRoomTriggers",
                 LevelRoomTriggers.size());
}

void GameObjectsRoomTrigger::contact(host::Collider& other) {
  if (!is_player_contact(other)) return;
  // A room without a setting entry keeps its own.
  const size_t n = std::min(LevelRoomTriggers.size(), enableroomobjectstrigger.size());
  // With three rooms and two settings `n` is 2, and the third room's flag is untouched. Surplus
  // settings are ignored, and an empty room reference is skipped without shifting the pairing of
  // the others.
  for (size_t i = 0; i < n; ++i)
    if (RoomTrigger* room = LevelRoomTriggers[i].get()) room->EnableGameObjectsWithin = enableroomobjectstrigger[i];
}

HOST_REGISTER(RoomTrigger, host::Component) {
  t.field("ontriggerenter", &RoomTrigger::ontriggerenter);
  t.field("ontriggerstay", &RoomTrigger::ontriggerstay, "objects staying inside take the room's setting");
  t.field("ontriggerexit", &RoomTrigger::ontriggerexit);
  t.field("EnableGameObjectsWithin", &RoomTrigger::EnableGameObjectsWithin, "the room is on");
}

HOST_REGISTER(GameObjectsRoomTrigger, host::Component) {
  t.field("ontriggerenter", &GameObjectsRoomTrigger::ontriggerenter);
  t.field("ontriggerstay", &GameObjectsRoomTrigger::ontriggerstay);
  t.field("ontriggerexit", &GameObjectsRoomTrigger::ontriggerexit);
  t.field("LevelRoomTriggers", &GameObjectsRoomTrigger::LevelRoomTriggers, "the rooms switched");
  t.field("enableroomobjectstrigger", &GameObjectsRoomTrigger::enableroomobjectstrigger,
          "per room: on or off");
}

}  // namespace game
