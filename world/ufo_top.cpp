/*
 * Hands the craft's top over to the animated hatch; the top then stays off until the hatch has
 * opened and hand_over_open switches it back on. The hatch holds the settings that steer the
 * sequence, FlightMode and shouldhoveronfinishclose, and the top only writes them there.
 */
#include "world/ufo_top.h"

#include "game_flow/objective_complete_trigger.h"
#include "host/scene/scene_object.h"
#include "world/ufo_top_hatchanim.h"

namespace game {

void ufo_top::on_start() {
  if (!ufotophatchanimscript) log().error("craft top has no hatch; its sequences do nothing", name());
}

// Returns null when there is no hatch. The callers then skip the whole hand-over, which keeps the
// top on instead of leaving neither model shown.
ufo_top_hatchanim* ufo_top::hatch_on() {
  ufo_top_hatchanim* hatch = ufotophatchanimscript.get();
  if (!hatch) {
    log().error("craft top has no hatch to hand over to", name());
    return nullptr;
  }
  hatch->object().set_active(true);
  return hatch;
}

void ufo_top::startAnimSequence() {
  if (ufo_top_hatchanim* hatch = hatch_on()) {
    hatch->closeHatch();
    object().set_active(false);
  }
}

void ufo_top::startHatchOpenAnimSequence() {
  if (ufo_top_hatchanim* hatch = hatch_on()) {
    hatch->openHatch();
    object().set_active(false);
  }
}

// FlightMode is set before the closing starts because hand_over_closed reads it to choose between
// calling the crane and switching the body on.
void ufo_top::BeginFlightMode() {
  if (ufotophatchanimscript) ufotophatchanimscript->FlightMode = true;
  startAnimSequence();
}

void ufo_top::EndFlightMode() {
  if (ufotophatchanimscript) ufotophatchanimscript->FlightMode = false;
  startHatchOpenAnimSequence();
}

void ufo_top::setshouldhoveronclose(bool state) {
  if (ufotophatchanimscript) ufotophatchanimscript->shouldhoveronfinishclose = state;
}

// The hatch calls this right after switching the top back on, outside flight mode.
void ufo_top::setObjectiveCompleteTrigger() {
  if (objectivecompletetriggerscript) objectivecompletetriggerscript->TimedTriggerStart(&object());
}

HOST_REGISTER(ufo_top, GameObjectBaseClass) {
  t.field("ufotophatchanimscript", &ufo_top::ufotophatchanimscript, "the hatch");
  t.field("beginanimsequence", &ufo_top::beginanimsequence);
  t.field("objectivecompletetriggerscript", &ufo_top::objectivecompletetriggerscript,
          "optional: objective completed when the opened hatch hands back");
  t.op("startAnimSequence", &ufo_top::startAnimSequence);
  t.op("startHatchOpenAnimSequence", &ufo_top::startHatchOpenAnimSequence);
  t.op("BeginFlightMode", &ufo_top::BeginFlightMode);
  t.op("EndFlightMode", &ufo_top::EndFlightMode);
  t.op("setshouldhoveronclose", &ufo_top::setshouldhoveronclose);
  t.op("setObjectiveCompleteTrigger", &ufo_top::setObjectiveCompleteTrigger);
}

}  // namespace game
