/*
 * Switches the held folder's view object on and off, hides the ammunition display while doing so,
 * and registers the class's fields and operations by name. Nothing here runs per frame: on_start
 * finds the player rig, and the rest happens when a caller asks.
 */
#include "weapons/v_briefingfolder.h"

#include "game_flow/player_movement.h"
#include "game_flow/scene_trigger.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "weapons/view_display.h"

namespace game {

void v_briefingfolder::on_start() {
  MovingCharController.reset(world().find_component<PlayerMovement>());
  anim_.reset(get<host::Animator>());
}

void v_briefingfolder::Show() {
  view_object().set_active(true);
  // The animator is looked up on each call, so Show does not depend on on_start having run, and a
  // view without an animator is still shown.
  if (auto* a = get<host::Animator>()) a->set_bool("isidle", true);
  hide_ammo_display(playerhealth);
}

// Changes the view object alone; the ammunition display that Show hid stays hidden until other
// code shows it.
void v_briefingfolder::Hide() { view_object().set_active(false); }

void v_briefingfolder::ShowRenderer() { set_view_renderer(view_object(), true); }
void v_briefingfolder::HideRenderer() { set_view_renderer(view_object(), false); }

void v_briefingfolder::setSceneObjTrigger(SceneTrigger* trigger) { scenetrigger.reset(trigger); }

// The quoted names are the keys for lookup by name, so renaming a member in C++ should leave its
// string as it is.
HOST_REGISTER(v_briefingfolder, host::Component) {
  using F = v_briefingfolder;
  t.field("playerhealth", &F::playerhealth, "the display whose ammunition texts and icon Show hides");
  t.field("MovingCharController", &F::MovingCharController, "the player rig; found at start");
  t.field("viewobject", &F::viewobject, "switched by Show and Hide; unset: the view's own object");
  t.field("scenetrigger", &F::scenetrigger, "stored; drives nothing");
  t.field("timetoidle", &F::timetoidle, "drives nothing");
  t.field("followcamerapantilt", &F::followcamerapantilt, "drives nothing");
  t.field("attachmentlook", &F::attachmentlook, "drives nothing");
  t.field("npc_right_hand_attachment", &F::npc_right_hand_attachment);
  t.field("player_left_hand_bone", &F::player_left_hand_bone);
  t.op("Show", &F::Show);
  t.op("Hide", &F::Hide);
  t.op("ShowRenderer", &F::ShowRenderer);
  t.op("HideRenderer", &F::HideRenderer);
  t.op("setSceneObjTrigger", &F::setSceneObjTrigger);
  t.op("AlignNPCRightHandToPlayerLeftHand", &F::AlignNPCRightHandToPlayerLeftHand);
  t.op("UnAlignNPCRightHandToPlayerLeftHand", &F::UnAlignNPCRightHandToPlayerLeftHand);
}

}  // namespace game
