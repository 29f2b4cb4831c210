#include "world/hangar_door.h"

namespace game {

void HangarDoor::MoveDoor() {
  if (islocked || ismoving) return;
  if (isopen) {
    idle = open = closed = opening = false;
    closing = true;
    ismoving = true;
  } else if (isclosed) {
    idle = open = closed = closing = false;
    opening = true;
    ismoving = true;
  }
}

HOST_REGISTER(HangarDoor, GameObjectBaseClass) {
  t.field("idle", &HangarDoor::idle);
  t.field("open", &HangarDoor::open);
  t.field("closed", &HangarDoor::closed);
  t.field("opening", &HangarDoor::opening);
  t.field("closing", &HangarDoor::closing);
  t.field("startlocked", &HangarDoor::startlocked, "locked at scene start");
  t.field("islocked", &HangarDoor::islocked);
  t.field("isopen", &HangarDoor::isopen);
  t.field("isclosed", &HangarDoor::isclosed);
  t.field("ismoving", &HangarDoor::ismoving);
  t.op("MoveDoor", &HangarDoor::MoveDoor);
  t.op("LockDoor", &HangarDoor::LockDoor);
  t.op("UnLockDoor", &HangarDoor::UnLockDoor);
}

}  // namespace game
