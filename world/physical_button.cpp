#include "world/physical_button.h"

namespace game {

HOST_REGISTER(PhysicalButton, host::Component) {
  t.field("islocked", &PhysicalButton::islocked, "the button does not move while set");
  t.op("UnLockDoor", &PhysicalButton::UnLockDoor);
  t.op("LockDoor", &PhysicalButton::LockDoor);
}

}  // namespace game
