/*
 * Registers FlexDropDown with the host, with no fields or operations listed.
 */
#include "characters/flex_drop_down.h"

namespace game {

HOST_REGISTER(FlexDropDown, host::Component) {}

}  // namespace game
