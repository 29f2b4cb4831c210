/*
 * Swings a door by rotating its hinge a little each step. on_start attaches the door and takes its
 * first heading; movedoor, OpenDoor and CloseDoor raise ismoving, and on_step then runs turn until
 * a step barely moves the hinge. At that point arrive flips DOOR_STATE and aims at the opposite
 * mark, so DOOR_STATE names the side last reached, even in mid-swing.
 */
#include "world/hinged_door.h"

#include <cmath>

#include "host/render/renderer.h"

namespace game {

namespace {
// An angle difference in degrees, wrapped into [-180, 180).
float wrapped_delta(float to, float from) {
  // Adding 180 before the modulo and removing it after gives the short way round: to 1 from 359
  // gives -178, lifted to 182, hence 2. An exact half turn comes out as -180.
  float d = std::fmod(to - from + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}
}  // namespace

float HingedDoor::euler_distance(host::Vec3 a, host::Vec3 b) {
  const float dx = wrapped_delta(a.x, b.x), dy = wrapped_delta(a.y, b.y), dz = wrapped_delta(a.z, b.z);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Looked up on each call, so it follows the parent that on_start sets. Without Doorhinge, a parent
// the door already has is turned instead; with no parent the door turns itself.
host::Transform* HingedDoor::hinge() const {
  host::Transform* p = transform().parent();
  return p ? p : const_cast<host::Transform*>(&transform());
}

host::Vec3 HingedDoor::direction_to(const host::Ref<host::Transform>& mark, bool normalise) const {
  // A missing mark keeps the heading already in targetDir, whether or not that one was normalised.
  if (!mark) return targetDir;
  host::Vec3 d = mark->position() - hinge()->position();
  return normalise ? d.normalized() : d;
}

void HingedDoor::play(const host::Ref<host::SpatialAudioSource>& s) {
  if (s) s->play();
}

void HingedDoor::set_collider(bool on) {
  if (doorcollider) doorcollider->set_enabled(on);
}

void HingedDoor::on_start() {
  // The parent must be set before anything calls hinge(), since the headings and prevrotation
  // below are measured from it.
  if (Doorhinge)
    transform().set_parent(&Doorhinge->transform(), true);
  else
    log().error("HingedDoor has no hinge (Doorhinge); it turns about itself", name());
  if (!Target || !Target2) log().error("HingedDoor needs both marks (Target, Target2) to swing", name());
  tempdoorrot.reset(&transform());
  targetDir = direction_to(Target2, false);
  targetcurDir = direction_to(Target, false);
  islocked = startlocked;
  DOOR_STATE = DOOR_CLOSED;
  doorcollider.reset(get<host::MeshCollider>());
  prevrotation = hinge()->rotation().euler_angles();
}

// Measures the heading afresh from where hinge and mark stand now, whereas OpenDoor and CloseDoor
// use the stored one. DOOR_STATE picks the side, so a call in mid-swing aims at the same mark
// again.
void HingedDoor::movedoor() {
  host::Vec3 e = hinge()->rotation().euler_angles();
  if (DOOR_STATE == DOOR_CLOSED) {
    play(doormove);
    targetDir = direction_to(Target2, usefromtorot);
    // Left unwrapped: from z 350 with degrees 30 the end is 380, which wrapped_delta treats as 20.
    if (usedegrees) doorendRot = {e.x, e.y, e.z + degrees};
  } else if (DOOR_STATE == DOOR_OPEN) {
    play(doormove);
    targetDir = direction_to(Target, usefromtorot);
    if (usedegrees) doorendRot = {e.x, e.y, e.z - degrees};
  }
  ismoving = true;
}

void HingedDoor::OpenDoor() {
  ismoving = true;
  // The collider stays off during the swing; arrive enables it again.
  set_collider(false);
  if (DOOR_STATE == DOOR_CLOSED) play(doormove);
}

void HingedDoor::CloseDoor() {
  ismoving = true;
  set_collider(false);
  if (DOOR_STATE == DOOR_OPEN) play(doormove);
}

void HingedDoor::on_step() {
  if (!getActiveAndOnState()) return;
  if (ismoving) turn();
  // Refreshed after turn, not before it: turn compares the new angles with these, and equal angles
  // would read as an arrival.
  prevrotation = hinge()->rotation().euler_angles();
}

void HingedDoor::turn() {
  float step = speed * time().delta;
  // A NaN or infinite step would otherwise spread into the hinge's rotation.
  if (!std::isfinite(step)) step = 0;
  host::Transform* h = hinge();
  if (usedegrees) {
    turn_by_degrees(step);
  } else {
    // Later flags override earlier ones: right wins over up, and up over the default forward.
    // rotateonYaxis is not consulted.
    rotationaxis = transform().forward();
    if (rotateonZaxis) rotationaxis = transform().up();
    if (rotateonXaxis) rotationaxis = transform().right();
    if (usefromtorot) {
      _lookRotation = host::Quat::look_rotation(targetDir);
      // Here step is a fraction of the angle left, so the swing slows down: at 0.1 with 40 degrees
      // left it turns 4, then 3.6.
      h->set_rotation(host::slerp(h->rotation(), _lookRotation, step));
    } else {
      // Starts from the door's present axis and turns it toward the mark by a limited angle. step
      // is in radians, so it is converted: 0.01 becomes about 0.57 degrees.
      newDir = host::rotate_toward(rotationaxis, targetDir, step * host::kRad2Deg, 0);
      h->set_rotation(host::Quat::look_rotation(newDir));
    }
  }
  if (euler_distance(h->rotation().euler_angles(), prevrotation) < kArrivalDegrees) arrive();
}

// Degree mode turns the hinge about the door's forward axis toward
// `doorendRot`'s z angle, by at most `step` degrees, and stops on it.
void HingedDoor::turn_by_degrees(float step) {
  host::Transform* h = hinge();
  rotationaxis = transform().forward();
  const float left = wrapped_delta(doorendRot.z, h->rotation().euler_angles().z);
  // Clamped so the last step lands on the end angle: with step 2 and 20 left it turns 2, with 1.5
  // left it turns 1.5.
  const float angle = std::fabs(left) <= step ? left : (left > 0 ? step : -step);
  h->set_rotation(host::Quat::angle_axis(angle, rotationaxis) * h->rotation());
}

void HingedDoor::arrive() {
  play(doorstop);
  // targetDir describes the next swing, so reaching the open side aims it at the closed mark, and
  // the reverse.
  if (DOOR_STATE == DOOR_CLOSED) {
    DOOR_STATE = DOOR_OPEN;
    targetDir = direction_to(Target, usefromtorot);
    targetcurDir = direction_to(Target2, false);
  } else {
    DOOR_STATE = DOOR_CLOSED;
    targetDir = direction_to(Target2, usefromtorot);
    targetcurDir = direction_to(Target, false);
  }
  ismoving = false;
  set_collider(true);
  if (usedegrees) {
    host::Vec3 e = hinge()->rotation().euler_angles();
    // isOpen reads the state flipped above, so this is the way back: opened at z 330 with degrees
    // -30, the next end is 360, the same angle as 0.
    doorendRot = {e.x, e.y, isOpen() ? e.z - degrees : e.z + degrees};
  }
}

void HingedDoor::PlayLockedSound() { play(doorlocked); }

void HingedDoor::HideRenderer() {
  if (auto* r = thisgameobject ? thisgameobject->get<host::Renderer>() : nullptr) r->set_enabled(false);
}

void HingedDoor::ShowRenderer() {
  if (auto* r = thisgameobject ? thisgameobject->get<host::Renderer>() : nullptr) r->set_enabled(true);
}

HOST_REGISTER(HingedDoor, GameObjectBaseClass) {
  t.field("playertrigger", &HingedDoor::playertrigger, "stored with the scene; unused");
  t.field("Doorhinge", &HingedDoor::Doorhinge, "the hinge; becomes the door's parent at scene start");
  t.field("doorstartPos", &HingedDoor::doorstartPos);
  t.field("doorendPos", &HingedDoor::doorendPos);
  t.field("doorstartRot", &HingedDoor::doorstartRot);
  t.field("doorendRot", &HingedDoor::doorendRot, "degree mode: the hinge's target Euler angles");
  t.field("tempdoorpos", &HingedDoor::tempdoorpos);
  t.field("tempdoorrot", &HingedDoor::tempdoorrot);
  t.field("Target", &HingedDoor::Target, "closed mark");
  t.field("Target2", &HingedDoor::Target2, "open mark");
  t.field("GameObjectRelativeTo", &HingedDoor::GameObjectRelativeTo);
  t.field("DOOR_STATE", &HingedDoor::DOOR_STATE, "0 closed, 1 open");
  t.field("usedegrees", &HingedDoor::usedegrees, "swing by `degrees` about the door's forward axis");
  t.field("degrees", &HingedDoor::degrees, "degree mode: the swing angle");
  t.field("ismoving", &HingedDoor::ismoving);
  t.field("speed", &HingedDoor::speed, "radians per second toward a mark (degrees per second in degree mode)");
  t.field("doormove", &HingedDoor::doormove, "swinging sound");
  t.field("doorstop", &HingedDoor::doorstop, "arrival sound");
  t.field("doorlocked", &HingedDoor::doorlocked, "locked sound");
  t.field("doorcollider", &HingedDoor::doorcollider);
  t.field("thisgameobject", &HingedDoor::thisgameobject);
  t.field("islocked", &HingedDoor::islocked);
  t.field("startlocked", &HingedDoor::startlocked);
  t.field("rotateonYaxis", &HingedDoor::rotateonYaxis, "swing along the door's forward vector");
  t.field("rotateonXaxis", &HingedDoor::rotateonXaxis, "swing along the door's right vector");
  t.field("rotateonZaxis", &HingedDoor::rotateonZaxis, "swing along the door's up vector");
  t.field("usefromtorot", &HingedDoor::usefromtorot, "turn toward a look rotation by interpolation");
  t.field("targetDir", &HingedDoor::targetDir);
  t.field("targetcurDir", &HingedDoor::targetcurDir);
  t.field("newDir", &HingedDoor::newDir);
  t.field("upDir", &HingedDoor::upDir);
  t.field("prevrotation", &HingedDoor::prevrotation);
  t.field("rotationaxis", &HingedDoor::rotationaxis);
  t.field("_lookRotation", &HingedDoor::_lookRotation);
  t.op("movedoor", &HingedDoor::movedoor);
  t.op("OpenDoor", &HingedDoor::OpenDoor);
  t.op("CloseDoor", &HingedDoor::CloseDoor);
  t.op("LockDoor", &HingedDoor::LockDoor);
  t.op("UnLockDoor", &HingedDoor::UnLockDoor);
  t.op("PlayLockedSound", &HingedDoor::PlayLockedSound);
  t.op("HideRenderer", &HingedDoor::HideRenderer);
  t.op("ShowRenderer", &HingedDoor::ShowRenderer);
}

}  // namespace game
