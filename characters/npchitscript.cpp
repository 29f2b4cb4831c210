/*
 * Registers two small NPC components with the host, making the damage call available as an op.
 */
#include "characters/npchitscript.h"

#include "characters/npc_spine_controller.h"

namespace game {

HOST_REGISTER(npchitscript, host::Component) {
  t.op("setNpcTakeDamage", &npchitscript::setNpcTakeDamage);
}

HOST_REGISTER(npc_spine_controller, host::Component) {
  t.field("Npc", &npc_spine_controller::Npc, "an NPC of the scene (found at start)");
}

}  // namespace game
