/*
 * Hands replacement objective texts to the player display, either when the player touches the
 * volume or when code calls TimedTriggerStart. Both paths use set_objective_texts, which the
 * complete trigger shares, and then disarm the box if asked to. A disarmed volume can be used
 * again once something enables its box, as ObjectiveCompleteTrigger does.
 */
#include "game_flow/objective_enable_trigger.h"

#include "game_flow/player_health.h"
#include "game_flow/trigger.h"

namespace game {

void set_objective_texts(player_health* hud, bool reset, const std::string& t1, const std::string& t2,
                         const std::string& t3) {
  // A null display is passed over silently here; reporting it is left to the caller.
  if (!reset || !hud) return;
  hud->resetAndChangeObjText(true);
  // All three lines are handed over, so a text left empty is passed on as empty rather than
  // skipped.
  hud->PrepObjective1Text(t1);
  hud->PrepObjective2Text(t2);
  hud->PrepObjective3Text(t3);
}

// Runs whether or not the box is armed. A missing display is logged only if texts were to be set,
// and the disarm below still follows.
void ObjectiveEnableTrigger::TimedTriggerStart(host::SceneObject*) {
  if (resetandchangeobjtext && !playerhealthscript)
    log().error("ObjectiveEnableTrigger: no player display (playerhealthscript) to set the texts on", object().name);
  set_objective_texts(playerhealthscript, resetandchangeobjtext, objtext1, objtext2, objtext3);
  if (disableonfinish && own_box_armed(*this)) disarm_own_box(*this);
}

void ObjectiveEnableTrigger::contact(host::Collider& other) {
  // Switching the box off reports the exit of whoever stands inside: a
  // disarmed volume ignores it.
  if (!own_box_armed(*this) || !is_player_contact(other)) return;
  set_objective_texts(playerhealthscript, resetandchangeobjtext, objtext1, objtext2, objtext3);
  // Disarming also happens when resetandchangeobjtext is off and no text was set.
  if (disableonfinish) disarm_own_box(*this);
}

HOST_REGISTER(ObjectiveEnableTrigger, host::Component) {
  t.field("onTriggerEnter", &ObjectiveEnableTrigger::onTriggerEnter, "act on the player entering");
  t.field("onTriggerStay", &ObjectiveEnableTrigger::onTriggerStay, "act on the player staying");
  t.field("onTriggerExit", &ObjectiveEnableTrigger::onTriggerExit, "act on the player leaving");
  t.field("playerhealthscript", &ObjectiveEnableTrigger::playerhealthscript, "the player display");
  t.field("disableonfinish", &ObjectiveEnableTrigger::disableonfinish, "disarm the volume after acting");
  t.field("resetandchangeobjtext", &ObjectiveEnableTrigger::resetandchangeobjtext, "replace the objective texts");
  t.field("objtext1", &ObjectiveEnableTrigger::objtext1, "new text of objective line 1");
  t.field("objtext2", &ObjectiveEnableTrigger::objtext2, "new text of objective line 2");
  t.field("objtext3", &ObjectiveEnableTrigger::objtext3, "new text of objective line 3");
  t.op("TimedTriggerStart", &ObjectiveEnableTrigger::TimedTriggerStart);
}

}  // namespace game
