#pragma once
// Base of the world objects that live in rooms: NPCs, pickups, props, the
// hinged and hangar doors, craft parts. Room volumes switch the flag; each
// derived class reads it before the work it gates.
#include "host/scene/component.h"

namespace game {

class GameObjectBaseClass : public host::Component {
  HOST_TYPE(GameObjectBaseClass)
 public:
  // Active in the current room. Off for a new component: an object sleeps
  // until the scene or a room volume wakes it.
  bool GAMEOBJECTACTIVEANDON = false;
  // Room volumes leave the flag alone.
  bool StateUnchangeable = false;

  bool getActiveAndOnState() const { return GAMEOBJECTACTIVEANDON; }
  void setActiveAndOnState(bool state) { GAMEOBJECTACTIVEANDON = state; }
};

}  // namespace game
