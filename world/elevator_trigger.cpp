/*
 * Turns contacts at an elevator stop into calls on the car and its doors. An entry can call a
 * closed car, an NPC root contact that stays is put through `ride`, and an exit can send an open
 * car back or arm the return timer that `on_frame` runs. The handlers pass flags to each other:
 * `wasmoving` goes from entry to `ride`, `closeelevatortimer` from exit to `on_frame`, and the
 * car's `triggeredbyelevatortrigger` from entry to exit. The car's state changes only on arrival,
 * so a car under way still reports the stop it left.
 */
#include "world/elevator_trigger.h"

#include <string>

#include "characters/enemy_npc.h"
#include "world/door.h"
#include "world/doortrigger.h"
#include "world/elevator.h"
#include "world/player_resize.h"

namespace game {

namespace {
bool counts(const host::Collider& other) { return is_player_contact(other) || is_npc_contact(other); }

// An index past the end and an empty reference both give null, so a stop may lack some of its
// doors.
door* door_at(const std::vector<host::Ref<door>>& list, size_t i) { return i < list.size() ? list[i].get() : nullptr; }

// A missing door counts as closed; otherwise a stop without inner doors could not pass the
// all-closed test in `ride`.
bool closed(const door* d) { return !d || d->isClosed(); }
}  // namespace

void elevator_trigger::on_start() {
  start_trigger();
  if (!elevatorscript) log().error("elevator_trigger has no car (elevatorscript); it operates nothing", name());
}

void elevator_trigger::on_frame() {
  game::elevator* car = elevatorscript.get();
  // Time counts only in the open state, so the trip up from the closed stop is not charged to
  // `timetoclose`.
  if (car && car->isOpen() && closeelevatortimer) {
    timeelapsed += time().delta;
    if (timeelapsed >= timetoclose) {
      car->moveelevator();
      // The car still reports open while it drives away, so without this the move would be
      // requested again on the next frame.
      closeelevatortimer = false;
    }
  }
  apply_player_resize(*this, kElevatorGrowSize);
}

void elevator_trigger::on_volume_enter(host::Collider& other) {
  if (!armed() || !counts(other)) return;
  game::elevator* car = elevatorscript.get();
  if (!ontriggerenter) {
    // With enter handling off, the entry still leaves a note: whether the car was moving now
    // decides how `ride` works the doors later.
    if (car) wasmoving = car->ismoving;
    return;
  }
  playerornpcinsidetrigger = true;
  if (!car) return;
  const bool is_player = is_player_contact(other);
  const bool guard = other.object().tag == "npc_enemy";
  if (guard) npcscript.reset(other.object().get<enemy_npc>());
  if (car->isClosed() && !car->ismoving && !car->islocked) {
    if (is_player) shrinkplayerboxcollider = true;
    // A guard without a nav path may call the car in any case; one on a path needs
    // `npcwithnavpathcantrigger`.
    const bool npc_calls = guard && npcscript && (!npcscript->HasNavPath() || npcwithnavpathcantrigger);
    if (npc_calls || (is_player && playercantrigger)) {
      // Marks the move as called from a volume; `on_volume_exit` picks its branch by this mark and
      // clears it when it sends the car back.
      car->triggeredbyelevatortrigger = true;
      car->moveelevator();
    }
  } else {
    // The car is open, moving or locked here, and only the locked case makes a sound. A guard on a
    // nav path stays silent.
    const bool refused = (guard && npcscript && !npcscript->HasNavPath()) || (is_player && playercantrigger);
    if (refused && car->islocked) car->PlayLockedSound();
  }
}

// Runs one stay step of an NPC's ride; the caller must have checked that there is a car. The wait
// grows by one step's time per call: with `waittime` 5 and steps of 0.02 s, about 250 calls pass
// before the doors are touched.
bool elevator_trigger::ride(enemy_npc& npc, size_t from) {
  npcscript.reset(&npc);
  if (useonstaydelay) {
    onstaytimeelapsed += time().delta;
    if (onstaytimeelapsed < waittime) return false;
  }
  game::elevator* car = elevatorscript.get();
  npc.DisableNavMeshAgent();
  npc.DisableKinematic();
  // The car's volume at the other stop stays out of the ride.
  const size_t to = 1 - from;
  // The other volume is reached through the far outer door and its door trigger; if a link is
  // missing, nothing is switched off.
  if (door* far = door_at(car->outerdoor, to))
    if (auto* dt = far->doortrigger ? far->doortrigger->get<doortrigger>() : nullptr)
      if (elevator_trigger* v = dt->elevatortriggerscript.get(); v && v->enabled()) v->set_enabled(false);
  // The outer door must stay at index 2, because that entry gets the departure flag below.
  door* stop[3] = {door_at(car->innerdoorleft, from), door_at(car->innerdoorright, from), door_at(car->outerdoor, from)};
  if (!wasmoving) {
    if (from == 1) car->moveelevator();
    // Set before the doors are worked, so the flag is already there when the outer door finishes
    // closing.
    if (stop[2]) stop[2]->moveelevatoronclose = true;
    for (door* d : stop)
      if (d) d->movedoor();
  } else if (closed(stop[0]) && closed(stop[1]) && closed(stop[2]) && (from == 0 || !car->ismoving)) {
    // The car was moving at the entry: the doors are worked only if each is closed or missing, and
    // no departure is requested.
    for (door* d : stop)
      if (d) d->movedoor();
  }
  return true;
}

void elevator_trigger::on_volume_stay(host::Collider& other) {
  if (!ontriggerstay || !armed() || !counts(other)) return;
  playerornpcinsidetrigger = true;
  game::elevator* car = elevatorscript.get();
  // The player and NPC contacts that are not the root stop here, so they add nothing to the wait
  // in `ride`.
  if (!car || car->ismoving || !is_npc_root_contact(other)) return;
  enemy_npc* npc = other.object().get<enemy_npc>();
  if (!npc) return;
  if (isuptrigger) ride(*npc, 0);
  if (isdowntrigger) ride(*npc, 1);
}

void elevator_trigger::on_volume_exit(host::Collider& other) {
  if (!ontriggerexit || !armed() || !counts(other)) return;
  playerornpcinsidetrigger = false;
  game::elevator* car = elevatorscript.get();
  if (!car) return;
  const bool is_player = is_player_contact(other);
  if (car->isOpen() && !car->ismoving && !car->islocked) {
    if (car->triggeredbyelevatortrigger) {
      if (is_player) {
        if (shouldgrowplayerboundingbox) growplayerboxcollider = true;
        if (shouldshrinkplayerboundingbox) shrinkplayerboxcollider = true;
      }
      if (other.object().tag == "npc_enemy") {
        npcscript.reset(other.object().get<enemy_npc>());
        const bool path = npcscript && npcscript->HasNavPath();
        if (!path || npcwithnavpathcantrigger) {
          car->moveelevator();
          car->triggeredbyelevatortrigger = false;
        }
        // Once a guard on a nav path has left, the player may call the car even if the scene had
        // forbidden it.
        if (path) playercantrigger = true;
      } else if (is_player && playercantrigger) {
        car->moveelevator();
        car->triggeredbyelevatortrigger = false;
      }
    } else if (is_player && playercantrigger) {
      car->moveelevator();
    }
  }
  // Moving while still closed means the car is on its way to the open stop. Someone who steps out
  // just after departure arms the timer here; on arrival the state turns open and `on_frame`
  // starts counting.
  if (car->ismoving && car->isClosed()) {
    closeelevatortimer = true;
    log().info("closeelevatortimer True");
  }
}

// Timers and request flags are registered beside the settings, and `on_start` assigns none of them
// here, so a value given by the scene is the starting state.
HOST_REGISTER(elevator_trigger, trigger) {
  t.field("elevator", &elevator_trigger::elevator, "stored with the scene; unused");
  t.field("elevatorscript", &elevator_trigger::elevatorscript, "the car operated");
  t.field("player", &elevator_trigger::player, "stored with the scene; unused");
  t.field("playerBoxCollider", &elevator_trigger::playerBoxCollider, "the player rig's box collider");
  t.field("playernavmeshobst", &elevator_trigger::playernavmeshobst, "the player rig's navigation obstacle");
  t.field("shrinkplayerboxcollider", &elevator_trigger::shrinkplayerboxcollider);
  t.field("growplayerboxcollider", &elevator_trigger::growplayerboxcollider);
  t.field("playerornpcinsidetrigger", &elevator_trigger::playerornpcinsidetrigger);
  t.field("closeelevatortimer", &elevator_trigger::closeelevatortimer, "auto-return timer armed");
  t.field("useonstaydelay", &elevator_trigger::useonstaydelay, "NPCs wait before riding");
  t.field("timeelapsed", &elevator_trigger::timeelapsed);
  t.field("onstaytimeelapsed", &elevator_trigger::onstaytimeelapsed);
  t.field("waittime", &elevator_trigger::waittime, "seconds an NPC waits before riding");
  t.field("timetoclose", &elevator_trigger::timetoclose, "seconds at the open stop before the car returns");
  t.field("npcscript", &elevator_trigger::npcscript, "the NPC of the last NPC contact");
  t.field("npcwithnavpathcantrigger", &elevator_trigger::npcwithnavpathcantrigger,
          "an NPC on a nav path may call the car");
  t.field("playercantrigger", &elevator_trigger::playercantrigger, "the player may call the car");
  t.field("shouldshrinkplayerboundingbox", &elevator_trigger::shouldshrinkplayerboundingbox,
          "shrink the player while it rides");
  t.field("shouldgrowplayerboundingbox", &elevator_trigger::shouldgrowplayerboundingbox,
          "grow the player back when it leaves");
  t.field("ontriggerstay", &elevator_trigger::ontriggerstay, "contact-stay handling on");
  t.field("ontriggerenter", &elevator_trigger::ontriggerenter, "contact-enter handling on");
  t.field("ontriggerexit", &elevator_trigger::ontriggerexit, "contact-exit handling on");
  t.field("wasmoving", &elevator_trigger::wasmoving, "with enter handling off: the car was moving at an entry");
  t.field("isuptrigger", &elevator_trigger::isuptrigger, "NPCs standing here ride from the closed stop");
  t.field("isdowntrigger", &elevator_trigger::isdowntrigger, "NPCs standing here ride from the open stop");
  t.field("playerBoxColliderShrinkSize", &elevator_trigger::playerBoxColliderShrinkSize,
          "the player's size while riding");
}

}  // namespace game
