/*
 * Moves a sliding part between a closed and an open mark and sets off whatever depends on its
 * arrival. A request method picks the destination from DOOR_STATE and raises ismoving; on_step
 * then advances the transform until it equals doorendPos, and arrive flips the state and runs the
 * crane, elevator or story follow-ups. DOOR_STATE keeps the departure state for the whole journey,
 * so it both decides the direction and tells arrive which end was reached.
 */
#include "world/door.h"

#include "game_flow/game_settings.h"
#include "game_flow/scene_trigger.h"
#include "host/render/renderer.h"
#include "world/doortrigger.h"
#include "world/elevator.h"
#include "world/hangar_door.h"
#include "world/pulleyminimagnet.h"
#include "world/sliding_part.h"
#include "world/ufo_sportsmodel_fly.h"

namespace game {

host::Vec3 door::mark_position(const host::Ref<host::Transform>& mark) const {
  return sliding::mark_position(transform(), mark.get());
}

host::Vec3 door::own_position() const { return sliding::own_position(transform()); }

void door::set_own_position(host::Vec3 p) { sliding::set_own_position(transform(), p); }

void door::on_start() {
  if (!Target) log().error("door has no closed mark (Target); it stays where it is when sent there", name());
  if (!Target2) log().error("door has no open mark (Target2); it stays where it is when sent there", name());
  tempdoorpos.reset(&transform());
  doorcollider.reset(get<host::BoxCollider>());
  // A restored door skips set_up, so startlocked has no say over it: the carried-over lock wins.
  if (!restore()) set_up();
}

// The transform is not moved here: the door is taken to stand at Target already, and its first
// move leads to Target2.
void door::set_up() {
  islocked = startlocked;
  DOOR_STATE = DOOR_CLOSED;
  doorendPos = mark_position(Target2);
}

// Applies, in list order, every flagged entry with this door's name (the last
// one wins) and clears each flag. Returns whether any entry applied.
bool door::restore() {
  if (!GameSettings) return false;
  game::GameSettings* rec = GameSettings->_settings.get();
  if (!rec || rec->restoredoortransforms.empty()) return false;
  bool consistent = true;
  const size_t n = restore_group_length(&consistent, rec->restoredoortransforms, rec->doornames, rec->doorspos,
                                        rec->doorsangles, rec->doorslocked, rec->DOORS_STATE);
  if (!consistent)
    log().error("the carried-over door list is damaged (its arrays differ in length); only the first " +
                    std::to_string(n) + " entries are read",
                name());
  bool applied = false;
  for (size_t i = 0; i < n; ++i) {
    if (!restore_entry_matches(rec->restoredoortransforms, rec->doornames, i, object().name)) continue;
    // The position goes in before the mark is read below, because an unset mark resolves to where
    // the door stands at that moment.
    transform().set_position(rec->doorspos[i]);
    transform().set_euler_angles(rec->doorsangles[i]);
    int state = rec->DOORS_STATE[i];
    // A value such as 2 would match neither branch of movedoor, which would then start a move
    // without choosing a destination.
    if (state != DOOR_CLOSED && state != DOOR_OPEN) {
      log().error("carried-over door state " + std::to_string(state) + " is neither closed nor open; taken as closed",
                  name());
      state = DOOR_CLOSED;
    }
    DOOR_STATE = state;
    islocked = rec->doorslocked[i];
    // Clearing the flag uses the entry up: a second door of the same name that starts later finds
    // nothing and takes the ordinary set_up.
    rec->restoredoortransforms[i] = false;
    // The next move leaves the mark the door stands at.
    doorendPos = mark_position(DOOR_STATE == DOOR_OPEN ? Target : Target2);
    applied = true;
  }
  return applied;
}

void door::on_step() {
  if (!ismoving) return;
  host::Vec3 p = sliding::step(transform(), doorendPos, speed, time().delta);
  currentposition = p;
  // The comparison is exact, so arrival depends on the step returning the destination itself once
  // it is within reach.
  if (p == doorendPos) arrive();
}

void door::arrive() {
  if (doormove && doormove->is_playing()) doormove->stop();
  if (doorstop) doorstop->play();
  if (DOOR_STATE == DOOR_CLOSED) {
    DOOR_STATE = DOOR_OPEN;
    doorendPos = mark_position(Target);
    // The move is finished before the chain runs, so whatever the chain calls finds this door at
    // rest, in its new state and with its next destination set.
    ismoving = false;
    if (doorcollider) doorcollider->set_enabled(true);
    opening_chain();
    return;
  }
  doorendPos = mark_position(Target2);
  ismoving = false;
  DOOR_STATE = DOOR_CLOSED;
  if (doorcollider) doorcollider->set_enabled(true);
  closing_chain();

  if (moveelevatoronclose) {
    // Cleared before the elevator is called, and also when no elevator is found, so a request
    // lasts for one closing.
    moveelevatoronclose = false;
    auto* volume = doortrigger ? doortrigger->get<game::doortrigger>() : nullptr;
    if (volume && volume->elevatorscript)
      volume->elevatorscript->moveelevator();
    else
      log().error("door was asked to move an elevator on closing, but its door volume names no elevator", name());
  }

  // Unlike the elevator request, triggersceneonclose is not cleared, so the event is started at
  // each closing outside a retrieval.
  if (scenetriggerscript && triggersceneonclose && !retrievingufo) scenetriggerscript->TimedTriggerStart(&object());
}

void door::opening_chain() {
  // movedoor merely starts the inner track; the magnets get their new state in the same step,
  // without waiting for the track to arrive.
  if (gantrycranetrackinner) gantrycranetrackinner->movedoor();
  for (const auto& magnet : pulleymagnetobjectscript) {
    if (!magnet) continue;
    if (retrievingufo)
      magnet->setStateLowerToAttach();
    else
      magnet->setStateLowerWhileAttached();
  }
}

void door::closing_chain() {
  // An outer track takes precedence: the retrieval part below is then skipped, even if an inner
  // track is set too.
  if (gantrycranetrackouter) {
    gantrycranetrackouter->movedoor();
    return;
  }
  if (!gantrycranetrackinner || !retrievingufo) return;
  // Copied: a magnet's calls below could change the inner track's list.
  std::vector<host::Ref<pulleyminimagnet>> magnets = gantrycranetrackinner->pulleymagnetobjectscript;
  for (const auto& magnet : magnets) {
    if (!magnet) continue;
    // Read again for each magnet, so the loop ends early if one of the calls below clears
    // retrievingufo.
    if (!retrievingufo) break;
    if (hangardoorscript) {
      if (!hangardoorscript->closing) hangardoorscript->MoveDoor();
    } else {
      log().error("crane track closing during a retrieval has no hangar door to move", name());
    }
    magnet->setRetrievingUfoState(true);
    if (magnet->ufosportsmodelflyscript) magnet->ufosportsmodelflyscript->BeginGantryPulleyMagnetLower(false);
    magnet->setStateLowerWhileAttached();
  }
}

void door::play_move_sound() {
  if (doormove) doormove->play();
}

// Toggles the door by its state without looking at islocked; a caller that cares must check it
// first. While an opening is under way the state is still closed, so a second call picks Target2
// again and replays the sound instead of turning the door back. The mark is read anew at each
// call, which picks up a mark that has moved since the last arrival.
void door::movedoor() {
  if (DOOR_STATE == DOOR_CLOSED) {
    doorendPos = mark_position(Target2);
    play_move_sound();
  } else if (DOOR_STATE == DOOR_OPEN) {
    doorendPos = mark_position(Target);
    play_move_sound();
  }
  ismoving = true;
}

void door::OpenDoor() {
  if (DOOR_STATE == DOOR_CLOSED) {
    play_move_sound();
    doorendPos = mark_position(Target2);
  }
  ismoving = true;
}

void door::CloseDoor() {
  if (DOOR_STATE == DOOR_OPEN) {
    play_move_sound();
    doorendPos = mark_position(Target);
  }
  ismoving = true;
}

void door::PlayLockedSound() {
  if (doorlocked) doorlocked->play();
}

void door::HideRenderer() {
  if (auto* r = thisgameobject ? thisgameobject->get<host::Renderer>() : nullptr) r->set_enabled(false);
}

void door::ShowRenderer() {
  if (auto* r = thisgameobject ? thisgameobject->get<host::Renderer>() : nullptr) r->set_enabled(true);
}

// on_start overwrites DOOR_STATE, islocked, doorendPos, tempdoorpos and doorcollider, so values
// given to them beforehand are lost; startlocked sets the lock for an ordinary start.
HOST_REGISTER(door, host::Component) {
  t.field("GameSettings", &door::GameSettings, "settings component whose door list is restored at start");
  t.field("doortrigger", &door::doortrigger, "object of this door's proximity volume");
  t.field("direction", &door::direction);
  t.field("dir", &door::dir);
  t.field("movedist", &door::movedist);
  t.field("doorstartPos", &door::doorstartPos);
  t.field("doorendPos", &door::doorendPos, "destination of the current or next move");
  t.field("currentposition", &door::currentposition);
  t.field("tempdoorpos", &door::tempdoorpos);
  t.field("Target", &door::Target, "closed mark");
  t.field("Target2", &door::Target2, "open mark");
  t.field("DOOR_STATE", &door::DOOR_STATE, "0 closed, 1 open");
  t.field("ismoving", &door::ismoving);
  t.field("speed", &door::speed, "units per second");
  t.field("doormove", &door::doormove, "sliding sound");
  t.field("doorstop", &door::doorstop, "arrival sound");
  t.field("doorlocked", &door::doorlocked, "locked sound");
  t.field("doorcollider", &door::doorcollider);
  t.field("thisgameobject", &door::thisgameobject, "object whose renderer HideRenderer and ShowRenderer switch");
  t.field("gantrycranetrackouter", &door::gantrycranetrackouter, "crane: track moved when this one closes");
  t.field("gantrycranetrackinner", &door::gantrycranetrackinner, "crane: track moved when this one opens");
  t.field("pulleymagnetobjectscript", &door::pulleymagnetobjectscript, "crane: magnets lowered when this opens");
  t.field("triggeredbydoortrigger", &door::triggeredbydoortrigger);
  t.field("moveelevatoronclose", &door::moveelevatoronclose);
  t.field("islocked", &door::islocked);
  t.field("startlocked", &door::startlocked, "locked at an ordinary scene start");
  t.field("triggersceneonclose", &door::triggersceneonclose, "fire the story event when closing ends");
  t.field("retrievingufo", &door::retrievingufo);
  t.field("scenetriggerscript", &door::scenetriggerscript, "story event fired on closing");
  t.field("hangardoorscript", &door::hangardoorscript, "crane: hangar door moved during a retrieval");
  t.op("movedoor", &door::movedoor);
  t.op("OpenDoor", &door::OpenDoor);
  t.op("CloseDoor", &door::CloseDoor);
  t.op("LockDoor", &door::LockDoor);
  t.op("UnLockDoor", &door::UnLockDoor);
  t.op("PlayLockedSound", &door::PlayLockedSound);
  t.op("HideRenderer", &door::HideRenderer);
  t.op("ShowRenderer", &door::ShowRenderer);
}

}  // namespace game
