/*
 * Registers the settings component and the two data classes under fixed names; the plain classes
 * GlobalSettings and EmptyClass are not registered.
 */
#include "game_flow/leftovers.h"

namespace game {

HOST_REGISTER(GlobalGameSettings, host::Component) {
  t.field("DefaultPrecision", &GlobalGameSettings::DefaultPrecision);
  t.field("TriggerPrecision", &GlobalGameSettings::TriggerPrecision);
  t.field("ButtonlessTrigger", &GlobalGameSettings::ButtonlessTrigger);
  t.field("prevButtonlessTriggerState", &GlobalGameSettings::prevButtonlessTriggerState);
  t.field("GlobalPrecision", &GlobalGameSettings::GlobalPrecision);
  t.op("setButtonLessTrigger", &GlobalGameSettings::setButtonLessTrigger);
  t.op("setGlobalPrecision", &GlobalGameSettings::setGlobalPrecision);
}

// First has no fields of its own, so only the type itself is registered.
HOST_REGISTER_DATA(First, host::DataObject) {}
HOST_REGISTER_DATA(Second, host::DataObject) {
  t.field("x", &Second::x);
  t.field("y", &Second::y);
  t.field("z", &Second::z);
}

}  // namespace game
