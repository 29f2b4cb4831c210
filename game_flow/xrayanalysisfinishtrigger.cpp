/*
 * Ends the analysis sequence by landing the craft and passing control to the volumes that come
 * next. contact() runs the whole step in one go: landing, arming the two follow-up volumes, then
 * disarming itself if asked. Arming works on a component's own box through the shared helpers, and
 * contact() tests that same state first, so a disarmed volume ignores the player until
 * EnableTrigger() is called.
 */
#include "game_flow/xrayanalysisfinishtrigger.h"

#include "game_flow/objective_complete_trigger.h"
#include "game_flow/trigger.h"
#include "host/scene/scene_object.h"
#include "world/physical_button.h"
#include "world/ufo_sportsmodel_fly.h"
#include "world/ufo_top.h"
#include "world/ufo_top_hatchanim.h"

namespace game {

void xrayanalysisfinishtrigger::on_start() {
  if (startdisabled) disarm_own_box(*this);
}

void xrayanalysisfinishtrigger::EnableTrigger() { arm_own_box(*this); }

void xrayanalysisfinishtrigger::contact(host::Collider& other) {
  if (!own_box_armed(*this) || !is_player_contact(other)) return;
  // A missing craft model is logged but doesn't stop the step: the follow-up volumes are still
  // armed, so the sequence can go on.
  if (ufosportsmodelflyscript)
    ufosportsmodelflyscript->ufoLand();
  else
    log().error("xrayanalysisfinishtrigger: no craft model (ufosportsmodelflyscript) to land", object().name);
  // The two links have different types, so both are cast to the common base to share one loop. An
  // empty link stays null through the cast and is skipped.
  for (host::Component* c : {static_cast<host::Component*>(triggerscripttoenable.get()),
                             static_cast<host::Component*>(objectivecompletetriggertoenable.get())})
    if (c) arm_own_box(*c);
  // With disableonfinish off the volume stays armed, and a later accepted contact repeats the
  // landing and the arming.
  if (disableonfinish) disarm_own_box(*this);
}

HOST_REGISTER(xrayanalysisfinishtrigger, host::Component) {
  t.field("ufotopscript", &xrayanalysisfinishtrigger::ufotopscript, "not read");
  t.field("ufosportsmodelflyscript", &xrayanalysisfinishtrigger::ufosportsmodelflyscript, "the craft model to land");
  t.field("ufotophatchanimscript", &xrayanalysisfinishtrigger::ufotophatchanimscript, "not read");
  t.field("buttonscript", &xrayanalysisfinishtrigger::buttonscript, "not read");
  t.field("triggerscripttoenable", &xrayanalysisfinishtrigger::triggerscripttoenable, "the next volume, armed");
  t.field("objectivecompletetriggertoenable", &xrayanalysisfinishtrigger::objectivecompletetriggertoenable,
          "the objective completion volume, armed");
  t.field("ontriggerenter", &xrayanalysisfinishtrigger::ontriggerenter, "act on the player entering");
  t.field("ontriggerstay", &xrayanalysisfinishtrigger::ontriggerstay, "act while the player stays");
  t.field("ontriggerexit", &xrayanalysisfinishtrigger::ontriggerexit, "act on the player leaving");
  t.field("disableonfinish", &xrayanalysisfinishtrigger::disableonfinish, "disarm after acting");
  t.field("startdisabled", &xrayanalysisfinishtrigger::startdisabled, "disarmed at scene start");
  t.op("EnableTrigger", &xrayanalysisfinishtrigger::EnableTrigger);
}

}  // namespace game
