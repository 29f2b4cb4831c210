/*
 * Seats the player in the craft when the player touches the volume. The three volume callbacks
 * pass their own switch to seat(), which does all the work: it checks the tag, prepares the seat,
 * seats the player and may disarm the volume.
 */
#include "game_flow/pilot_seat_trigger.h"

#include "host/scene/scene_object.h"
#include "world/ufo_pilotseat.h"

namespace game {

void PilotSeatTrigger::seat(host::Collider& other, bool on) {
  if (!on || !other.object().compare_tag("Player")) return;
  if (!ufopilotseatscript) {
    log().error("pilot-seat volume has no seat to put the player in", name());
    // Leaves before the disarm, so the volume stays armed and logs again at the next accepted
    // contact.
    return;
  }
  // Copied before PlayerSit, so the seat already holds this volume's hatch setting when seating
  // begins.
  ufopilotseatscript->playhatchcloseanim = playhatchcloseanim;
  ufopilotseatscript->PlayerSit(playerseatmount);
  // Applies after seating through any of the three contacts, not just leaving.
  if (disableonexit) Disable();
}

void PilotSeatTrigger::on_volume_enter(host::Collider& other) { seat(other, onTriggerEnter); }
void PilotSeatTrigger::on_volume_stay(host::Collider& other) { seat(other, onTriggerStay); }
void PilotSeatTrigger::on_volume_exit(host::Collider& other) { seat(other, onTriggerExit); }

HOST_REGISTER(PilotSeatTrigger, trigger) {
  using P = PilotSeatTrigger;
  t.field("ufopilotseatscript", &P::ufopilotseatscript, "the craft seat");
  t.field("playerseatmount", &P::playerseatmount, "where the player sits");
  t.field("onTriggerEnter", &P::onTriggerEnter, "seat on entering");
  t.field("onTriggerStay", &P::onTriggerStay, "seat while staying");
  t.field("onTriggerExit", &P::onTriggerExit, "seat on leaving");
  t.field("disableonexit", &P::disableonexit, "disarm after seating");
  t.field("playhatchcloseanim", &P::playhatchcloseanim, "copied into the seat: seating closes the hatch");
}

}  // namespace game
