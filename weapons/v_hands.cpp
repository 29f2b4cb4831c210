/*
 * Drives the hands through scripted scenes by setting animator parameters, and moves them between
 * the camera and the rig's anchor. A scene starts with setSceneObjTrigger and an animation call
 * such as ExtendArmForAllerginShot or presshudButton; the two Finish methods reset the parameters
 * and fire the stored trigger. Where the hands hang depends on followcamerapantilt, which hang()
 * compares with two bookkeeping flags on each frame, so that a change moves the hands once. The
 * display methods in between swap panels and pass the press on to the craft's objects.
 */
#include "weapons/v_hands.h"

#include "game_flow/objective_complete_trigger.h"
#include "game_flow/overlaypanel.h"
#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "game_flow/scene_trigger.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "weapons/view_display.h"
#include "world/ufo_arches_renderer.h"
#include "world/ufo_pilotseat.h"
#include "world/ufo_root_parent.h"

namespace game {

void v_hands::on_start() {
  // Replaces whatever the field held before with the rig found in the world.
  MovingCharController.reset(world().find_component<PlayerMovement>());
  anim_.reset(get<host::Animator>());
}

// The four animator helpers tolerate a missing animator: writes do nothing and reads give false or
// 0. Without one, the shot timer in on_frame therefore never runs.
void v_hands::set_anim_bool(const char* name, bool on) {
  if (auto* a = get<host::Animator>()) a->set_bool(name, on);
}
void v_hands::set_anim_int(const char* name, int value) {
  if (auto* a = get<host::Animator>()) a->set_int(name, value);
}
bool v_hands::anim_bool(const char* name) const {
  auto* a = get<host::Animator>();
  return a && a->get_bool(name);
}
int v_hands::anim_int(const char* name) const {
  auto* a = get<host::Animator>();
  return a ? a->get_int(name) : 0;
}

void v_hands::Show() {
  view_object().set_active(true);
  hide_ammo_display(playerhealth);
}

// With viewobject unset this deactivates the hands' own object, so hands that must return to the
// camera should do so first, as FinishShotAnim does.
void v_hands::Hide() { view_object().set_active(false); }

void v_hands::ShowRenderer() { set_view_renderer(view_object(), true); }
void v_hands::HideRenderer() { set_view_renderer(view_object(), false); }

void v_hands::startAdmire() { set_anim_bool("admire", true); }
void v_hands::finishAdmire() { set_anim_bool("admire", false); }

void v_hands::setSceneObjTrigger(SceneTrigger* trigger) { scenetrigger.reset(trigger); }

// Angles and position matter only to the flight-mode button pose in anchor_pose. That pose is read
// once, when hang() attaches the hands to the anchor, so give both before then. Nothing in this
// class clears the two "set" flags, so given values also apply to later presses.
void v_hands::SetEulerAngles(host::Vec3 angles) {
  PlayerHandAngles = angles;
  playerhandanglesset = true;
}
void v_hands::SetPosition(host::Vec3 position) {
  PlayerHandPos = position;
  playerhandposset = true;
}

// ---------------------------------------------------------------- the shot

void v_hands::ExtendArmForAllerginShot() {
  // The shot runs through allergin_shot_state: 1 extends the arm, 2 holds it out, 3 retracts it,
  // and 0 ends the sequence together with the allergin_shot flag.
  set_anim_bool("admire", false);
  set_anim_bool("allergin_shot", true);
  set_anim_int("allergin_shot_state", 1);
}

void v_hands::SetArmIdleForAllerginShot() {
  // State 2 is what on_frame waits for before it counts the hold.
  set_anim_int("allergin_shot_state", 2);
  // Restarts the count from one frame's time instead of the last shot's total. With timetoidle 10
  // and steady frames of 0.5 s it starts at 0.5 and reaches 10 after 19 further frames.
  timeelapsed = time().delta;
}

// Leaving state 2 also stops the hold timer in on_frame, whether this is called from there or
// earlier by other code.
void v_hands::RetractArmFromAllerginShot() { set_anim_int("allergin_shot_state", 3); }

void v_hands::FinishShotAnim() {
  attachmentlook = false;
  set_anim_bool("allergin_shot", false);
  set_anim_int("allergin_shot_state", 0);
  // Must be set before hang() below, which returns the hands to the camera only while this flag is
  // true.
  followcamerapantilt = true;
  // Back on the camera, the scientist's arms hittable again, before the
  // stored event runs: giving the weapons back hides the hands, and hidden
  // hands would never hang back.
  hang();
  fire_stored_trigger();
}

// Passes the hands' object as the argument. The reference is kept after firing, so a later
// scripted animation fires the same event unless setSceneObjTrigger replaces it.
void v_hands::fire_stored_trigger() {
  if (scenetrigger) scenetrigger->TimedTriggerStart(&object());
}

// ---------------------------------------------------------------- presses

void v_hands::presshudButton() {
  // Each press method writes the flags of the other scripted animations as well, so that two of
  // them are never requested at once.
  set_anim_bool("admire", false);
  set_anim_bool("press_button_hud", true);
  set_anim_bool("press_omicron_mode_hud", false);
  set_anim_bool("allergin_shot", false);
}

// Both flight-mode presses share one animator flag; omicron_button_state tells them apart, 1 for
// the ordinary press and 2 for the glitching one.
void v_hands::press_omicron(int state) {
  set_anim_bool("admire", false);
  set_anim_bool("press_button_hud", false);
  set_anim_bool("press_omicron_mode_hud", true);
  set_anim_int("omicron_button_state", state);
  set_anim_bool("allergin_shot", false);
}
void v_hands::pressOmicronhudButton() { press_omicron(1); }
void v_hands::pressOmicronhudButtonglitch() { press_omicron(2); }

void v_hands::FinishPressHudButtonAnim() {
  set_anim_bool("admire", false);
  set_anim_bool("press_button_hud", false);
  set_anim_bool("press_omicron_mode_hud", false);
  set_anim_int("omicron_button_state", 0);
  set_anim_bool("allergin_shot", false);
  // Only the flag changes here; the move back to the camera is made by hang() in on_frame.
  followcamerapantilt = true;
  // With no stored event the glitch sound is skipped too, as it belongs to the event's start.
  if (!scenetrigger) return;
  // A sound that is already playing is left to run on instead of being started again.
  if (ufopilotseatscript && ufopilotseatscript->glitchsoundeffect &&
      !ufopilotseatscript->glitchsoundeffect->is_playing())
    ufopilotseatscript->glitchsoundeffect->play();
  fire_stored_trigger();
}

namespace {
// Panels are optional, so the two helpers skip unset ones and callers need no checks of their own.
void alpha(overlaypanel* p, float a) {
  if (p) p->SetImageAlpha(a);
}
void image(overlaypanel* p, const std::shared_ptr<host::Sprite>& s) {
  if (p) p->SetImage(s);
}
}  // namespace

// The ordinary and pressed panels exchange alpha 1 and 0, so one of the pair is visible at a time.
// The arches get the matching highlight.
void v_hands::setHudRow3Pressed() {
  alpha(overlaypanelselectedscript, 1);
  alpha(overlaypanelscript, 0);
  if (ufoarchesrendererscript) ufoarchesrendererscript->setHUDRow3HighlightedMaterial();
}
void v_hands::setHudRow3UnPressed() {
  alpha(overlaypanelselectedscript, 0);
  alpha(overlaypanelscript, 1);
  // Both rows go back to the same plain material, so releasing either row also ends a highlight
  // set for the other.
  if (ufoarchesrendererscript) ufoarchesrendererscript->setHUDMaterial();
}
void v_hands::setHudRow2Pressed() {
  alpha(overlaypanelscriptselectedrow2, 1);
  alpha(overlaypanelscriptrow2, 0);
  if (ufoarchesrendererscript) ufoarchesrendererscript->setHUDRow2HighlightedMaterial();
}
void v_hands::setHudRow2UnPressed() {
  alpha(overlaypanelscriptselectedrow2, 0);
  alpha(overlaypanelscriptrow2, 1);
  if (ufoarchesrendererscript) ufoarchesrendererscript->setHUDMaterial();
}

// New sprites go to the ordinary and the pressed panel of each pair; otherwise the next alpha swap
// of row 3 would bring back the old image. The glow and the objective follow, each skipped when
// its object is unset.
void v_hands::PressInitializeReactorButton() {
  image(overlaypanelscript, spriteimage);
  image(overlaypanelselectedscript, spriteimageselected);
  image(overlaypaneltexttochange1script, texttochangespriteimage1);
  image(overlaypaneltexttochangeselected1script, texttochangespriteimageselected1);
  image(overlaypaneltexttochange2script, texttochangespriteimage2);
  image(overlaypaneltexttochangeselected2script, texttochangespriteimageselected2);
  if (ufopilotseatscript) ufopilotseatscript->ActivateReactorGlow();
  if (objectivecompletetriggerscript) objectivecompletetriggerscript->TimedTriggerStart(&object());
}

// Both row 2 panels change together, so the new image stays when setHudRow2UnPressed swaps them
// back.
void v_hands::set_omicron_images() {
  if (overlaypanelscriptrow2) overlaypanelscriptrow2->SetImageOmicron(OmicronImage);
  if (overlaypanelscriptselectedrow2) overlaypanelscriptselectedrow2->SetImageOmicron(OmicronSelectedImage);
}

void v_hands::PressOmicronModeButton() {
  set_omicron_images();
  // The panels have changed by now even when there is no craft root; only the flight calls need
  // it.
  if (!uforootparentscript) return;
  uforootparentscript->ToggleFlightMode();
  uforootparentscript->LockFlightMode(true);
  uforootparentscript->ToggleMovement(true);
}

void v_hands::PressOmicronModeButtonGlitch() {
  set_omicron_images();
  // The glitching press raises a flag on the craft root and leaves flight mode, its lock and
  // movement alone.
  if (uforootparentscript) uforootparentscript->playhudglitcheffect = true;
}

// ---------------------------------------------------------------- every frame

host::Vec3 v_hands::NPCBoneAttachmentLookAt(const host::Transform& attachment, const host::Transform& target) {
  // The offset between the two is taken first, then turned into the attachment's axes. An
  // unrotated attachment at (1, 0, 0) with a target at (3, 0, 0) gives (2, 0, 0).
  return attachment.inverse_transform_direction(target.position() - attachment.position());
}

// The flight-mode pose needs both mode flags, so it is tested first; pressomicronbuttonmode alone
// falls through to the last pose. Position and angles default separately: with only SetPosition
// called, the result is PlayerHandPos with angles (-30, 0, 0).
HandsPose v_hands::anchor_pose() const {
  if (pressbuttonmode && pressomicronbuttonmode)
    return {playerhandposset ? PlayerHandPos : kHangPosition,
            playerhandanglesset ? PlayerHandAngles : host::Vec3{-30, 0, 0}};
  if (pressbuttonmode) return {kHangPosition, {-25, 0, 0}};
  return {kHangPosition, {20, -15, 0}};
}

void v_hands::on_frame() {
  if (attachmentlook && npc_right_hand_attachment)
    NPCBoneAttachmentLookAt(transform(), npc_right_hand_attachment->transform());

  // The animator's own parameters are the state here, so the hold counts only between
  // SetArmIdleForAllerginShot and the retraction.
  if (anim_bool("allergin_shot") && anim_int("allergin_shot_state") == 2) {
    timeelapsed += time().delta;
    if (timeelapsed >= timetoidle) {
      // Sets state 3, so this branch does not run again on the next frame and the scientist is
      // told once per hold.
      RetractArmFromAllerginShot();
      if (npcscientist) npcscientist->call("setFinishGivePlayerShot");
    }
  }
  // Runs on each frame, since followcamerapantilt may be changed from outside at any time; it
  // comes last so that it sees this frame's changes.
  hang();
}

// Two flags remember which side the hands are on. At the start both are false and the hands stay
// put. When followcamerapantilt turns false, the second branch attaches them to the anchor and
// sets both flags, which blocks a repeat. When it turns true again, the first branch returns them
// to the camera and clears both, ready for the next scene.
void v_hands::hang() {
  if (followcamerapantilt && restoreplayerhands) {
    // The flags are cleared only once a camera is found, so without one the return is tried again
    // on the next call.
    if (host::SceneObject* camera = world().find_with_tag("MainCamera")) {
      if (MovingCharController) MovingCharController->playerhands_ref_attached = false;
      initializeplayerhands = false;
      restoreplayerhands = false;
      // The false argument means the world pose is not kept; the local position and angles set
      // next decide where the hands sit.
      transform().set_parent(&camera->transform(), false);
      transform().set_local_position(kHangPosition);
      transform().set_local_euler_angles({0, 0, 0});
    }
    if (npcscientist) {
      // The scientist is held as a plain component, so its operations are reached by name, and
      // these strings must match the names it registers.
      npcscientist->call("EnableRightArmBoneColliders");
      npcscientist->call("EnableLeftArmBoneColliders");
    }
  } else if (!followcamerapantilt && !initializeplayerhands) {
    host::SceneObject* anchor = world().find_with_tag("PlayerHandsRot");
    // Leaves before any flag changes, so the attachment is tried again on the next frame.
    if (!anchor) return;
    initializeplayerhands = true;
    if (MovingCharController) MovingCharController->playerhands_ref_attached = true;
    restoreplayerhands = true;
    // The mode flags are read at this moment only. Changing them while the hands hang on the
    // anchor has no effect until the next attachment, so set them before clearing
    // followcamerapantilt.
    const HandsPose pose = anchor_pose();
    transform().set_parent(&anchor->transform(), false);
    transform().set_local_position(pose.position);
    transform().set_local_euler_angles(pose.angles);
  }
}

// Operations listed here can be called by name, which the clips' events depend on. SetEulerAngles
// and SetPosition have no entry and are reached from C++.
HOST_REGISTER(v_hands, host::Component) {
  using H = v_hands;
  t.field("playerhealth", &H::playerhealth, "the display whose ammunition texts and icon Show hides");
  t.field("MovingCharController", &H::MovingCharController, "the player rig; found at start");
  t.field("viewobject", &H::viewobject, "switched by Show and Hide; unset: the view's own object");
  t.field("scenetrigger", &H::scenetrigger, "the story event that the end of a scripted animation fires");
  t.field("followcamerapantilt", &H::followcamerapantilt, "the hands hang on the camera");
  t.field("initializeplayerhands", &H::initializeplayerhands, "the hands have been hung on the anchor");
  t.field("restoreplayerhands", &H::restoreplayerhands, "the hands must go back to the camera");
  t.field("pressbuttonmode", &H::pressbuttonmode, "anchor pose: a display button");
  t.field("pressomicronbuttonmode", &H::pressomicronbuttonmode, "anchor pose, with pressbuttonmode: the flight-mode button");
  t.field("PlayerHandAngles", &H::PlayerHandAngles, "angles of the flight-mode button pose");
  t.field("PlayerHandPos", &H::PlayerHandPos, "position of the flight-mode button pose");
  t.field("playerhandanglesset", &H::playerhandanglesset, "the angles have been given");
  t.field("playerhandposset", &H::playerhandposset, "the position has been given");
  t.field("shouldsethandsangle", &H::shouldsethandsangle, "the story event gave angles");
  t.field("shouldsethandspos", &H::shouldsethandspos, "the story event gave a position");
  t.field("timetoidle", &H::timetoidle, "seconds the arm is held out for the shot");
  t.field("timeelapsed", &H::timeelapsed, "time the arm has been held out");
  t.field("npcscientist", &H::npcscientist, "the scientist who gives the shot; may be unset");
  t.field("ufopilotseatscript", &H::ufopilotseatscript, "the craft's pilot seat");
  t.field("uforootparentscript", &H::uforootparentscript, "the craft root");
  t.field("ufoarchesrendererscript", &H::ufoarchesrendererscript, "the craft's arches");
  t.field("objectivecompletetriggerscript", &H::objectivecompletetriggerscript, "fired by the reactor button");
  t.field("overlaypanelscript", &H::overlaypanelscript, "row 3 panel");
  t.field("overlaypanelselectedscript", &H::overlaypanelselectedscript, "row 3 pressed panel");
  t.field("overlaypanelscriptrow2", &H::overlaypanelscriptrow2, "row 2 panel");
  t.field("overlaypanelscriptselectedrow2", &H::overlaypanelscriptselectedrow2, "row 2 pressed panel");
  t.field("overlaypaneltexttochange1script", &H::overlaypaneltexttochange1script, "text panel 1");
  t.field("overlaypaneltexttochangeselected1script", &H::overlaypaneltexttochangeselected1script, "text panel 1 pressed");
  t.field("overlaypaneltexttochange2script", &H::overlaypaneltexttochange2script, "text panel 2");
  t.field("overlaypaneltexttochangeselected2script", &H::overlaypaneltexttochangeselected2script, "text panel 2 pressed");
  t.field("spriteimage", &H::spriteimage);
  t.field("spriteimageselected", &H::spriteimageselected);
  t.field("texttochangespriteimage1", &H::texttochangespriteimage1);
  t.field("texttochangespriteimageselected1", &H::texttochangespriteimageselected1);
  t.field("texttochangespriteimage2", &H::texttochangespriteimage2);
  t.field("texttochangespriteimageselected2", &H::texttochangespriteimageselected2);
  t.field("OmicronImage", &H::OmicronImage);
  t.field("OmicronSelectedImage", &H::OmicronSelectedImage);
  t.field("attachmentlook", &H::attachmentlook, "the scientist's hand attachment is being looked at");
  t.field("npc_right_hand_attachment", &H::npc_right_hand_attachment);
  t.field("player_left_hand_bone", &H::player_left_hand_bone);
  t.op("Show", &H::Show);
  t.op("Hide", &H::Hide);
  t.op("startAdmire", &H::startAdmire);
  t.op("finishAdmire", &H::finishAdmire);
  t.op("setSceneObjTrigger", &H::setSceneObjTrigger);
  t.op("ExtendArmForAllerginShot", &H::ExtendArmForAllerginShot);
  t.op("presshudButton", &H::presshudButton);
  t.op("pressOmicronhudButton", &H::pressOmicronhudButton);
  t.op("pressOmicronhudButtonglitch", &H::pressOmicronhudButtonglitch);
  t.op("RetractArmFromAllerginShot", &H::RetractArmFromAllerginShot);
  t.op("SetArmIdleForAllerginShot", &H::SetArmIdleForAllerginShot);
  t.op("FinishShotAnim", &H::FinishShotAnim);
  t.op("FinishPressHudButtonAnim", &H::FinishPressHudButtonAnim);
  t.op("setHudRow3Pressed", &H::setHudRow3Pressed);
  t.op("setHudRow3UnPressed", &H::setHudRow3UnPressed);
  t.op("setHudRow2Pressed", &H::setHudRow2Pressed);
  t.op("setHudRow2UnPressed", &H::setHudRow2UnPressed);
  t.op("PressInitializeReactorButton", &H::PressInitializeReactorButton);
  t.op("PressOmicronModeButton", &H::PressOmicronModeButton);
  t.op("PressOmicronModeButtonGlitch", &H::PressOmicronModeButtonGlitch);
  t.op("AlignNPCRightHandToPlayerLeftHand", &H::AlignNPCRightHandToPlayerLeftHand);
  t.op("UnAlignNPCRightHandToPlayerLeftHand", &H::UnAlignNPCRightHandToPlayerLeftHand);
  t.op("ShowRenderer", &H::ShowRenderer);
  t.op("HideRenderer", &H::HideRenderer);
}

}  // namespace game
