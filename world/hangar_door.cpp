/*
 * Moves the door between two standing states through a motion that the animation ends. One set of
 * flags is mirrored into the animator, and a second set, `isopen`, `isclosed` and `ismoving`,
 * decides what `MoveDoor` may do. `start_motion` clears both standing flags, and `end_motion` sets
 * one of them again, so calls to `MoveDoor` in between have no effect on an unlocked door.
 */
#include "world/hangar_door.h"

#include <array>

#include "world/animator_flags.h"
#include "world/door.h"

namespace game {

namespace {
using D = HangarDoor;
// Pairs each animator parameter with its member; both ways of writing the animator use this table.
constexpr std::array<AnimatorFlag<D>, 5> kFlags{{
    {"idle", &D::idle},
    {"open", &D::open},
    {"closed", &D::closed},
    {"opening", &D::opening},
    {"closing", &D::closing},
}};
}  // namespace

void HangarDoor::on_start() {
  write_animator();
  islocked = startlocked;
  // The standing state comes from the scene's pose flags. With both off, `MoveDoor` would find
  // nothing to toggle.
  isclosed = closed;
  isopen = open;
}

void HangarDoor::write_animator() { write_animator_flags<D>(*this, anim, kFlags); }

void HangarDoor::MoveDoor() {
  if (islocked) {
    PlayDoorLockedSound();
    return;
  }
  // After this call `isclosed` is false whether or not the motion started, so the next line cannot
  // reopen a door that was just told to close.
  if (isopen && !ismoving) CloseDoor();
  if (isclosed && !ismoving) OpenDoor();
}

// The lock is tested in `MoveDoor` alone; `OpenDoor` and `CloseDoor` come straight here and move a
// locked door too.
void HangarDoor::start_motion(bool opening_now) {
  if (!GAMEOBJECTACTIVEANDON) return;
  if (doormovesound && !doormovesound->is_playing()) doormovesound->play();
  idle = false;
  opening = opening_now;
  closing = !opening_now;
  write_animator();
  isopen = isclosed = false;
  ismoving = true;
}

void HangarDoor::end_motion(bool opened) {
  if (!GAMEOBJECTACTIVEANDON) return;
  // The stop clank replaces a motion sound that is still running; if that has already ended, the
  // door stops silently.
  if (doormovesound && doormovesound->is_playing()) {
    doormovesound->stop();
    if (doorstopsound) doorstopsound->play();
  }
  set_animator_state<D>(*this, anim, kFlags, {&D::idle, opened ? &D::open : &D::closed});
  isopen = opened;
  isclosed = !opened;
  ismoving = false;
  if (opened)
    for (const auto& track : gantrycranetrackouter)
      if (track) track->movedoor();
}

void HangarDoor::PlayDoorLockedSound() {
  if (GAMEOBJECTACTIVEANDON && doorlockedsound) doorlockedsound->play();
}

void HangarDoor::PlayDoorStopSound() {
  if (GAMEOBJECTACTIVEANDON && doorstopsound) doorstopsound->play();
}

// `islocked`, `isopen` and `isclosed` are replaced in `on_start`, so a scene sets them through
// `startlocked`, `open` and `closed`.
HOST_REGISTER(HangarDoor, GameObjectBaseClass) {
  t.field("anim", &D::anim, "the door's animator");
  t.field("doormovesound", &D::doormovesound, "motion sound");
  t.field("doorstopsound", &D::doorstopsound, "stop clank");
  t.field("doorlockedsound", &D::doorlockedsound, "locked rattle");
  t.field("gantrycranetrackouter", &D::gantrycranetrackouter, "outer crane tracks moved when the door has opened");
  t.field("idle", &D::idle);
  t.field("open", &D::open);
  t.field("closed", &D::closed);
  t.field("opening", &D::opening);
  t.field("closing", &D::closing);
  t.field("startlocked", &D::startlocked, "locked at scene start");
  t.field("islocked", &D::islocked);
  t.field("isopen", &D::isopen, "standing open");
  t.field("isclosed", &D::isclosed, "standing closed");
  t.field("ismoving", &D::ismoving, "opening or closing");
  t.op("MoveDoor", &D::MoveDoor);
  t.op("LockDoor", &D::LockDoor);
  t.op("UnLockDoor", &D::UnLockDoor);
  t.op("OpenDoor", &D::OpenDoor);
  t.op("CloseDoor", &D::CloseDoor);
  t.op("FinishOpeningDoor", &D::FinishOpeningDoor);
  t.op("FinishClosingDoor", &D::FinishClosingDoor);
  t.op("PlayDoorLockedSound", &D::PlayDoorLockedSound);
  t.op("PlayDoorStopSound", &D::PlayDoorStopSound);
}

}  // namespace game
