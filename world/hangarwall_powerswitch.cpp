#include "world/hangarwall_powerswitch.h"

namespace game {

HOST_REGISTER(HangarWall_PowerSwitch, host::Component) {
  t.field("islocked", &HangarWall_PowerSwitch::islocked);
  t.op("Unlock", &HangarWall_PowerSwitch::Unlock);
}

}  // namespace game
