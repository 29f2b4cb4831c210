#pragma once
// The fixture event code a path node applies to its fixtures, by their tag:
//
//   code | "Door", "PhysicalButton"                  | "HangarDoor"
//   0    | UnLockDoor                               | UnLockDoor
//   1    | movedoor, then triggeredbydoortrigger off | MoveDoor
//   2    | LockDoor                                 | LockDoor
//
// Any other code, or an object with none of the tags, is left alone.
#include <vector>

#include "host/scene/scene_object.h"

namespace game {

void apply_fixture_event(host::SceneObject& fixture, int code);
void apply_fixture_events(const std::vector<host::Ref<host::SceneObject>>& fixtures, int code);

}  // namespace game
