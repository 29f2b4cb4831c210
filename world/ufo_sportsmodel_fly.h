#pragma once
// The path-following craft body. For now only the lowering request that the
// crane tracks clear; its flight and animation come with its own work.
#include "game_flow/game_object_base_class.h"

namespace game {

class ufo_sportsmodel_fly : public GameObjectBaseClass {
  HOST_TYPE(ufo_sportsmodel_fly)
 public:
  bool begingantrymagnetlower = false;

  void BeginGantryPulleyMagnetLower(bool state) { begingantrymagnetlower = state; }
  bool getGantryPulleyMagnetLowerState() const { return begingantrymagnetlower; }
};

}  // namespace game
