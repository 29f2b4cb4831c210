/*
 * Turns contacts with a volume into a path handover. Each of the three volume callbacks checks its
 * own switch and passes the collider to contact, which drops anything that is neither player nor
 * NPC and calls hand_over for each set switch. Enable and Disable act on the box collider alone
 * and do nothing if the object has none.
 */
#include "characters/npcnavagentresume.h"

#include "characters/enemy_npc.h"
#include "characters/navpath_manager.h"
#include "game_flow/trigger.h"
#include "host/scene/scene_object.h"

namespace game {

void npcnavagentresume::Enable() {
  if (auto* box = get<host::BoxCollider>()) box->set_enabled(true);
}

void npcnavagentresume::Disable() {
  if (auto* box = get<host::BoxCollider>()) box->set_enabled(false);
}

void npcnavagentresume::on_volume_enter(host::Collider& other) {
  if (ontriggerenter) contact(other);
}
void npcnavagentresume::on_volume_stay(host::Collider& other) {
  if (ontriggerstay) contact(other);
}
void npcnavagentresume::on_volume_exit(host::Collider& other) {
  if (ontriggerexit) contact(other);
}

void npcnavagentresume::contact(host::Collider& other) {
  if (!is_player_contact(other) && !is_npc_contact(other)) return;
  // Each set switch hands over once, whoever touched the volume.
  for (bool allowed : {npccantrigger, playercantrigger}) {
    if (!allowed) continue;
    hand_over();
    // Applies after a handover from any of the three events, not just an exit. The loop still goes
    // on to the second switch, since the collider's state is not consulted here.
    if (disableonexit) Disable();
  }
}

void npcnavagentresume::hand_over() {
  if (!npcscript) return;
  enemy_npc& npc = *npcscript;
  npc.EnableNavMeshAgent();
  npc.EnableKinematic();
  npc.NavPathManagerObject = navpathmanagerGO;
  npc.navpathManagerScript = navpathmanagerscript;
  // The flag goes up only after both path references are in place, so the NPC is not marked as
  // having a path while it still holds the old one.
  npc.setHasNavPath(true);
  // Assigned as it stands: with the switch set and newTarget empty, the NPC's former target is
  // replaced by an empty reference.
  if (changenpctarget) npc.Target = newTarget;
}

HOST_REGISTER(npcnavagentresume, host::Component) {
  t.field("npcscript", &npcnavagentresume::npcscript, "the NPC handed the path");
  t.field("ontriggerenter", &npcnavagentresume::ontriggerenter, "act on entry");
  t.field("ontriggerstay", &npcnavagentresume::ontriggerstay, "act every step of a stay");
  t.field("ontriggerexit", &npcnavagentresume::ontriggerexit, "act on exit");
  t.field("npccantrigger", &npcnavagentresume::npccantrigger, "hand over once for this switch");
  t.field("playercantrigger", &npcnavagentresume::playercantrigger, "hand over once more for this switch");
  t.field("disableonexit", &npcnavagentresume::disableonexit, "switch the volume off after handing over");
  t.field("navpathmanagerGO", &npcnavagentresume::navpathmanagerGO, "the path's object");
  t.field("navpathmanagerscript", &npcnavagentresume::navpathmanagerscript, "the path handed over");
  t.field("changenpctarget", &npcnavagentresume::changenpctarget, "give the NPC newTarget");
  t.field("newTarget", &npcnavagentresume::newTarget, "the NPC's new target");
  t.op("Enable", &npcnavagentresume::Enable);
  t.op("Disable", &npcnavagentresume::Disable);
}

}  // namespace game
