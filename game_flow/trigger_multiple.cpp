/*
 * Drives doors, elevators and other volumes from the contacts of one volume. Each accepted contact
 * runs through elevators, then doors, then volumes, where per-event switches and per-entry lists
 * decide what happens. Between contacts, on_step finishes a pending elevator wait and refreshes
 * alldoorsclosed and elevatoropen, which later contacts read. The closed-state and open-state
 * modes are separate switches, and both may be on.
 */
#include "game_flow/trigger_multiple.h"

#include "game_flow/elevator_wait.h"
#include "game_flow/trigger_lists.h"
#include "world/door.h"
#include "world/elevator.h"

namespace game {

using trigger_lists::flag;

void trigger_multiple::on_start() {
  // This override replaces the base class's on_start, so the start-disabled step has to be called
  // here.
  start_trigger();
  trigger_lists::Check check(*this, "trigger_multiple");
  check.refs("doorobjectscript", doorobjectscript);
  check.parallel("opendoorbool", opendoorbool.size(), "doorobjectscript", doorobjectscript.size());
  check.parallel("closedoorbool", closedoorbool.size(), "doorobjectscript", doorobjectscript.size());
  check.parallel("delayeventdoor", delayeventdoor.size(), "doorobjectscript", doorobjectscript.size());
  check.refs("elevatorobjectscript", elevatorobjectscript);
  check.parallel("elevatoropenbool", elevatoropenbool.size(), "elevatorobjectscript", elevatorobjectscript.size());
  check.parallel("elevatorclosebool", elevatorclosebool.size(), "elevatorobjectscript",
                 elevatorobjectscript.size());
  check.refs("triggerobjectscript", triggerobjectscript);
  check.parallel("triggerenablebool", triggerenablebool.size(), "triggerobjectscript", triggerobjectscript.size());
  check.parallel("triggerdisablebool", triggerdisablebool.size(), "triggerobjectscript",
                 triggerobjectscript.size());
  // Internal marks: grown to fit rather than reported.
  if (doortriggerobjqued.size() < doorobjectscript.size()) doortriggerobjqued.resize(doorobjectscript.size(), false);
}

void trigger_multiple::on_volume_enter(host::Collider& other) { contact(Event::Enter, other); }
void trigger_multiple::on_volume_stay(host::Collider& other) { contact(Event::Stay, other); }
void trigger_multiple::on_volume_exit(host::Collider& other) { contact(Event::Exit, other); }

void trigger_multiple::contact(Event e, host::Collider& other) {
  // Tested before the clock is touched, so a disarmed volume neither advances nor resets it, and
  // the exit reported when its collider goes off does nothing.
  if (!armed()) return;
  // The stay clock counts every contact, whoever it is.
  if (e == Event::Enter) currenttime = 0;
  // Two stay events with a delta of 0.02 add 0.04, and an entry by any object starts the count
  // again from 0.
  if (e == Event::Stay) currenttime += time().delta;
  if (npccantrigger && is_npc_contact(other)) {
    // Elevators go first because they may set waituntilelevclosed, which open_door checks within
    // the same contact. In the reverse order the doors would open before the wait began.
    elevators(e, true);
    doors(e);
    volumes(e, true);
  }
  if (playercantrigger && is_player_contact(other)) {
    elevators(e, false);
    doors(e);
    volumes(e, false);
  }
}

// Raises both wait marks before giving the order, so doors handled later in this contact are held
// back and on_step can follow the wait. Entry j must be set; the caller has checked it.
void trigger_multiple::close_elevator(size_t j) {
  waituntilelevclosed = true;
  callelevator = true;
  elevatorobjectscript[j]->CloseElevator();
}

void trigger_multiple::elevators(Event e, bool npc) {
  const bool closed_mode = iselevatorclosedstatetrigger, open_mode = iselevatoropenstatetrigger;
  const bool on = e == Event::Enter  ? elevatorontriggerenter
                  : e == Event::Stay ? elevatorontriggerstay
                                     : elevatorontriggerexit;
  // An exit acts on elevators in the closed-state mode alone, whatever the open-state switch says.
  if (!on || (e == Event::Exit && !closed_mode)) return;
  // An NPC's stay acts as an entry.
  const bool entry = e == Event::Enter || (e == Event::Stay && npc);
  for (size_t j = 0; j < elevatorobjectscript.size(); ++j) {
    elevator* el = elevatorobjectscript[j].get();
    if (!el) continue;
    const bool may_open = flag(elevatoropenbool, j), may_close = flag(elevatorclosebool, j);
    if (entry) {
      if (closed_mode && may_close && el->isOpen()) close_elevator(j);
      // Reads the car's state afresh, after any close ordered by the line above when both modes
      // are on.
      if (open_mode && may_open && el->isClosed()) {
        if (npc) {
          // On a closed car the close operation sends it to its open stop.
          close_elevator(j);
        } else {
          waituntilelevclosed = true;
          callelevator = true;
          el->OpenElevator();
        }
      }
    } else if (e == Event::Stay) {
      // A player's stay does the same work in either mode. It waits for alldoorsclosed as on_step
      // last found it, and sends the open call to any car that is not open, not just to one that
      // reports closed. Opening here raises no wait marks, unlike on entry.
      for (bool mode : {closed_mode, open_mode}) {
        if (!mode) continue;
        if (el->isOpen()) {
          if (alldoorsclosed && may_close) close_elevator(j);
        } else if (alldoorsclosed && may_open) {
          el->OpenElevator();
        }
      }
    } else if (el->isOpen()) {
      close_elevator(j);
    }
  }
}

bool trigger_multiple::delay_reached(size_t i) const {
  // A door without a delay entry is not acted on while the contact stays.
  return i < delayeventdoor.size() && currenttime >= delayeventdoor[i];
}

// In the closed-state mode a door is marked and left alone while an elevator wait is pending; the
// open-state mode passes false and opens it regardless. A door without an opendoorbool entry is
// left as it is.
void trigger_multiple::open_door(size_t i, bool closed_state_mode) {
  if (!flag(opendoorbool, i)) return;
  if (closed_state_mode && waituntilelevclosed) {
    if (i < doortriggerobjqued.size()) doortriggerobjqued[i] = true;
    return;
  }
  doorobjectscript[i]->OpenDoor();
}

void trigger_multiple::close_door(size_t i) {
  // The isOpen test keeps the order from going to a door that is not open. The flag is checked
  // first, and the door entry must already be known to be set.
  if (flag(closedoorbool, i) && doorobjectscript[i]->isOpen()) doorobjectscript[i]->CloseDoor();
}

void trigger_multiple::doors(Event e) {
  const bool on = e == Event::Enter ? doorontriggerenter : e == Event::Stay ? doorontriggerstay : doorontriggerexit;
  if (!on) return;
  for (size_t i = 0; i < doorobjectscript.size(); ++i) {
    // open_door and close_door use the entry without testing it, so unset ones have to be dropped
    // here.
    if (!doorobjectscript[i]) continue;
    // Delays apply to stays; an entry or an exit acts at once.
    if (e == Event::Stay && !delay_reached(i)) continue;
    if (iselevatorclosedstatetrigger) {
      open_door(i, true);
      close_door(i);
    }
    // On entry the open-state mode waits for the last elevator to stand open.
    if (iselevatoropenstatetrigger && (e != Event::Enter || elevatoropen)) {
      open_door(i, false);
      close_door(i);
    }
  }
}

void trigger_multiple::volumes(Event e, bool npc) {
  const bool on = e == Event::Enter ? trigobjontriggerenter
                  : e == Event::Stay ? trigobjontriggerstay
                                     : trigobjontriggerexit;
  if (!on) return;
  // Copied: arming and disarming may reach back into this volume's lists.
  std::vector<host::Ref<trigger>> targets = triggerobjectscript;
  for (size_t k = 0; k < targets.size(); ++k) {
    // Looked up on each pass, so a volume destroyed by an earlier action in this loop reads as
    // null and is skipped.
    trigger* t = targets[k].get();
    if (!t) continue;
    // The player's stay disarms only once every listed door is closed.
    const bool player_stay = e == Event::Stay && !npc;
    // Disarming comes before arming, so an entry with both flags set ends up armed. For a player's
    // stay with a door still open, just the arming half runs.
    if (flag(triggerdisablebool, k) && (!player_stay || alldoorsclosed)) t->Disable();
    if (flag(triggerenablebool, k)) t->Enable();
  }
}

void trigger_multiple::on_step() {
  // Once the wait is over every set door is opened, whatever opendoorbool and doortriggerobjqued
  // hold.
  if (elevator_wait_over(callelevator, waituntilelevclosed, elevatorisclosed, elevatorobjectscript)) {
    // The loop runs over a copy, so a change to the list while a door opens cannot invalidate it.
    std::vector<host::Ref<door>> doors_now = doorobjectscript;
    for (const auto& d : doors_now)
      if (d) d->OpenDoor();
  }
  // Starts true and is cleared by any set door that is not closed. With no doors listed, or none
  // set, it stays true and the elevator steps that depend on it go ahead.
  alldoorsclosed = true;
  for (const auto& d : doorobjectscript)
    if (d && !d->isClosed()) alldoorsclosed = false;
  // Only the last elevator counts: closed then open gives true, open then closed gives false. The
  // empty test must come first, because back() on an empty list is undefined.
  elevatoropen = !elevatorobjectscript.empty() && elevatorobjectscript.back() && elevatorobjectscript.back()->isOpen();
}

HOST_REGISTER(trigger_multiple, trigger) {
  t.field("doorobject", &trigger_multiple::doorobject, "door objects (for the editor)");
  t.field("doorobjectscript", &trigger_multiple::doorobjectscript, "the doors driven");
  t.field("opendoorbool", &trigger_multiple::opendoorbool, "per door: open it");
  t.field("closedoorbool", &trigger_multiple::closedoorbool, "per door: close it when open");
  t.field("delayeventdoor", &trigger_multiple::delayeventdoor, "per door: seconds of stay before acting");
  t.field("doortriggerobjqued", &trigger_multiple::doortriggerobjqued);
  t.field("doorontriggerenter", &trigger_multiple::doorontriggerenter);
  t.field("doorontriggerstay", &trigger_multiple::doorontriggerstay);
  t.field("doorontriggerexit", &trigger_multiple::doorontriggerexit);
  t.field("elevatorobject", &trigger_multiple::elevatorobject, "elevator objects (for the editor)");
  t.field("elevatorobjectscript", &trigger_multiple::elevatorobjectscript, "the elevators driven");
  t.field("elevatoropenbool", &trigger_multiple::elevatoropenbool, "per elevator: may open it");
  t.field("elevatorclosebool", &trigger_multiple::elevatorclosebool, "per elevator: may close it");
  t.field("delayeventelevator", &trigger_multiple::delayeventelevator);
  t.field("elevatorontriggerenter", &trigger_multiple::elevatorontriggerenter);
  t.field("elevatorontriggerstay", &trigger_multiple::elevatorontriggerstay);
  t.field("elevatorontriggerexit", &trigger_multiple::elevatorontriggerexit);
  t.field("triggerobject", &trigger_multiple::triggerobject, "volume objects (for the editor)");
  t.field("triggerobjectscript", &trigger_multiple::triggerobjectscript, "other volumes armed or disarmed");
  t.field("triggerenablebool", &trigger_multiple::triggerenablebool, "per volume: arm it");
  t.field("triggerdisablebool", &trigger_multiple::triggerdisablebool, "per volume: disarm it");
  t.field("trigobjontriggerenter", &trigger_multiple::trigobjontriggerenter);
  t.field("trigobjontriggerstay", &trigger_multiple::trigobjontriggerstay);
  t.field("trigobjontriggerexit", &trigger_multiple::trigobjontriggerexit);
  t.field("npccantrigger", &trigger_multiple::npccantrigger, "NPC contacts act");
  t.field("playercantrigger", &trigger_multiple::playercantrigger, "player contacts act");
  // Run state is registered beside the settings. Contacts raise waituntilelevclosed and
  // callelevator, on_step rewrites alldoorsclosed and elevatoropen, and on_start resets none of
  // them.
  t.field("waituntilelevclosed", &trigger_multiple::waituntilelevclosed);
  t.field("elevatorisclosed", &trigger_multiple::elevatorisclosed);
  t.field("callelevator", &trigger_multiple::callelevator);
  t.field("alldoorsclosed", &trigger_multiple::alldoorsclosed);
  t.field("elevatoropen", &trigger_multiple::elevatoropen);
  t.field("iselevatorclosedstatetrigger", &trigger_multiple::iselevatorclosedstatetrigger, "closed-state mode");
  t.field("iselevatoropenstatetrigger", &trigger_multiple::iselevatoropenstatetrigger, "open-state mode");
  t.field("shouldopenelevator", &trigger_multiple::shouldopenelevator);
  t.field("ontriggerenter", &trigger_multiple::ontriggerenter);
  t.field("ontriggerstay", &trigger_multiple::ontriggerstay);
  t.field("ontriggerexit", &trigger_multiple::ontriggerexit);
  t.field("currenttime", &trigger_multiple::currenttime);
}

}  // namespace game
