/*
 * Throws a lever whose real state lives in the animator's parameters, which `isOff` and `isOn`
 * read. A throw changes the lamp, sound and lever at once; the craft body, objectives and story
 * event wait for `setStateOnIdle` or `setStateOffIdle`. Between the two steps the lever is neither
 * on nor off, so further throws are ignored until the idle call arrives.
 */
#include "world/hangarwall_powerswitch.h"

#include "game_flow/objective_complete_trigger.h"
#include "game_flow/scene_trigger.h"
#include "host/render/renderer.h"
#include "world/image_sequence_texture_array.h"
#include "world/physical_button.h"
#include "world/ufo_sportsmodel_fly.h"

namespace game {

namespace {
// `set_lever` turns one of these on and the rest off, so a new lever pose must be added here or it
// would not be cleared.
const char* const kLever[] = {"offidle", "onidle", "switchon", "switchoff"};
}  // namespace

void HangarWall_PowerSwitch::on_start() {
  if (!anim || !ufosportsmodelflyscript)
    log().error("power switch lacks its animator or craft body; it cannot be thrown or send the body", name());
  // The missing parts were only logged; setup goes on, and without an animator both `isOff` and
  // `isOn` stay false.
  islocked = startlocked;
  set_lever("offidle");
  SWITCH_STATE = SWITCH_OFF;
  // The lamp's own material has to be saved before the first throw replaces it, since switching
  // off puts it back.
  if (switchlight)
    if (auto* r = switchlight->get<host::Renderer>()) origmaterial = r->shared_material();
}

void HangarWall_PowerSwitch::set_lever(const char* on) {
  if (!anim) return;
  // Compares the characters, not the pointers, so the result does not depend on where the caller's
  // string is stored.
  for (const char* p : kLever) anim->set_bool(p, std::string_view(p) == on);
}

void HangarWall_PowerSwitch::set_lamp(const std::shared_ptr<host::Material>& m) {
  if (!switchlight) return;
  if (auto* r = switchlight->get<host::Renderer>()) r->set_shared_material(m);
}

// The switch passes its own object along as the source. A missing objective is logged on each
// throw that should have completed it.
void HangarWall_PowerSwitch::complete(ObjectiveCompleteTrigger* objective) {
  if (objective)
    objective->TimedTriggerStart(&object());
  else
    log().error("power switch has no objective to complete", name());
}

void HangarWall_PowerSwitch::move() {
  if (isOff()) setStateSwitchOn();
  // A throw from off has just set `switchon`, so `onidle` is false and this line does not throw
  // the lever straight back.
  if (isOn()) setStateSwitchOff();
}

void HangarWall_PowerSwitch::setStateSwitchOn() {
  // Tested here as well as in `move`, because this is also an operation that can be called
  // directly.
  if (islocked || !isOff()) return;
  set_lamp(mattochangeto);
  if (switchonsound && !switchonsound->is_playing()) switchonsound->play();
  // Clears `offidle`, which blocks a second throw while the lever travels.
  set_lever("switchon");
}

void HangarWall_PowerSwitch::setStateSwitchOff() {
  if (islocked || !isOn()) return;
  set_lamp(origmaterial);
  if (switchoffsound && !switchoffsound->is_playing()) switchoffsound->play();
  set_lever("switchoff");
}

void HangarWall_PowerSwitch::setStateOnIdle() {
  set_lever("onidle");
  if (ufo_sportsmodel_fly* body = ufosportsmodelflyscript.get()) {
    // The body's mesh collider is off for the whole flight; `setStateOffIdle` turns it on again.
    body->DisableMeshCollider();
    body->shouldfollowpath = true;
    body->PlayHoverSound();
  }
  // With the first flag set and the second clear, objective 1 completes here and objective 2 in
  // `setStateOffIdle`. The story event belongs to switching on and depends on neither flag.
  if (triggerobjcompleteonSwitchOn) complete(objectivecompletetriggerscript);
  if (scenetriggerscript) scenetriggerscript->TimedTriggerStart(&object());
  if (triggerobjcompleteonSwitchOn2) complete(objectivecompletetriggerscript2);
}

void HangarWall_PowerSwitch::setStateOffIdle() {
  set_lever("offidle");
  if (ufo_sportsmodel_fly* body = ufosportsmodelflyscript.get()) {
    body->EnableMeshCollider();
    body->finishFollowPath();
    body->StopHoverSound();
  }
  if (!triggerobjcompleteonSwitchOn) complete(objectivecompletetriggerscript);
  if (!triggerobjcompleteonSwitchOn2) {
    complete(objectivecompletetriggerscript2);
    // Tied to the second flag: when objective 2 completes on switching on, switching off leaves
    // the texture sequence locked.
    if (imageseqtexturearrayscript && imageseqtexturearrayscript->islocked) imageseqtexturearrayscript->islocked = false;
  }
}

// The switch's own lock decides, not the button's: while the switch is locked, the button keeps
// its state.
void HangarWall_PowerSwitch::unlockPhysicalButton(PhysicalButton* button) {
  if (!islocked && button) button->UnLockDoor();
}

void HangarWall_PowerSwitch::lockPhysicalButton(PhysicalButton* button) {
  if (!islocked && button) button->LockDoor();
}

// Scene values for `islocked` and `SWITCH_STATE` are replaced in `on_start`, and so is
// `origmaterial` when the lamp has a renderer.
HOST_REGISTER(HangarWall_PowerSwitch, host::Component) {
  using P = HangarWall_PowerSwitch;
  t.field("anim", &P::anim, "the lever's animator");
  t.field("islocked", &P::islocked, "a locked switch does not move");
  t.field("startlocked", &P::startlocked, "locked at scene start");
  t.field("switchlight", &P::switchlight, "lamp whose material follows the switch");
  t.field("mattochangeto", &P::mattochangeto, "lamp material while on");
  t.field("origmaterial", &P::origmaterial, "lamp material at scene start");
  t.field("SWITCH_STATE", &P::SWITCH_STATE);
  t.field("ismoving", &P::ismoving);
  t.field("switchonsound", &P::switchonsound, "switch-on sound");
  t.field("switchoffsound", &P::switchoffsound, "switch-off sound");
  t.field("ufosportsmodelflyscript", &P::ufosportsmodelflyscript, "the craft body sent along its path");
  t.field("triggerobjcompleteonSwitchOn", &P::triggerobjcompleteonSwitchOn, "objective 1 on switching on, else off");
  t.field("triggerobjcompleteonSwitchOn2", &P::triggerobjcompleteonSwitchOn2, "objective 2 on switching on, else off");
  t.field("objectivecompletetriggerscript", &P::objectivecompletetriggerscript, "objective 1");
  t.field("objectivecompletetriggerscript2", &P::objectivecompletetriggerscript2, "objective 2");
  t.field("imageseqtexturearrayscript", &P::imageseqtexturearrayscript, "texture sequence released on switching off");
  t.field("scenetriggerscript", &P::scenetriggerscript, "story event fired on switching on");
  t.op("move", &P::move);
  t.op("setStateSwitchOn", &P::setStateSwitchOn);
  t.op("setStateSwitchOff", &P::setStateSwitchOff);
  t.op("setStateOnIdle", &P::setStateOnIdle);
  t.op("setStateOffIdle", &P::setStateOffIdle);
  t.op("Unlock", &P::Unlock);
  t.op("unlockPhysicalButton", &P::unlockPhysicalButton);
  t.op("lockPhysicalButton", &P::lockPhysicalButton);
}

}  // namespace game
