/*
 * Moves the craft body between animator states and hands the craft back to its base and hatch once
 * a landing has settled. A landing takes several calls: ufoLand arms finishlanding,
 * Finish_lowering_ufo writes idle and lowered, and on_frame then sees both in the animator and
 * runs complete_landing. begingantrymagnetlower decides whether that hand-back happens or the body
 * stays on for the crane. Path flight, the hover sound and the colliders do not depend on the
 * landing state.
 */
#include "world/ufo_sportsmodel_fly.h"

#include <array>

#include "characters/navpath_manager.h"
#include "characters/navpath_node.h"
#include "world/animator_flags.h"
#include "world/path_follow.h"
#include "world/physical_button.h"
#include "world/ufo_base.h"
#include "world/ufo_top_hatchanim.h"

namespace game {

namespace {
using B = ufo_sportsmodel_fly;
// The strings are the animator's parameter names, each paired with the member that holds its copy.
// on_frame reads "idle" and "gantry_lowered" back by the same names, so renaming either one only
// here would keep a landing from completing.
constexpr std::array<AnimatorFlag<B>, 7> kFlags{{
    {"idle", &B::idle},
    {"gantry_lift_ufo", &B::gantry_lift_ufo},
    {"gantry_lower_ufo", &B::gantry_lower_ufo},
    {"gantry_lifted", &B::gantry_lifted},
    {"gantry_lowered", &B::gantry_lowered},
    {"ufo_hover", &B::ufo_hover},
    {"ufo_land", &B::ufo_land},
}};
}  // namespace

void ufo_sportsmodel_fly::on_start() { write_animator_flags<B>(*this, anim, kFlags, "animspeed", animspeed); }

void ufo_sportsmodel_fly::set_state(std::initializer_list<bool B::*> on) {
  set_animator_state<B>(*this, anim, kFlags, on, "animspeed", animspeed);
}

void ufo_sportsmodel_fly::ufoHover() { set_state({&B::ufo_hover}); }
// Arms the completion without finishing anything itself: the ufo_land state has idle and
// gantry_lowered false, so on_frame keeps waiting until Finish_lowering_ufo has set them.
void ufo_sportsmodel_fly::ufoLand() {
  set_state({&B::ufo_land});
  finishlanding = true;
}
void ufo_sportsmodel_fly::Gantry_lift_ufo() { set_state({&B::gantry_lift_ufo}); }
void ufo_sportsmodel_fly::Gantry_lower_ufo() { set_state({&B::gantry_lower_ufo}); }
void ufo_sportsmodel_fly::Finish_lifting_ufo() { set_state({&B::idle, &B::gantry_lifted}); }
// The button is looked at only at this moment, so its lowergantry has to be set before the body
// settles. The request is raised here but not withdrawn; BeginGantryPulleyMagnetLower(false) does
// that. Called with no ufoLand before it, as the hatch does after a closing, it leaves
// finishlanding unarmed and the body stays on.
void ufo_sportsmodel_fly::Finish_lowering_ufo() {
  set_state({&B::idle, &B::gantry_lowered});
  if (gantrylowerbutton && gantrylowerbutton->lowergantry) begingantrymagnetlower = true;
}

// Polls the animator rather than the bool copies. A landing that completes does not end the frame,
// so a path step still follows when shouldfollowpath is set.
void ufo_sportsmodel_fly::on_frame() {
  if (!GAMEOBJECTACTIVEANDON) return;
  if (finishlanding && anim && anim->get_bool("idle") && anim->get_bool("gantry_lowered")) complete_landing();
  if (shouldfollowpath) MoveAlongPath();
}

// finishlanding is cleared on both paths, so the completion runs once per ufoLand. With the crane
// requested, base and hatch are left alone and the body stays on.
void ufo_sportsmodel_fly::complete_landing() {
  if (!begingantrymagnetlower) {
    if (ufobasescript) ufobasescript->setActive(true);
    if (ufotophatchanimscript) ufotophatchanimscript->object().set_active(true);
    object().set_active(false);
    if (ufotophatchanimscript) ufotophatchanimscript->openHatch();
  }
  finishlanding = false;
}

void ufo_sportsmodel_fly::MoveAlongPath() { move_along_path(transform(), navpathmanscript, speed, time().delta); }

void ufo_sportsmodel_fly::setNodePositionToCurrentPos() {
  if (nodetomodify) nodetomodify->transform().set_position(transform().position());
}

// The is_playing check keeps repeated calls from restarting a hum that is already running.
void ufo_sportsmodel_fly::PlayHoverSound() {
  if (hoversound && !hoversound->is_playing()) hoversound->play();
}

void ufo_sportsmodel_fly::StopHoverSound() {
  if (hoversound && hoversound->is_playing()) hoversound->stop();
}

void ufo_sportsmodel_fly::set_mesh_collider(bool on) {
  if (auto* mc = object().get_in_children<host::MeshCollider>(true)) mc->set_enabled(on);
}

// Without a box collider nothing changes, so the mesh collider is not switched off with nothing to
// replace it. The mesh operations do not touch the box: EnableBoxCollider followed by
// EnableMeshCollider leaves both on.
void ufo_sportsmodel_fly::set_box_collider(bool on) {
  if (!ufoboxcollider) return;
  ufoboxcollider->set_enabled(on);
  set_mesh_collider(!on);
}

HOST_REGISTER(ufo_sportsmodel_fly, GameObjectBaseClass) {
  t.field("anim", &B::anim, "the body's animator");
  t.field("ufotophatchanimscript", &B::ufotophatchanimscript, "the hatch");
  t.field("ufobasescript", &B::ufobasescript, "the craft base with its part renderers");
  t.field("gantrylowerbutton", &B::gantrylowerbutton, "gantry button whose lowergantry makes the settled body call the crane");
  t.field("parentObjectToAttachTo", &B::parentObjectToAttachTo, "the magnet's attach point");
  t.field("idle", &B::idle);
  t.field("gantry_lift_ufo", &B::gantry_lift_ufo);
  t.field("gantry_lower_ufo", &B::gantry_lower_ufo);
  t.field("gantry_lifted", &B::gantry_lifted);
  t.field("gantry_lowered", &B::gantry_lowered);
  t.field("ufo_hover", &B::ufo_hover);
  t.field("ufo_land", &B::ufo_land);
  t.field("animspeed", &B::animspeed, "animation speed written with every state");
  t.field("speed", &B::speed, "path speed, units per second");
  t.field("finishlanding", &B::finishlanding, "a landing is under way");
  t.field("navpathmanobj", &B::navpathmanobj);
  t.field("navpathmanscript", &B::navpathmanscript, "the body's path");
  t.field("nodetomodify", &B::nodetomodify, "path node moved to the body when the crane lets it go");
  t.field("shouldfollowpath", &B::shouldfollowpath, "follow the path now");
  t.field("ufoboxcollider", &B::ufoboxcollider, "alternative collider");
  t.field("hoversound", &B::hoversound, "hover hum");
  t.field("begingantrymagnetlower", &B::begingantrymagnetlower, "request: the crane magnet lowers for the body");
  t.field("finishcurrentpath", &B::finishcurrentpath, "the path has been finished");
  t.op("ufoHover", &B::ufoHover);
  t.op("ufoLand", &B::ufoLand);
  t.op("Gantry_lift_ufo", &B::Gantry_lift_ufo);
  t.op("Gantry_lower_ufo", &B::Gantry_lower_ufo);
  t.op("Finish_lifting_ufo", &B::Finish_lifting_ufo);
  t.op("Finish_lowering_ufo", &B::Finish_lowering_ufo);
  t.op("FinishLandingUfo", &B::FinishLandingUfo);
  t.op("BeginGantryPulleyMagnetLower", &B::BeginGantryPulleyMagnetLower);
  t.op("MoveAlongPath", &B::MoveAlongPath);
  t.op("finishFollowPath", &B::finishFollowPath);
  t.op("setNodePositionToCurrentPos", &B::setNodePositionToCurrentPos);
  t.op("PlayHoverSound", &B::PlayHoverSound);
  t.op("StopHoverSound", &B::StopHoverSound);
  t.op("EnableMeshCollider", &B::EnableMeshCollider);
  t.op("DisableMeshCollider", &B::DisableMeshCollider);
  t.op("EnableBoxCollider", &B::EnableBoxCollider);
  t.op("DisableBoxCollider", &B::DisableBoxCollider);
}

}  // namespace game
