/*
 * Registers the pickup's two flags and the setter that opens or closes it for taking.
 */
#include "weapons/w_wedge.h"

namespace game {

HOST_REGISTER(w_wedge, GameObjectBaseClass) {
  t.field("playercanhave", &w_wedge::playercanhave);
  t.field("playercanpickup", &w_wedge::playercanpickup, "the wedge can be taken only while set");
  t.op("setPlayerCanPickup", &w_wedge::setPlayerCanPickup);
}

}  // namespace game
