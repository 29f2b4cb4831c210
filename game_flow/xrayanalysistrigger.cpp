/*
 * Starts the craft sequence on a player contact, provided the volume's own box is armed.
 * on_start() may disarm that box and EnableTrigger() arms it again, so the box holds the state
 * that contact() tests.
 */
#include "game_flow/xrayanalysistrigger.h"

#include "game_flow/trigger.h"
#include "host/scene/scene_object.h"
#include "world/physical_button.h"
#include "world/ufo_top.h"

namespace game {

void xrayanalysistrigger::on_start() {
  if (startdisabled) disarm_own_box(*this);
}

void xrayanalysistrigger::EnableTrigger() { arm_own_box(*this); }

void xrayanalysistrigger::contact(host::Collider& other) {
  if (!own_box_armed(*this) || !is_player_contact(other)) return;
  // The two links act independently: with only the button set, it is still unlocked, and the error
  // below then reports the incomplete setup.
  if (ufotopscript) ufotopscript->startAnimSequence();
  if (buttonscript) buttonscript->UnLockDoor();
  if (!ufotopscript || !buttonscript)
    log().error("xrayanalysistrigger: it needs the craft top and the button", object().name);
  // Done even after that error, so a volume with a missing link and disableonfinish set doesn't
  // log it again on further contacts.
  if (disableonfinish) disarm_own_box(*this);
}

HOST_REGISTER(xrayanalysistrigger, host::Component) {
  t.field("ufotopscript", &xrayanalysistrigger::ufotopscript, "the craft top whose sequence starts");
  t.field("buttonscript", &xrayanalysistrigger::buttonscript, "the sequence's button, unlocked");
  t.field("ontriggerenter", &xrayanalysistrigger::ontriggerenter, "act on the player entering");
  t.field("ontriggerstay", &xrayanalysistrigger::ontriggerstay, "act while the player stays");
  t.field("ontriggerexit", &xrayanalysistrigger::ontriggerexit, "act on the player leaving");
  t.field("disableonfinish", &xrayanalysistrigger::disableonfinish, "disarm after acting");
  t.field("startdisabled", &xrayanalysistrigger::startdisabled, "disarmed at scene start");
  t.op("EnableTrigger", &xrayanalysistrigger::EnableTrigger);
}

}  // namespace game
