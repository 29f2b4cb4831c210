/*
 * Completes an objective line in one of two ways: the player touches the volume, or other code
 * calls TimedTriggerStart. Both run complete(), which updates the display and then fires or arms
 * the next enable trigger. Only the call from code goes on to the scene exit and the story event,
 * and only it is counted.
 */
#include "game_flow/objective_complete_trigger.h"

#include "game_flow/objective_enable_trigger.h"
#include "game_flow/player_health.h"
#include "game_flow/scene_load_trigger.h"
#include "game_flow/scene_trigger.h"
#include "game_flow/trigger.h"

namespace game {

// insert() reports true only for a new message, so repeated contacts log each distinct problem
// once for this object's lifetime.
void ObjectiveCompleteTrigger::report_once(const std::string& what) {
  if (reported_.insert(what).second) log().error("ObjectiveCompleteTrigger: " + what, object().name);
}

void ObjectiveCompleteTrigger::complete() {
  // Must come before the completion below: this step clears the display's completion marks and
  // would otherwise wipe the new one.
  set_objective_texts(playerhealthscript, resetandchangeobjtext, objtext1, objtext2, objtext3);
  if (!playerhealthscript) {
    report_once("no player display (playerhealthscript): the objective is not completed");
  } else {
    // A missing line is reported, but the display is still called.
    if (!ObjectiveTextToApplyTo) report_once("no objective line (ObjectiveTextToApplyTo) to complete");
    playerhealthscript->ChangeObjectiveToComplete(ObjectiveTextToApplyTo, TimeToFade);
  }
  // Reached even without a display, so the story chain continues after that error.
  if (!objentrigger) return;
  // Firing applies the next trigger's texts now; arming only enables its box, so it waits for the
  // player. A next trigger without a box collider is left as it is.
  if (usetimedtrigger)
    objentrigger->TimedTriggerStart(&object());
  else if (auto* box = objentrigger->get<host::BoxCollider>())
    box->set_enabled(true);
}

// Needs no armed box, so it also works on an object whose volume is off or absent.
void ObjectiveCompleteTrigger::TimedTriggerStart(host::SceneObject* other) {
  ++fired_count_;
  last_cause_.reset(other);
  complete();
  // Fired after complete(), so the display has its changes before the scene exit and the story
  // event run.
  if (sceneloadtriggeronfinish) sceneloadtriggeronfinish->TimedTriggerStart(&object());
  if (scenetriggerobjonfinish) scenetriggerobjonfinish->TimedTriggerStart(&object());
  // The box may already be off on this path, hence the check before disarming.
  if (disableonfinish && own_box_armed(*this)) disarm_own_box(*this);
}

// With disableonfinish off, every accepted player contact completes the objective again.
void ObjectiveCompleteTrigger::contact(host::Collider& other) {
  if (!own_box_armed(*this) || !is_player_contact(other)) return;
  complete();
  if (disableonfinish) disarm_own_box(*this);
}

HOST_REGISTER(ObjectiveCompleteTrigger, host::Component) {
  t.field("onTriggerEnter", &ObjectiveCompleteTrigger::onTriggerEnter, "act on the player entering");
  t.field("onTriggerStay", &ObjectiveCompleteTrigger::onTriggerStay, "act on the player staying");
  t.field("onTriggerExit", &ObjectiveCompleteTrigger::onTriggerExit, "act on the player leaving");
  t.field("ObjectiveTextToApplyTo", &ObjectiveCompleteTrigger::ObjectiveTextToApplyTo, "the objective line to complete");
  t.field("TimeToFade", &ObjectiveCompleteTrigger::TimeToFade, "seconds from completion to the start of the fade");
  t.field("playerhealthscript", &ObjectiveCompleteTrigger::playerhealthscript, "the player display");
  t.field("disableonfinish", &ObjectiveCompleteTrigger::disableonfinish, "disarm the volume after acting");
  t.field("resetandchangeobjtext", &ObjectiveCompleteTrigger::resetandchangeobjtext, "also replace the objective texts");
  t.field("usetimedtrigger", &ObjectiveCompleteTrigger::usetimedtrigger, "fire the next enable trigger rather than arm it");
  t.field("objentrigger", &ObjectiveCompleteTrigger::objentrigger, "the next objective-enable trigger");
  t.field("sceneloadtriggeronfinish", &ObjectiveCompleteTrigger::sceneloadtriggeronfinish, "scene exit fired from code");
  t.field("scenetriggerobjonfinish", &ObjectiveCompleteTrigger::scenetriggerobjonfinish, "story event fired from code");
  t.field("objtext1", &ObjectiveCompleteTrigger::objtext1, "replacement text of objective line 1");
  t.field("objtext2", &ObjectiveCompleteTrigger::objtext2, "replacement text of objective line 2");
  t.field("objtext3", &ObjectiveCompleteTrigger::objtext3, "replacement text of objective line 3");
  t.op("TimedTriggerStart", &ObjectiveCompleteTrigger::TimedTriggerStart);
}

}  // namespace game
