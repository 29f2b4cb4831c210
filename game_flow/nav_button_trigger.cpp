/*
 * Turns contacts with its volume into an override on the move button. contact() filters by the
 * toucher's tag and act() shows or hides the button, then may disarm the box. The armed state of
 * that box decides whether further contacts count.
 */
#include "game_flow/nav_button_trigger.h"

#include "game_flow/nav_button.h"
#include "game_flow/trigger.h"
#include "host/scene/scene_object.h"

namespace game {

// The disarm at the end also runs when the button is missing, so with triggeronce the error is
// logged once per arming.
void NavButtonTrigger::act() {
  if (!forwardbutton) {
    log().error("NavButtonTrigger: no move button (forwardbutton) to show or hide", object().name);
  } else if (enablenavbuttonontrigger) {
    forwardbutton->setEnabledOverride();
  } else {
    forwardbutton->setDisabledOverride();
  }
  if (triggeronce) disarm_own_box(*this);
}

void NavButtonTrigger::contact(host::Collider& other) {
  // Once disarmed, the exit that switching the box off reports is ignored.
  if (!own_box_armed(*this)) return;
  // The tags must match exactly, including case.
  const std::string& tag = other.object().tag;
  if (npccantrigger && tag == "npc_enemy") act();
  // Checked again because act() for the NPC may just have disarmed the box.
  if (!own_box_armed(*this)) return;
  if (playercantrigger && tag == "Player") act();
}

HOST_REGISTER(NavButtonTrigger, host::Component) {
  t.field("npccantrigger", &NavButtonTrigger::npccantrigger, "an enemy NPC sets it off");
  t.field("playercantrigger", &NavButtonTrigger::playercantrigger, "the player sets it off");
  t.field("forwardbutton", &NavButtonTrigger::forwardbutton, "the move button");
  t.field("enablenavbuttonontrigger", &NavButtonTrigger::enablenavbuttonontrigger, "show the button rather than hide it");
  t.field("Ontriggerenter", &NavButtonTrigger::Ontriggerenter, "act on entering");
  t.field("Ontriggerexit", &NavButtonTrigger::Ontriggerexit, "act on leaving");
  t.field("Ontriggerstay", &NavButtonTrigger::Ontriggerstay, "act on staying");
  // While this is off, each accepted contact acts again.
  t.field("triggeronce", &NavButtonTrigger::triggeronce, "disarm after acting");
}

}  // namespace game
