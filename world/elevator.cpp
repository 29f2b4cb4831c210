/*
 * Carries the car between two stops in world space and opens the doors of the stop it reaches. A
 * request sets elevatorendPos and ismoving, on_step moves the car, and arrive flips
 * ELEVATOR_STATE, opens that stop's doors and prepares the way back. During a journey the state
 * therefore still names the stop the car left. Checking islocked and closing the doors before
 * departure are left to the callers.
 */
#include "world/elevator.h"

#include <string>

#include "host/render/renderer.h"
#include "world/door.h"

namespace game {

// An unset stop resolves to the car's present place, so a move there ends on the next step yet
// still flips the state and opens doors.
host::Vec3 elevator::stop_position(const host::Ref<host::Transform>& stop) const {
  return stop ? stop->position() : transform().position();
}

void elevator::on_start() {
  if (!Target) log().error("elevator has no closed stop (Target)", name());
  if (!Target2) log().error("elevator has no open stop (Target2)", name());
  const std::pair<const char*, const std::vector<host::Ref<door>>*> lists[] = {
      {"outerdoor", &outerdoor}, {"innerdoorleft", &innerdoorleft}, {"innerdoorright", &innerdoorright}};
  // The lists are indexed by stop, so a list with one door serves Target and leaves Target2
  // without; this is logged, not refused.
  for (const auto& [list_name, list] : lists)
    if (list->size() < 2)
      log().error(std::string("elevator's ") + list_name + " holds " + std::to_string(list->size()) +
                      " of its 2 stop doors; a stop without one opens none",
                  name());
  tempelevatorpos.reset(&transform());
  islocked = startlocked;
  ELEVATOR_STATE = ELEVATOR_CLOSED;
  elevatorcollider.reset(get<host::BoxCollider>());
  elevatorendPos = stop_position(Target2);
}

void elevator::play_departure_sounds() {
  if (elevatorstart) elevatorstart->play();
  if (elevatormove) elevatormove->play_delayed(kMoveSoundDelay);
}

// On the way to Target2 the state is still closed, so a second call picks Target2 again and
// replays the departure sounds. Unlike OpenElevator and CloseElevator, this leaves the collider as
// it is.
void elevator::moveelevator() {
  if (ELEVATOR_STATE == ELEVATOR_CLOSED) {
    elevatorendPos = stop_position(Target2);
    play_departure_sounds();
  } else if (ELEVATOR_STATE == ELEVATOR_OPEN) {
    elevatorendPos = stop_position(Target);
    play_departure_sounds();
  }
  ismoving = true;
}

void elevator::OpenElevator() {
  if (elevatorcollider) elevatorcollider->set_enabled(false);
  if (ELEVATOR_STATE == ELEVATOR_CLOSED) {
    play_departure_sounds();
    elevatorendPos = stop_position(Target2);
  }
  ismoving = true;
}

void elevator::CloseElevator() {
  if (elevatorcollider) elevatorcollider->set_enabled(false);
  if (ELEVATOR_STATE == ELEVATOR_OPEN) {
    play_departure_sounds();
    elevatorendPos = stop_position(Target);
  }
  ismoving = true;
}

void elevator::on_step() {
  if (!ismoving) return;
  float step = speed * time().delta;
  // Written as a negated test so that NaN is caught along with negative values; a step of 0 keeps
  // the car in place.
  if (!(step >= 0)) step = 0;
  host::Vec3 p = host::move_toward(transform().position(), elevatorendPos, step);
  transform().set_position(p);
  // At speed 2 and a delta of 0.02 the step is 0.04: with 0.03 left, move_toward stops on the
  // destination itself, which is what makes the exact comparison true.
  if (p == elevatorendPos) arrive();
}

void elevator::arrive() {
  if (elevatormove) elevatormove->stop();
  if (elevatorstop) elevatorstop->play();
  if (ELEVATOR_STATE == ELEVATOR_CLOSED) {
    ELEVATOR_STATE = ELEVATOR_OPEN;
    open_stop_doors(1);
    elevatorendPos = stop_position(Target);
  } else {
    elevatorendPos = stop_position(Target2);
    ELEVATOR_STATE = ELEVATOR_CLOSED;
    open_stop_doors(0);
  }
  // Cleared after the doors are called, so a move requested from within open_stop_doors would be
  // cancelled here; door::movedoor merely starts the doors and requests none.
  ismoving = false;
  if (elevatorcollider) elevatorcollider->set_enabled(true);
}

void elevator::open_stop_doors(size_t index) {
  for (const auto* list : {&innerdoorleft, &innerdoorright, &outerdoor}) {
    if (index >= list->size()) continue;
    door* d = (*list)[index].get();
    // A door still opening counts as closed and is sent to the same mark again; one still closing
    // counts as open and is left alone. movedoor ignores the door's lock, so a locked stop door
    // opens as well.
    if (d && d->isClosed()) d->movedoor();
  }
}

void elevator::PlayLockedSound() {
  if (elevatorlocked) elevatorlocked->play();
}

void elevator::HideRenderer() {
  if (auto* r = thisgameobject ? thisgameobject->get<host::Renderer>() : nullptr) r->set_enabled(false);
}

void elevator::ShowRenderer() {
  if (auto* r = thisgameobject ? thisgameobject->get<host::Renderer>() : nullptr) r->set_enabled(true);
}

// on_start overwrites ELEVATOR_STATE, islocked and elevatorendPos; startlocked is what sets the
// initial lock.
HOST_REGISTER(elevator, host::Component) {
  t.field("elevatortriggerup", &elevator::elevatortriggerup);
  t.field("elevatortriggerdown", &elevator::elevatortriggerdown);
  t.field("direction", &elevator::direction);
  t.field("dir", &elevator::dir);
  t.field("movedist", &elevator::movedist);
  t.field("elevatorstartPos", &elevator::elevatorstartPos);
  t.field("elevatorendPos", &elevator::elevatorendPos, "world destination of the current or next move");
  t.field("tempelevatorpos", &elevator::tempelevatorpos);
  t.field("Target", &elevator::Target, "stop of the closed state");
  t.field("Target2", &elevator::Target2, "stop of the open state");
  t.field("ELEVATOR_STATE", &elevator::ELEVATOR_STATE, "0 closed, 1 open");
  t.field("ismoving", &elevator::ismoving);
  t.field("speed", &elevator::speed, "units per second");
  t.field("elevatormove", &elevator::elevatormove, "travel sound");
  t.field("elevatorstart", &elevator::elevatorstart, "departure sound");
  t.field("elevatorstop", &elevator::elevatorstop, "arrival sound");
  t.field("elevatorlocked", &elevator::elevatorlocked, "locked sound");
  t.field("elevatorcollider", &elevator::elevatorcollider);
  t.field("thisgameobject", &elevator::thisgameobject);
  t.field("triggeredbyelevatortrigger", &elevator::triggeredbyelevatortrigger);
  t.field("islocked", &elevator::islocked);
  t.field("startlocked", &elevator::startlocked);
  t.field("outerdoor", &elevator::outerdoor, "outer stop doors: 0 at Target, 1 at Target2");
  t.field("innerdoorleft", &elevator::innerdoorleft);
  t.field("innerdoorright", &elevator::innerdoorright);
  t.field("doublesided", &elevator::doublesided);
  t.op("moveelevator", &elevator::moveelevator);
  t.op("OpenElevator", &elevator::OpenElevator);
  t.op("CloseElevator", &elevator::CloseElevator);
  t.op("LockElevator", &elevator::LockElevator);
  t.op("UnLockElevator", &elevator::UnLockElevator);
  t.op("PlayLockedSound", &elevator::PlayLockedSound);
  t.op("HideRenderer", &elevator::HideRenderer);
  t.op("ShowRenderer", &elevator::ShowRenderer);
}

}  // namespace game
