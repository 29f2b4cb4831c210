/*
 * Turns contacts with the player and NPCs into orders for one door. Entering starts a closed door
 * opening, leaving starts an open one closing, and on_frame closes an open door by timer while
 * nobody is recorded inside. The handlers and the frame step share playerornpcinsidetrigger and
 * the resize requests, while triggeredbydoortrigger on the door lets the exit handler tell this
 * volume's openings from those made elsewhere.
 */
#include "world/doortrigger.h"

#include "characters/enemy_npc.h"
#include "world/door.h"
#include "world/elevator.h"
#include "world/elevator_trigger.h"
#include "world/player_resize.h"

namespace game {

namespace {
// A contact can pass here and yet be neither the player nor an NPC that npc_of returns; it then
// keeps the door occupied without operating it.
bool counts(const host::Collider& other) { return is_player_contact(other) || is_npc_contact(other); }
}  // namespace

// Contacts reach the volume only while it is armed: switching its collider
// off (disableboxcollideronenter) does not count as the occupant leaving.

void doortrigger::on_start() {
  if (!doorscript) log().error("doortrigger has no door (doorscript); it operates nothing", name());
  if (ispartofelevator && !elevatortriggerscript && Elevatorcartrigger)
    elevatortriggerscript.reset(Elevatorcartrigger->get<elevator_trigger>());
}

enemy_npc* doortrigger::npc_of(host::Collider& other) {
  if (!is_npc_root_contact(other)) return nullptr;
  npcscript.reset(other.object().get<enemy_npc>());
  return npcscript.get();
}

void doortrigger::on_frame() {
  game::door* d = doorscript.get();
  if (d && d->isOpen() && usetimertoclose && closedoortimer) {
    timeelapsed += time().delta;
    if (timeelapsed >= timetoclose) {
      d->movedoor();
      closedoortimer = false;
    }
  }
  // Arming follows occupancy anew each frame, so with usetimertoclose on, a value set in a contact
  // handler holds only until this line next runs.
  if (usetimertoclose) closedoortimer = !playerornpcinsidetrigger;
  apply_player_resize(*this, kDoorGrowSize);
}

void doortrigger::on_volume_enter(host::Collider& other) {
  if (!armed() || !counts(other)) return;
  playerornpcinsidetrigger = true;
  game::door* d = doorscript.get();
  if (!d) return;
  const bool is_player = is_player_contact(other);
  if (d->isClosed() && !d->ismoving && !d->islocked) {
    if (is_player) shrinkplayerboxcollider = true;
    if (enemy_npc* npc = npc_of(other)) {
      // An NPC without a nav path may operate the door regardless of npcwithnavpathcantrigger; one
      // with a path needs that flag. A path-following NPC that opens the door also gives the
      // player the right to use it from then on.
      if (!npc->HasNavPath() || npcwithnavpathcantrigger) {
        d->triggeredbydoortrigger = true;
        d->movedoor();
        if (npc->HasNavPath()) playercantrigger = true;
      }
    } else if (is_player && playercantrigger) {
      d->triggeredbydoortrigger = true;
      d->movedoor();
      // With its box off the volume handles no exit, so playerornpcinsidetrigger stays true and
      // holds the timer off until the box is back on and an exit arrives.
      if (disableboxcollideronenter)
        if (auto* box = get<host::BoxCollider>()) box->set_enabled(false);
    }
  } else {
    // Reached when the door is open, moving or locked, but the sound needs the lock: a door that
    // is merely moving stays silent.
    bool refused = false;
    if (other.object().tag == "npc_enemy") {
      npcscript.reset(other.object().get<enemy_npc>());
      refused = npcscript && !npcscript->HasNavPath();
    }
    refused = refused || (is_player && playercantrigger);
    if (refused && d->islocked) d->PlayLockedSound();
  }
}

void doortrigger::on_volume_stay(host::Collider& other) {
  // Occupancy is one flag, not a count: with two inside, the exit of the first clears it and the
  // next stay contact of the second sets it again.
  if (armed() && counts(other)) playerornpcinsidetrigger = true;
}

void doortrigger::on_volume_exit(host::Collider& other) {
  if (!armed() || !counts(other)) return;
  if (ispartofelevator) {
    if (Elevator) elevatorscript.reset(Elevator->get<elevator>());
    // Testing and clearing wasmoving switches the car's volume back on once per journey flagged,
    // and this happens even when no door is set.
    if (elevator_trigger* car = elevatortriggerscript.get(); car && car->wasmoving) {
      car->wasmoving = false;
      if (auto* box = car->get<host::BoxCollider>(); box && !box->enabled()) box->set_enabled(true);
    }
    disableboxcollideronenter = true;
  }
  playerornpcinsidetrigger = false;
  game::door* d = doorscript.get();
  if (!d) return;
  const bool is_player = is_player_contact(other);
  if (d->isOpen() && !d->ismoving && !d->islocked) {
    if (d->triggeredbydoortrigger) {
      if (is_player) {
        if (shouldgrowplayerboundingbox) growplayerboxcollider = true;
        if (shouldshrinkplayerboundingbox) shrinkplayerboxcollider = true;
      }
      if (enemy_npc* npc = npc_of(other)) {
        if (!npc->HasNavPath() || npcwithnavpathcantrigger) {
          d->movedoor();
          d->triggeredbydoortrigger = false;
        }
        if (npc->HasNavPath()) playercantrigger = true;
      } else if (is_player && playercantrigger) {
        d->movedoor();
        d->triggeredbydoortrigger = false;
      }
    } else if (is_player && playercantrigger) {
      // The door was opened by something else, such as an arriving elevator: only the player's
      // leaving closes it, and no resize is requested.
      d->movedoor();
    }
  }
  // A door left while still opening has the state closed and misses the branch above; the timer is
  // what closes it after it has arrived.
  if (d->ismoving && d->isClosed() && usetimertoclose) closedoortimer = true;
}

// playercantrigger and disableboxcollideronenter are starting values: the handlers can turn them
// on, and nothing in this class turns them off.
HOST_REGISTER(doortrigger, trigger) {
  t.field("door", &doortrigger::door, "stored with the scene; unused");
  t.field("doorscript", &doortrigger::doorscript, "the door operated");
  t.field("player", &doortrigger::player, "stored with the scene; unused");
  t.field("Elevator", &doortrigger::Elevator, "the elevator car, for doors of an elevator stop");
  t.field("Elevatorcartrigger", &doortrigger::Elevatorcartrigger, "the object of the car's volume");
  t.field("elevatortriggerscript", &doortrigger::elevatortriggerscript, "the car's volume");
  t.field("elevatorscript", &doortrigger::elevatorscript, "the elevator car of an elevator stop's door");
  t.field("playerBoxCollider", &doortrigger::playerBoxCollider, "the player rig's box collider");
  t.field("playernavmeshobst", &doortrigger::playernavmeshobst, "the player rig's navigation obstacle");
  t.field("shrinkplayerboxcollider", &doortrigger::shrinkplayerboxcollider);
  t.field("growplayerboxcollider", &doortrigger::growplayerboxcollider);
  t.field("playerornpcinsidetrigger", &doortrigger::playerornpcinsidetrigger);
  t.field("usetimertoclose", &doortrigger::usetimertoclose, "close an open, empty door after a time");
  t.field("closedoortimer", &doortrigger::closedoortimer);
  t.field("timeelapsed", &doortrigger::timeelapsed);
  t.field("timetoclose", &doortrigger::timetoclose, "seconds of open, empty door before it closes");
  t.field("npcscript", &doortrigger::npcscript, "the NPC of the last NPC contact");
  t.field("npcwithnavpathcantrigger", &doortrigger::npcwithnavpathcantrigger,
          "an NPC on a nav path may open and close the door");
  t.field("playercantrigger", &doortrigger::playercantrigger, "the player may open and close the door");
  t.field("ispartofelevator", &doortrigger::ispartofelevator, "the door is a door of an elevator stop");
  t.field("shouldshrinkplayerboundingbox", &doortrigger::shouldshrinkplayerboundingbox,
          "shrink the player while it passes");
  t.field("shouldgrowplayerboundingbox", &doortrigger::shouldgrowplayerboundingbox,
          "grow the player back when it leaves");
  t.field("disableboxcollideronenter", &doortrigger::disableboxcollideronenter,
          "switch this volume off when the player opens the door");
  t.field("playerBoxColliderShrinkSize", &doortrigger::playerBoxColliderShrinkSize, "the player's size while passing");
}

}  // namespace game
