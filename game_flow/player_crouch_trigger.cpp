/*
 * Changes the player's stance when a contact arrives whose switch is on. Both handlers filter for
 * the player and pass to act, which picks crouch, half-crouch or stand-up from the two trigger
 * switches. The stance lives in the rig's isCrouching and isSemiCrouching flags; act reads them to
 * skip a repeated change and sets them together with the new collider size.
 */
#include "game_flow/player_crouch_trigger.h"

#include "game_flow/player_movement.h"
#include "game_flow/player_size.h"
#include "game_flow/trigger.h"
#include "host/scene/scene_object.h"
#include "world/ufo_root_parent.h"

namespace game {

void PlayerCrouchTrigger::on_volume_enter(host::Collider& other) {
  if (onTriggerEnter && is_player_contact(other)) act(true);
}

void PlayerCrouchTrigger::on_volume_exit(host::Collider& other) {
  if (onTriggerExit && is_player_contact(other)) act(false);
}

void PlayerCrouchTrigger::act(bool entry) {
  PlayerMovement* rig = playermovementscript;
  if (!rig) {
    log().error("PlayerCrouchTrigger: no player rig (playermovementscript)", object().name);
    return;
  }
  // Crouch is tested first, so it wins when both switches are on. Each stance clears the other's
  // flag, which keeps at most one set after a change and lets the player go straight from one to
  // the other.
  if (TriggerCrouch) {
    if (rig->isCrouching) return;
    resize_player(playerboxcollider, playernavmeshobstacle, playerBoxColliderShrinkSize);
    rig->isCrouching = true;
    rig->isSemiCrouching = false;
    return;
  }
  if (TriggerSemiCrouch) {
    if (rig->isSemiCrouching) return;
    resize_player(playerboxcollider, playernavmeshobstacle, playerBoxColliderShrinkSize);
    rig->isSemiCrouching = true;
    rig->isCrouching = false;
    return;
  }
  // Only an entry switches the craft's collider off, and it does so even if the player is already
  // standing.
  if (entry && uforootparentscript)
    if (auto* box = uforootparentscript->get<host::BoxCollider>()) box->set_enabled(false);
  auto stand_up = [&](bool& flag) {
    resize_player(playerboxcollider, playernavmeshobstacle, kStandSize);
    host::Transform& t = rig->transform();
    t.set_position(t.position() + host::Vec3(0, kStandLift, 0));
    flag = false;
  };
  // The lift is added to the current position, so it must happen once per stand-up: a rig at
  // height 1 goes to 3.5. Clearing the flag ensures that, as a later contact finds neither flag
  // set and moves nothing.
  if (rig->isSemiCrouching)
    stand_up(rig->isSemiCrouching);
  else if (rig->isCrouching)
    stand_up(rig->isCrouching);
}

HOST_REGISTER(PlayerCrouchTrigger, host::Component) {
  t.field("playermovementscript", &PlayerCrouchTrigger::playermovementscript, "the player rig");
  t.field("playerboxcollider", &PlayerCrouchTrigger::playerboxcollider, "the rig's box collider");
  t.field("playernavmeshobstacle", &PlayerCrouchTrigger::playernavmeshobstacle, "the rig's navigation obstacle");
  t.field("TriggerCrouch", &PlayerCrouchTrigger::TriggerCrouch, "crouch the player");
  t.field("TriggerSemiCrouch", &PlayerCrouchTrigger::TriggerSemiCrouch, "half-crouch the player (neither: stand up)");
  t.field("onTriggerEnter", &PlayerCrouchTrigger::onTriggerEnter, "act on the player entering");
  t.field("onTriggerStay", &PlayerCrouchTrigger::onTriggerStay, "stay contacts do nothing");
  t.field("onTriggerExit", &PlayerCrouchTrigger::onTriggerExit, "act on the player leaving");
  t.field("playerBoxColliderShrinkSize", &PlayerCrouchTrigger::playerBoxColliderShrinkSize, "the crouched size");
  t.field("uforootparentscript", &PlayerCrouchTrigger::uforootparentscript, "craft root whose collider a stand-up switches off");
}

}  // namespace game
