#include "characters/fixture_event.h"

#include "host/scene/world.h"
#include "world/door.h"

namespace game {

void apply_fixture_event(host::SceneObject& o, int code) {
  const bool door_like = o.tag == "Door" || o.tag == "PhysicalButton";
  const bool hangar = o.tag == "HangarDoor";
  if (!door_like && !hangar) return;
  // By message, so every fixture class of the tag takes it.
  host::World& w = o.world();
  switch (code) {
    case 0: w.send(o, "UnLockDoor"); break;
    case 1:
      if (hangar) {
        w.send(o, "MoveDoor");
      } else {
        w.send(o, "movedoor");
        // The door's own proximity volume must not close it again.
        if (auto* d = o.get<door>()) d->triggeredbydoortrigger = false;
      }
      break;
    case 2: w.send(o, "LockDoor"); break;
    default: break;
  }
}

void apply_fixture_events(const std::vector<host::Ref<host::SceneObject>>& fixtures, int code) {
  for (const host::Ref<host::SceneObject>& f : fixtures)
    if (f) apply_fixture_event(*f, code);
}

}  // namespace game
