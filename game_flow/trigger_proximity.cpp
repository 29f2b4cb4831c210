/*
 * Turns contacts into elevator closings and door openings, with the doors held back while an
 * elevator wait runs. Enter, stay and exit differ only in the pair of switches they pass to
 * contact(), which filters by state and by who touched the volume before act() does the work.
 * act() either opens a door at once or marks it in doortriggerobjqued, and on_step() opens the
 * marked doors once the wait is over. The flags callelevator and waituntilelevclosed carry the
 * wait from the contact to the later steps.
 */
#include "game_flow/trigger_proximity.h"

#include "game_flow/elevator_wait.h"
#include "game_flow/trigger_lists.h"
#include "world/door.h"
#include "world/elevator.h"

namespace game {

void trigger_proximity::on_start() {
  start_trigger();
  trigger_lists::Check check(*this, "trigger_proximity");
  check.refs("doorobjectscript", doorobjectscript);
  check.refs("elevatorobjectscript", elevatorobjectscript);
  // Gives each door a mark, since act() drops an opening whose index has none. The list only
  // grows: with three doors and one stored mark, that mark is kept and two false ones are added,
  // while surplus marks are left alone.
  if (doortriggerobjqued.size() < doorobjectscript.size()) doortriggerobjqued.resize(doorobjectscript.size(), false);
}

void trigger_proximity::on_volume_enter(host::Collider& other) {
  contact(elevatorontriggerenter, doorontriggerenter, other);
}
void trigger_proximity::on_volume_stay(host::Collider& other) {
  contact(elevatorontriggerstay, doorontriggerstay, other);
}
void trigger_proximity::on_volume_exit(host::Collider& other) {
  contact(elevatorontriggerexit, doorontriggerexit, other);
}

void trigger_proximity::contact(bool elevator_switch, bool door_switch, host::Collider& other) {
  // Without the closed-state mode a contact has no effect here, whatever the other switches say.
  if (!armed() || !iselevatorclosedstatetrigger) return;
  if (npccantrigger && is_npc_contact(other)) act(elevator_switch, door_switch);
  if (playercantrigger && is_player_contact(other)) act(elevator_switch, door_switch);
}

void trigger_proximity::act(bool elevator_switch, bool door_switch) {
  // Elevators must be handled before doors, because this loop may set the wait that the door loop
  // reads. With both switches on and one elevator open, the doors of this same contact are queued;
  // with no elevator open and no wait running, they open right away.
  if (elevator_switch)
    for (const auto& el : elevatorobjectscript)
      if (el && el->isOpen()) {
        // Both flags are set before the call, so anything CloseElevator() sets off already finds
        // the wait in place.
        callelevator = true;
        waituntilelevclosed = true;
        el->CloseElevator();
      }
  if (door_switch)
    for (size_t i = 0; i < doorobjectscript.size(); ++i) {
      // An empty entry is skipped but keeps its index, so the marks stay lined up with the doors.
      if (!doorobjectscript[i]) continue;
      if (waituntilelevclosed) {
        if (i < doortriggerobjqued.size()) doortriggerobjqued[i] = true;
      } else {
        doorobjectscript[i]->OpenDoor();
      }
    }
}

// Held openings are released here and not in a contact, so the player or NPC may have left the
// volume by the time the doors open.
void trigger_proximity::on_step() {
  if (!elevator_wait_over(callelevator, waituntilelevclosed, elevatorisclosed, elevatorobjectscript)) return;
  // The marks stay set.
  for (size_t i = 0; i < doorobjectscript.size(); ++i)
    if (doorobjectscript[i] && trigger_lists::flag(doortriggerobjqued, i)) doorobjectscript[i]->OpenDoor();
}

HOST_REGISTER(trigger_proximity, trigger) {
  t.field("doorobject", &trigger_proximity::doorobject, "door objects (for the editor)");
  t.field("doorobjectscript", &trigger_proximity::doorobjectscript, "the doors opened");
  t.field("opendoorbool", &trigger_proximity::opendoorbool);
  t.field("closedoorbool", &trigger_proximity::closedoorbool);
  t.field("doortriggerobjqued", &trigger_proximity::doortriggerobjqued);
  t.field("doorontriggerenter", &trigger_proximity::doorontriggerenter);
  t.field("doorontriggerstay", &trigger_proximity::doorontriggerstay);
  t.field("doorontriggerexit", &trigger_proximity::doorontriggerexit);
  t.field("elevatorobject", &trigger_proximity::elevatorobject, "elevator objects (for the editor)");
  t.field("elevatorobjectscript", &trigger_proximity::elevatorobjectscript, "the elevators sent away");
  t.field("elevatoropenbool", &trigger_proximity::elevatoropenbool);
  t.field("elevatorclosebool", &trigger_proximity::elevatorclosebool);
  t.field("elevatorontriggerenter", &trigger_proximity::elevatorontriggerenter);
  t.field("elevatorontriggerstay", &trigger_proximity::elevatorontriggerstay);
  t.field("elevatorontriggerexit", &trigger_proximity::elevatorontriggerexit);
  t.field("triggerobject", &trigger_proximity::triggerobject);
  t.field("triggerobjectscript", &trigger_proximity::triggerobjectscript);
  t.field("triggerenablebool", &trigger_proximity::triggerenablebool);
  t.field("triggerdisablebool", &trigger_proximity::triggerdisablebool);
  t.field("trigobjontriggerenter", &trigger_proximity::trigobjontriggerenter);
  t.field("trigobjontriggerstay", &trigger_proximity::trigobjontriggerstay);
  t.field("trigobjontriggerexit", &trigger_proximity::trigobjontriggerexit);
  t.field("npccantrigger", &trigger_proximity::npccantrigger, "NPC contacts act");
  t.field("playercantrigger", &trigger_proximity::playercantrigger, "player contacts act");
  // These flags are live state as well as registered fields: if waituntilelevclosed is already
  // true at the first contact, its doors are queued even though no elevator was sent away.
  t.field("waituntilelevclosed", &trigger_proximity::waituntilelevclosed);
  t.field("elevatorisclosed", &trigger_proximity::elevatorisclosed);
  t.field("callelevator", &trigger_proximity::callelevator);
  t.field("iselevatorclosedstatetrigger", &trigger_proximity::iselevatorclosedstatetrigger, "the mode that acts");
  t.field("iselevatoropenstatetrigger", &trigger_proximity::iselevatoropenstatetrigger);
  t.field("shouldopenelevator", &trigger_proximity::shouldopenelevator);
  t.field("ontriggerenter", &trigger_proximity::ontriggerenter);
  t.field("ontriggerstay", &trigger_proximity::ontriggerstay);
  t.field("ontriggerexit", &trigger_proximity::ontriggerexit);
}

}  // namespace game
