/*
 * Hands the craft's transform, path and speed to the shared path-following step.
 */
#include "world/ssp_craft.h"

#include "characters/navpath_manager.h"
#include "characters/navpath_node.h"
#include "world/path_follow.h"

namespace game {

// on_frame calls this only while shouldfollowpath is set; the registered operation moves the craft
// whatever the flag says. The frame's delta goes along because speed is per second.
void SSP_Craft::MoveAlongPath() { move_along_path(transform(), navpathmanscript, speed, time().delta); }

HOST_REGISTER(SSP_Craft, host::Component) {
  t.field("startScale", &SSP_Craft::startScale, "local scale given at scene start");
  t.field("navpathmanobj", &SSP_Craft::navpathmanobj);
  t.field("navpathmanscript", &SSP_Craft::navpathmanscript, "its path");
  t.field("nodetomodify", &SSP_Craft::nodetomodify);
  t.field("shouldfollowpath", &SSP_Craft::shouldfollowpath, "follow the path now");
  t.field("speed", &SSP_Craft::speed, "path speed, units per second");
  t.op("MoveAlongPath", &SSP_Craft::MoveAlongPath);
}

}  // namespace game
