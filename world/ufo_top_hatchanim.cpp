/*
 * Runs the hatch's opening and closing and passes the craft on to the next model when one ends.
 * openHatch or closeHatch starts a movement, finishOpeningHatch or finishClosingHatch writes the
 * resting state, and on_frame hands over once the animator reports that state and the matching
 * flag is armed. FlightMode and shouldhoveronfinishclose are read at the hand-over, so changes
 * made while the hatch moves still count.
 */
#include "world/ufo_top_hatchanim.h"

#include <array>

#include "host/scene/scene_object.h"
#include "world/animator_flags.h"
#include "world/pulleyminimagnet.h"
#include "world/ufo_base.h"
#include "world/ufo_root_parent.h"
#include "world/ufo_sportsmodel_fly.h"
#include "world/ufo_top.h"

namespace game {

namespace {
using H = ufo_top_hatchanim;
constexpr std::array<AnimatorFlag<H>, 5> kFlags{{
    {"idle", &H::idle},
    {"closing", &H::closing},
    {"opening", &H::opening},
    {"closed", &H::closed},
    {"open", &H::open},
}};
}  // namespace

void ufo_top_hatchanim::on_start() {
  if (!ufotopscript || !ufobasescript || !ufosportsmodelflyscript || !anim || !uforootparentscript)
    log().error("hatch lacks one of its top, base, craft body, animator or craft root; those hand-overs are skipped",
                name());
  write_animator_flags<H>(*this, anim, kFlags, "animspeed", animspeed);
}

// The hand-over is armed at the start, but the opening state has open and idle false, so it waits
// for finishOpeningHatch. A finishclosing that is still armed cannot fire meanwhile, because
// closed is false too.
void ufo_top_hatchanim::openHatch() {
  set_animator_state<H>(*this, anim, kFlags, {&H::opening}, "animspeed", animspeed);
  finishopening = true;
}

void ufo_top_hatchanim::closeHatch() {
  set_animator_state<H>(*this, anim, kFlags, {&H::closing}, "animspeed", animspeed);
}

void ufo_top_hatchanim::finishOpeningHatch() {
  set_animator_state<H>(*this, anim, kFlags, {&H::open, &H::idle}, "animspeed", animspeed);
}

// A closing is armed here, at its end, not in closeHatch. finishclosing also defaults to true, so
// a hatch whose animator already shows closed and idle hands over without this call.
void ufo_top_hatchanim::finishClosingHatch() {
  set_animator_state<H>(*this, anim, kFlags, {&H::closed, &H::idle}, "animspeed", animspeed);
  finishclosing = true;
}

void ufo_top_hatchanim::on_frame() {
  if (!GAMEOBJECTACTIVEANDON || !anim) return;
  if (finishclosing && anim->get_bool("closed") && anim->get_bool("idle")) hand_over_closed();
  if (finishopening && anim->get_bool("open") && anim->get_bool("idle")) hand_over_open();
}

// In flight mode the flag is cleared so that the crane request goes out once per closing.
// lowergantry is set even when there is no craft root.
void ufo_top_hatchanim::hand_over_closed() {
  if (FlightMode) {
    if (uforootparentscript) uforootparentscript->BeginGantryPulleyMagnetLower(true);
    lowergantry = true;
    finishclosing = false;
    return;
  }
  // The parts are hidden through the body's own ufobasescript, while hand_over_open shows them
  // through the hatch's, so both references have to name the same base for the parts to come back.
  if (ufo_sportsmodel_fly* body = ufosportsmodelflyscript.get()) {
    body->object().set_active(true);
    if (body->ufobasescript) body->ufobasescript->setActive(false);
    // Settling with Finish_lowering_ufo does not arm finishlanding, so the body does not reopen
    // the hatch at once. It can still raise the body's crane request.
    if (shouldhoveronfinishclose)
      body->ufoHover();
    else
      body->Finish_lowering_ufo();
  }
  object().set_active(false);
  finishclosing = false;
}

// The top goes on first, so it is already switched on when its objective trigger is started with
// its object.
void ufo_top_hatchanim::hand_over_open() {
  if (ufotopscript) ufotopscript->object().set_active(true);
  if (!FlightMode) {
    if (ufotopscript) ufotopscript->setObjectiveCompleteTrigger();
    if (ufobasescript) ufobasescript->setActive(true);
  }
  object().set_active(false);
  finishopening = false;
}

void ufo_top_hatchanim::DisplayUFOHUD(bool state) {
  if (Renderer) Renderer->set_material(state ? ufohudmat : ufomat);
}

// Forwards to the magnet, and does nothing when none is set.
void ufo_top_hatchanim::beginUfoGantryProcess() {
  if (pulleyminimagnetscript) pulleyminimagnetscript->beginUfoGantryProcess();
}

void ufo_top_hatchanim::finishUfoGantryProcess() {
  if (pulleyminimagnetscript) pulleyminimagnetscript->finishUfoGantryProcess();
}

HOST_REGISTER(ufo_top_hatchanim, GameObjectBaseClass) {
  t.field("ufotopscript", &H::ufotopscript, "the closed-top model");
  t.field("ufobasescript", &H::ufobasescript, "the craft base");
  t.field("ufosportsmodelflyscript", &H::ufosportsmodelflyscript, "the craft body");
  t.field("anim", &H::anim, "the hatch's animator");
  t.field("idle", &H::idle);
  t.field("closing", &H::closing);
  t.field("opening", &H::opening);
  t.field("closed", &H::closed);
  t.field("open", &H::open);
  t.field("animspeed", &H::animspeed, "animation speed written with every state");
  t.field("finishclosing", &H::finishclosing, "a closing waits to be handed over");
  t.field("finishopening", &H::finishopening, "an opening waits to be handed over");
  t.field("shouldhoveronfinishclose", &H::shouldhoveronfinishclose, "after closing the body hovers, else settles");
  t.field("Renderer", &H::Renderer, "the hatch model's renderer");
  t.field("ufomat", &H::ufomat, "normal material");
  t.field("ufohudmat", &H::ufohudmat, "material while the cockpit display is on");
  t.field("FlightMode", &H::FlightMode, "closed in flight mode: call the crane for the craft root");
  t.field("lowergantry", &H::lowergantry, "the closed hatch called the crane in flight mode");
  t.field("pulleyminimagnetscript", &H::pulleyminimagnetscript, "optional: the crane magnet");
  t.field("uforootparentscript", &H::uforootparentscript, "the craft root");
  t.op("openHatch", &H::openHatch);
  t.op("closeHatch", &H::closeHatch);
  t.op("finishOpeningHatch", &H::finishOpeningHatch);
  t.op("finishClosingHatch", &H::finishClosingHatch);
  t.op("SetFlightMode", &H::SetFlightMode);
  t.op("DisplayUFOHUD", &H::DisplayUFOHUD);
  t.op("setLowerGantry", &H::setLowerGantry);
  t.op("beginUfoGantryProcess", &H::beginUfoGantryProcess);
  t.op("finishUfoGantryProcess", &H::finishUfoGantryProcess);
}

}  // namespace game
