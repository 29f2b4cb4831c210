/*
 * Publishes the room flag, its lock and the flag's setter to the type registry under their own
 * names.
 */
#include "game_flow/game_object_base_class.h"

namespace game {

HOST_REGISTER(GameObjectBaseClass, host::Component) {
  t.field("GAMEOBJECTACTIVEANDON", &GameObjectBaseClass::GAMEOBJECTACTIVEANDON, "active in the current room");
  t.field("StateUnchangeable", &GameObjectBaseClass::StateUnchangeable, "room volumes leave the flag alone");
  t.op("setActiveAndOnState", &GameObjectBaseClass::setActiveAndOnState);
}

}  // namespace game
