/*
 * Runs a button as a two-state slide driven by physics steps. A request picks a mark with aim and
 * sets ismoving; on_step then moves the transform until it equals the destination, where arrive
 * flips the state and aims at the other mark. movedoor can also arm a delay, which count_down runs
 * independently of the slide. The lock is checked when a request is made, so locking during a
 * slide does not stop it.
 */
#include "world/physical_button.h"

#include "game_flow/objective_complete_trigger.h"
#include "game_flow/xrayanalysisfinishtrigger.h"
#include "host/render/renderer.h"
#include "world/pulleyminimagnet.h"
#include "world/sliding_part.h"

namespace game {

void PhysicalButton::on_start() {
  if (!Target || !Target2) log().error("button lacks its released or pressed mark; it stays where it is", name());
  tempdoorpos.reset(&transform());
  // Whatever lock flag and state were stored with the scene are overwritten here: the button
  // starts released, with the pressed mark as its first destination.
  islocked = startlocked;
  DOOR_STATE = DOOR_CLOSED;
  doorcollider.reset(get<host::MeshCollider>());
  aim(Target2);
}

// Keeps the mark's position as a value, so a mark that moves later does not redirect the slide
// until aim is called again.
void PhysicalButton::aim(const host::Ref<host::Transform>& mark) {
  doorendPos = sliding::mark_position(transform(), mark.get());
}

void PhysicalButton::on_step() {
  if (ismoving) {
    currentposition = sliding::step(transform(), doorendPos, speed, time().delta);
    // Exact equality ends the slide, so the last step has to land on the destination itself, not
    // merely near it.
    if (currentposition == doorendPos) arrive();
  }
  if (shouldtriggergo) count_down();
}

void PhysicalButton::arrive() {
  if (doorstop) doorstop->play();
  // The state changes on arrival, not on the press: while the button slides in, isClosed() stays
  // true and another movedoor aims at the same mark again.
  if (DOOR_STATE == DOOR_CLOSED) {
    DOOR_STATE = DOOR_OPEN;
    aim(Target);
  } else {
    aim(Target2);
    DOOR_STATE = DOOR_CLOSED;
  }
  ismoving = false;
  if (doorcollider) doorcollider->set_enabled(true);
}

void PhysicalButton::count_down() {
  // With a delay of 0.05, a start of 0.016 and steps of 0.02, the count goes to 0.036 and 0.056,
  // and the third step fires.
  if (timeelapsed <= gototriggerdelay) {
    timeelapsed += time().delta;
    return;
  }
  // Tested again because the reference may have emptied since the press; the x-ray volume below is
  // switched on either way.
  if (gameobjecttotrigger) {
    log().info("triggering ObjectiveTrigger: " + gameobjecttotrigger->object().name);
    gameobjecttotrigger->TimedTriggerStart(&object());
  }
  if (xrayfinishtrigger)
    if (auto* box = xrayfinishtrigger->get<host::BoxCollider>()) box->set_enabled(true);
  // Disarms the count, so one press fires the objective once.
  shouldtriggergo = false;
  timeelapsed = 0;
}

bool PhysicalButton::refused() {
  if (!islocked) return false;
  PlayLockedSound();
  return true;
}

void PhysicalButton::movedoor() {
  if (refused()) return;
  if (DOOR_STATE == DOOR_CLOSED) {
    aim(Target2);
    if (doormove) doormove->play();
  } else if (DOOR_STATE == DOOR_OPEN) {
    aim(Target);
    if (doormove) doormove->play();
  }
  ismoving = true;
  // Only movedoor arms the objective; OpenDoor and CloseDoor slide without it.
  if (gameobjecttotrigger) {
    shouldtriggergo = true;
    // Starts at the frame's time, not at zero, so with a delay of 0 and a positive frame time the
    // next step fires at once.
    timeelapsed = time().frame_delta;
  }
}

void PhysicalButton::OpenDoor() {
  if (refused()) return;
  if (DOOR_STATE == DOOR_CLOSED) {
    if (doormove) doormove->play();
    aim(Target2);
  }
  ismoving = true;
}

void PhysicalButton::CloseDoor() {
  if (refused()) return;
  if (DOOR_STATE == DOOR_OPEN) {
    if (doormove) doormove->play();
    aim(Target);
  }
  ismoving = true;
}

// The gantry operations test islocked directly instead of calling refused(), so a locked button
// ignores them without a sound.
void PhysicalButton::beginUfoGantryProcess() {
  if (!islocked && pulleyminimagnetscript) pulleyminimagnetscript->beginUfoGantryProcess();
}

void PhysicalButton::finishUfoGantryProcess() {
  if (!islocked && pulleyminimagnetscript) pulleyminimagnetscript->finishUfoGantryProcess();
}

void PhysicalButton::setLowerGantry(bool state) {
  if (!islocked) lowergantry = state;
}

void PhysicalButton::PlayLockedSound() {
  if (doorlocked) doorlocked->play();
}

// Acts on the referenced object, not on the button's own; an unset reference or an object without
// a renderer is ignored.
void PhysicalButton::set_renderer(bool on) {
  if (auto* r = thisgameobject ? thisgameobject->get<host::Renderer>() : nullptr) r->set_enabled(on);
}

// Some registered fields are only run-time state: on_start overwrites DOOR_STATE, islocked,
// tempdoorpos, doorcollider and doorendPos, so their stored values do not last. ismoving,
// shouldtriggergo and timeelapsed are not reset there.
HOST_REGISTER(PhysicalButton, host::Component) {
  using B = PhysicalButton;
  t.field("direction", &B::direction);
  t.field("dir", &B::dir);
  t.field("movedist", &B::movedist);
  t.field("doorstartPos", &B::doorstartPos);
  t.field("doorendPos", &B::doorendPos, "destination of the current or next slide");
  t.field("currentposition", &B::currentposition, "position after the last step");
  t.field("tempdoorpos", &B::tempdoorpos);
  t.field("Target", &B::Target, "released mark");
  t.field("Target2", &B::Target2, "pressed mark");
  t.field("DOOR_STATE", &B::DOOR_STATE, "0 released, 1 pressed");
  t.field("ismoving", &B::ismoving);
  t.field("speed", &B::speed, "units per second");
  t.field("doormove", &B::doormove, "slide sound");
  t.field("doorstop", &B::doorstop, "arrival sound");
  t.field("doorlocked", &B::doorlocked, "locked sound");
  t.field("doorcollider", &B::doorcollider, "own mesh collider, looked up at scene start");
  t.field("thisgameobject", &B::thisgameobject, "object whose renderer HideRenderer and ShowRenderer switch");
  t.field("gameobjecttotrigger", &B::gameobjecttotrigger, "objective fired after a press");
  t.field("xrayfinishtrigger", &B::xrayfinishtrigger, "volume armed when the objective fires");
  t.field("shouldtriggergo", &B::shouldtriggergo, "the delayed objective is armed");
  t.field("gototriggerdelay", &B::gototriggerdelay, "seconds between press and objective");
  t.field("curtime", &B::curtime);
  t.field("timeelapsed", &B::timeelapsed);
  t.field("lowergantry", &B::lowergantry, "the settled craft body calls the crane");
  t.field("retrievingufo", &B::retrievingufo);
  t.field("triggeredbydoortrigger", &B::triggeredbydoortrigger);
  t.field("moveelevatoronclose", &B::moveelevatoronclose);
  t.field("islocked", &B::islocked);
  t.field("startlocked", &B::startlocked, "locked at scene start");
  t.field("pulleyminimagnetscript", &B::pulleyminimagnetscript, "crane magnet driven by the gantry operations");
  t.op("movedoor", &B::movedoor);
  t.op("OpenDoor", &B::OpenDoor);
  t.op("CloseDoor", &B::CloseDoor);
  t.op("beginUfoGantryProcess", &B::beginUfoGantryProcess);
  t.op("finishUfoGantryProcess", &B::finishUfoGantryProcess);
  t.op("setLowerGantry", &B::setLowerGantry);
  t.op("LockDoor", &B::LockDoor);
  t.op("UnLockDoor", &B::UnLockDoor);
  t.op("PlayLockedSound", &B::PlayLockedSound);
  t.op("HideRenderer", &B::HideRenderer);
  t.op("ShowRenderer", &B::ShowRenderer);
}

}  // namespace game
