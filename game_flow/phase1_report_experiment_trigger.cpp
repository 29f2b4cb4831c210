/*
 * Gives an NPC its path when the player touches the volume, then enables a further trigger. The
 * NPC receives the path manager's object, the manager itself and the flag that it has a path.
 * Nothing here disarms the volume, so a later contact hands over the same path again.
 */
#include "game_flow/phase1_report_experiment_trigger.h"

#include "characters/friendly_npc.h"
#include "characters/navpath_manager.h"

namespace game {

void Phase1ReportExperimentTrigger::contact(host::Collider& other) {
  if (!armed() || !is_player_contact(other)) return;
  // Both references are needed: the NPC receives the path and the manager supplies it.
  if (!npcscripttotrigger || !navpathmanagerscript) {
    log().error("Phase1ReportExperimentTrigger: it needs its NPC and its path manager", object().name);
  } else {
    npcscripttotrigger->NavPathManagerObject.reset(&navpathmanagerscript->object());
    npcscripttotrigger->navpathManagerScript = navpathmanagerscript;
    // Set last, when both path references are already in place.
    npcscripttotrigger->setHasNavPath(true);
  }
  // Runs after the error too, so a missing NPC or path does not hold up the next volume.
  if (triggerobjtoenable) triggerobjtoenable->Enable();
}

HOST_REGISTER(Phase1ReportExperimentTrigger, trigger) {
  t.field("onTriggerEnter", &Phase1ReportExperimentTrigger::onTriggerEnter, "act on the player entering");
  t.field("onTriggerStay", &Phase1ReportExperimentTrigger::onTriggerStay, "act while the player stays");
  t.field("onTriggerExit", &Phase1ReportExperimentTrigger::onTriggerExit, "act on the player leaving");
  t.field("disableonexit", &Phase1ReportExperimentTrigger::disableonexit, "not read");
  t.field("playercantrigger", &Phase1ReportExperimentTrigger::playercantrigger, "not read");
  t.field("npccantrigger", &Phase1ReportExperimentTrigger::npccantrigger, "not read");
  t.field("triggerobjtoenable", &Phase1ReportExperimentTrigger::triggerobjtoenable, "volume armed after the hand-over");
  t.field("npcscripttotrigger", &Phase1ReportExperimentTrigger::npcscripttotrigger, "the scientist sent along the path");
  t.field("navpathmanagerscript", &Phase1ReportExperimentTrigger::navpathmanagerscript, "the path handed over");
}

}  // namespace game
