#pragma once
// The fuel-wedge pickup.
//
// Only what the story events use so far: the permission to take it, which a
// story volume gives. Taking it comes with the weapon pickups.
#include "game_flow/game_object_base_class.h"

namespace game {

class w_wedge : public GameObjectBaseClass {
  HOST_TYPE(w_wedge)
 public:
  bool playercanhave = true;
  bool playercanpickup = false;  // the wedge can be taken only while set

  void setPlayerCanPickup(bool state) { playercanpickup = state; }
  bool PlayerCanPickup() const { return playercanpickup; }
};

}  // namespace game
