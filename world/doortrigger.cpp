#include "world/doortrigger.h"

#include "host/physics/collider.h"
#include "world/door.h"
#include "world/elevator.h"

namespace game {

namespace {
bool counts(const host::Collider& other) { return is_player_contact(other) || is_npc_contact(other); }
}  // namespace

// Contacts reach the volume only while it is armed: switching its collider
// off (disableboxcollideronenter) does not count as the occupant leaving.

void doortrigger::on_start() {
  if (!doorscript) log().error("doortrigger has no door (doorscript); it operates nothing", name());
}

void doortrigger::on_frame() {
  door* d = doorscript.get();
  if (d && d->isOpen() && usetimertoclose && closedoortimer) {
    timeelapsed += time().delta;
    if (timeelapsed >= timetoclose) {
      d->movedoor();
      closedoortimer = false;
    }
  }
  if (usetimertoclose) closedoortimer = !playerornpcinsidetrigger;
}

void doortrigger::on_volume_enter(host::Collider& other) {
  if (!armed() || !counts(other)) return;
  playerornpcinsidetrigger = true;
  door* d = doorscript.get();
  if (!d) return;
  const bool player = is_player_contact(other) && playercantrigger;
  if (d->isClosed() && !d->ismoving && !d->islocked) {
    if (player) {
      d->triggeredbydoortrigger = true;
      d->movedoor();
      if (disableboxcollideronenter)
        if (auto* box = get<host::BoxCollider>()) box->set_enabled(false);
    }
  } else if (player && d->islocked) {
    d->PlayLockedSound();
  }
}

void doortrigger::on_volume_stay(host::Collider& other) {
  if (armed() && counts(other)) playerornpcinsidetrigger = true;
}

void doortrigger::on_volume_exit(host::Collider& other) {
  if (!armed() || !counts(other)) return;
  playerornpcinsidetrigger = false;
  door* d = doorscript.get();
  if (!d) return;
  const bool player = is_player_contact(other) && playercantrigger;
  if (d->isOpen() && !d->ismoving && !d->islocked && player) {
    d->movedoor();
    d->triggeredbydoortrigger = false;
  }
  if (d->ismoving && d->isClosed() && usetimertoclose) closedoortimer = true;
}

HOST_REGISTER(doortrigger, trigger) {
  t.field("doorscript", &doortrigger::doorscript, "the door operated");
  t.field("elevatorscript", &doortrigger::elevatorscript, "the elevator car of an elevator stop's door");
  t.field("playerornpcinsidetrigger", &doortrigger::playerornpcinsidetrigger);
  t.field("usetimertoclose", &doortrigger::usetimertoclose, "close an open, empty door after a time");
  t.field("closedoortimer", &doortrigger::closedoortimer);
  t.field("timeelapsed", &doortrigger::timeelapsed);
  t.field("timetoclose", &doortrigger::timetoclose, "seconds of open, empty door before it closes");
  t.field("playercantrigger", &doortrigger::playercantrigger, "the player may open and close the door");
  t.field("disableboxcollideronenter", &doortrigger::disableboxcollideronenter,
          "switch this volume off when the player opens the door");
}

}  // namespace game
