/*
 * Makes the wedge's start flag and its on/off switch available to scenes.
 */
#include "world/fuel_wedge_in_reactor.h"

namespace game {

HOST_REGISTER(FuelWedgeInReactor, host::Component) {
  t.field("startactive", &FuelWedgeInReactor::startactive, "shown from scene start");
  t.op("setActive", &FuelWedgeInReactor::setActive);
}

}  // namespace game
