/*
 * Drives a crane magnet that lowers to a craft, attaches it, carries it and lets it go. The
 * setState methods all go through set_state, which changes the animator flags, the wheel and the
 * motion sound together so that they stay in step. on_frame starts the first lowering when the
 * craft asks for it, and a latch keeps that from repeating; the further states and the attach and
 * detach steps are offered as registered operations. carried_root decides whether the craft's root
 * or its body is the thing being handled.
 */
#include "world/pulleyminimagnet.h"

#include <array>

#include "world/animator_flags.h"
#include "world/door.h"
#include "world/hangar_door.h"
#include "world/physical_button.h"
#include "world/pulleywheel.h"
#include "world/ufo_root_parent.h"
#include "world/ufo_sportsmodel_fly.h"
#include "world/ufo_top.h"
#include "world/ufo_top_hatchanim.h"

namespace game {

namespace {
using M = pulleyminimagnet;
// Ties each animator flag name to its member. The size is fixed at 7, so a new state needs a
// larger size as well as a new entry.
constexpr std::array<AnimatorFlag<M>, 7> kFlags{{
    {"idle", &M::idle},
    {"lowertoattach", &M::lowertoattach},
    {"lowerwhileattached", &M::lowerwhileattached},
    {"lowered_idle", &M::lowered_idle},
    {"raised_attached_idle", &M::raised_attached_idle},
    {"raisetodetach", &M::raisetodetach},
    {"raisewhileattached", &M::raisewhileattached},
}};

// Leaves a running sound alone, so that going from one moving state to another does not call
// play() again.
void play_unless_playing(host::SoundSource* s) {
  if (s && !s->is_playing()) s->play();
}
void stop_if_playing(host::SoundSource* s) {
  if (s && s->is_playing()) s->stop();
}
}  // namespace

void pulleyminimagnet::on_start() {
  // The error is logged but the magnet carries on; the later uses of these four test for null
  // themselves.
  if (!ufosportsmodelflyscript || !ufotophatchanimscript || !pulleywheelscript || !hangardoorscript)
    log().error("crane magnet lacks its craft body, hatch, wheel or hangar door; those hand-offs are skipped", name());
  setStateIdle();
}

// The member pointer names the one state to switch on out of the table. Wheel::Unchanged matches
// none of the three tests, so the wheel is left as it is.
void pulleyminimagnet::set_state(bool M::*state, Wheel wheel, bool moving) {
  set_animator_state<M>(*this, anim, kFlags, {state});
  if (pulleywheel* w = pulleywheelscript.get()) {
    if (wheel == Wheel::Idle) w->SetStateIdle();
    if (wheel == Wheel::Spin) w->SetStateSpin();
    if (wheel == Wheel::Reverse) w->SetStateSpinReverse();
  }
  if (moving)
    play_unless_playing(magnetpulleymovesound);
  else
    stop_if_playing(magnetpulleymovesound);
}

void pulleyminimagnet::move_open_inner_tracks() {
  // Only a track that reports itself open is moved; the others stay put.
  for (const auto& track : gantrycranetrackinner)
    if (track && track->isOpen()) track->movedoor();
}

void pulleyminimagnet::setStateIdle() {
  set_state(&M::idle, Wheel::Idle, false);
  move_open_inner_tracks();
}
void pulleyminimagnet::setStateLowerToAttach() { set_state(&M::lowertoattach, Wheel::Spin, true); }
// The wheel goes on with whatever the state before gave it.
void pulleyminimagnet::setStateLowerWhileAttached() { set_state(&M::lowerwhileattached, Wheel::Unchanged, true); }
void pulleyminimagnet::setStateLoweredIdle() { set_state(&M::lowered_idle, Wheel::Idle, false); }
void pulleyminimagnet::setStateRaiseToDetach() { set_state(&M::raisetodetach, Wheel::Reverse, true); }
void pulleyminimagnet::setStateRaiseWhileAttached() { set_state(&M::raisewhileattached, Wheel::Reverse, true); }

void pulleyminimagnet::setStateRaiseAttachedIdle() {
  set_state(&M::raised_attached_idle, Wheel::Idle, false);
  for (const auto& track : gantrycranetrackinner) {
    if (!track) continue;
    // The hangar door is worked only when the craft is not being brought back, which
    // finishUfoGantryProcess marks on the tracks.
    if (!track->retrievingufo && hangardoorscript) {
      if (!hangardoorscript->closing) hangardoorscript->MoveDoor();
      // Read after MoveDoor, so a change that call makes to open already counts here.
      if (hangardoorscript->open) hangardoorscript->FinishOpeningDoor();
    }
    if (track->isOpen()) track->movedoor();
  }
}

// Returns the craft's root only when the hatch is in flight mode and the root object is set. Null
// does not mean failure: callers then turn to the craft body.
host::SceneObject* pulleyminimagnet::carried_root() const {
  if (ufotophatchanimscript && ufo_root_parentGameObj && ufotophatchanimscript->GetFlightMode())
    return ufo_root_parentGameObj.get();
  return nullptr;
}

bool pulleyminimagnet::lowering_requested() const {
  if (host::SceneObject* root = carried_root()) {
    const auto* r = root->get<ufo_root_parent>();
    // When the root is the thing carried, it alone answers. If it has no ufo_root_parent the
    // answer is no, and the body is not asked.
    return r && r->getGantryPulleyMagnetLowerState();
  }
  return ufosportsmodelflyscript && ufosportsmodelflyscript->getGantryPulleyMagnetLowerState();
}

void pulleyminimagnet::on_frame() {
  if (!GAMEOBJECTACTIVEANDON) return;
  // A reference, so that the write at the end reaches the chosen member. The button's presence
  // picks the latch, and the same one is both tested and set; without it, a request that stays on
  // would restart the lowering in every frame.
  bool& latch = physicalbuttonscript ? gantryprocessfinishing : gantryprocessbegun;
  if (!lowering_requested() || latch) return;
  if (pulleycablescript) pulleycablescript->play();
  setStateLowerToAttach();
  latch = true;
}

void pulleyminimagnet::beginUfoGantryProcess() {
  if (!ufotopscript) {
    log().error("crane magnet has no craft top to close", name());
    return;
  }
  // Set before the sequence starts, so that the sequence runs with hovering already turned off.
  ufotopscript->setshouldhoveronclose(false);
  ufotopscript->startAnimSequence();
}

// Marks the button and all tracks as retrieving, but moves only the closed outer tracks. The inner
// ones are just marked, for setStateRaiseAttachedIdle to read later. The magnet's own
// retrievingufo, which DetachUfo reads, is not touched here.
void pulleyminimagnet::finishUfoGantryProcess() {
  if (physicalbuttonscript)
    physicalbuttonscript->retrievingufo = true;
  else
    log().error("crane magnet has no gantry button to mark as retrieving", name());
  for (const auto& track : gantrycranetrackouter) {
    if (!track) continue;
    // Set before movedoor, so the track already knows its purpose when it moves.
    track->retrievingufo = true;
    if (track->isClosed()) track->movedoor();
  }
  for (const auto& track : gantrycranetrackinner)
    if (track) track->retrievingufo = true;
}

void pulleyminimagnet::AttachUfo() {
  ufo_sportsmodel_fly* body = ufosportsmodelflyscript.get();
  // The attach point comes from the craft body even when the root is what gets hung, so the body
  // is needed in both cases. Without a point nothing is attached and ufoisattatched keeps its
  // value.
  host::Transform* point = body ? body->GetParentObjectToAttachTo() : nullptr;
  if (!point) {
    log().error("crane magnet has no attach point (the craft body's parentObjectToAttachTo)", name());
    return;
  }
  if (host::SceneObject* root = carried_root())
    root->transform().set_parent(point, true);
  else
    body->transform().set_parent(point, true);
  ufoisattatched = true;
}

void pulleyminimagnet::DetachUfo() {
  // The choice between root and body is made anew, not remembered from AttachUfo, so flight mode
  // must not change while the craft hangs, or the wrong object is released.
  if (host::SceneObject* root = carried_root()) {
    root->transform().set_parent(nullptr, true);
  } else if (ufo_sportsmodel_fly* body = ufosportsmodelflyscript.get()) {
    body->transform().set_parent(nullptr, true);
    // Only a craft body being brought back is told to finish its landing; a root is simply
    // released.
    if (retrievingufo) body->finishlanding = true;
    // Comes after the parent is removed, so the position is taken from the freed body.
    body->setNodePositionToCurrentPos();
  }
  ufoisattatched = false;
}

// This and playMagnetMoveSound each stop the other's sound first, so the two do not overlap.
void pulleyminimagnet::playMagnetAttachSound() {
  stop_if_playing(magnetpulleymovesound);
  play_unless_playing(magnetpulleyattachsound);
}

void pulleyminimagnet::playMagnetMoveSound() {
  stop_if_playing(magnetpulleyattachsound);
  play_unless_playing(magnetpulleymovesound);
}

HOST_REGISTER(pulleyminimagnet, GameObjectBaseClass) {
  t.field("anim", &M::anim, "the magnet's animator");
  t.field("ufotopscript", &M::ufotopscript, "the closed-top model");
  t.field("ufosportsmodelflyscript", &M::ufosportsmodelflyscript, "the craft body");
  t.field("ufotophatchanimscript", &M::ufotophatchanimscript, "the hatch; its flight mode picks root or body");
  t.field("ufo_root_parentGameObj", &M::ufo_root_parentGameObj, "the craft root's object");
  t.field("pulleywheelscript", &M::pulleywheelscript, "the wheel");
  t.field("pulleycablescript", &M::pulleycablescript, "cable effect, started at the first lowering");
  t.field("hangardoorscript", &M::hangardoorscript, "the hangar door");
  t.field("gantrycranetrackinner", &M::gantrycranetrackinner, "inner crane tracks");
  t.field("gantrycranetrackouter", &M::gantrycranetrackouter, "outer crane tracks");
  t.field("physicalbuttonscript", &M::physicalbuttonscript, "the gantry button; picks the latch");
  t.field("magnetpulleymovesound", &M::magnetpulleymovesound, "pulley motion sound");
  t.field("magnetpulleyattachsound", &M::magnetpulleyattachsound, "attach clank");
  t.field("magnetpulleystopsound", &M::magnetpulleystopsound);
  t.field("gantryprocessbegun", &M::gantryprocessbegun, "latch of the first lowering without a button");
  t.field("gantryprocessfinishing", &M::gantryprocessfinishing, "latch of the first lowering with a button");
  t.field("retrievingufo", &M::retrievingufo, "the crane is bringing the craft back");
  t.field("ufoisattatched", &M::ufoisattatched, "something hangs on the magnet");
  t.field("idle", &M::idle);
  t.field("lowertoattach", &M::lowertoattach);
  t.field("lowerwhileattached", &M::lowerwhileattached);
  t.field("lowered_idle", &M::lowered_idle);
  t.field("raised_attached_idle", &M::raised_attached_idle);
  t.field("raisetodetach", &M::raisetodetach);
  t.field("raisewhileattached", &M::raisewhileattached);
  t.op("setStateIdle", &M::setStateIdle);
  t.op("setStateLowerToAttach", &M::setStateLowerToAttach);
  t.op("setStateLowerWhileAttached", &M::setStateLowerWhileAttached);
  t.op("setStateLoweredIdle", &M::setStateLoweredIdle);
  t.op("setStateRaiseAttachedIdle", &M::setStateRaiseAttachedIdle);
  t.op("setStateRaiseToDetach", &M::setStateRaiseToDetach);
  t.op("setStateRaiseWhileAttached", &M::setStateRaiseWhileAttached);
  t.op("beginUfoGantryProcess", &M::beginUfoGantryProcess);
  t.op("finishUfoGantryProcess", &M::finishUfoGantryProcess);
  t.op("AttachUfo", &M::AttachUfo);
  t.op("DetachUfo", &M::DetachUfo);
  t.op("playMagnetAttachSound", &M::playMagnetAttachSound);
  t.op("playMagnetMoveSound", &M::playMagnetMoveSound);
  t.op("setRetrievingUfoState", &M::setRetrievingUfoState);
}

}  // namespace game
