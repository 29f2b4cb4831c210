#include "world/ufo_sportsmodel_fly.h"

namespace game {

HOST_REGISTER(ufo_sportsmodel_fly, GameObjectBaseClass) {
  t.field("begingantrymagnetlower", &ufo_sportsmodel_fly::begingantrymagnetlower);
  t.op("BeginGantryPulleyMagnetLower", &ufo_sportsmodel_fly::BeginGantryPulleyMagnetLower);
}

}  // namespace game
