#pragma once
// The fuel-wedge pickup: taken only while `playercanpickup` is set, which a
// story volume gives. Its clank is a plain sound source.
#include "weapons/weapon_pickup.h"

namespace game {

class w_wedge : public WeaponPickup {
  HOST_TYPE(w_wedge)
 public:
  w_wedge();
  bool playercanhave = true;     // copied into playercanpickup at start
  bool playercanpickup = false;  // the wedge can be taken only while set

  void setPlayerCanPickup(bool state) { playercanpickup = state; }
  bool PlayerCanPickup() const { return playercanpickup; }

  void on_start() override;

 protected:
  bool may_take() const override { return playercanpickup; }
};

}  // namespace game
