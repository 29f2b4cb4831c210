/*
 * Turns contacts with the player or an NPC into immediate switching of three other volumes and
 * into deferred resizing of the player. The enter and exit handlers arm or disarm the others at
 * once but only leave a shrink or grow request, which on_frame carries out through resize_player
 * and then clears. One request therefore gives one resize, however many frames the player stays
 * inside.
 */
#include "game_flow/player_collider_trigger.h"

#include "game_flow/player_size.h"
#include "game_flow/trigger.h"

namespace game {

// An unset reference or an object without a box collider is skipped, so fewer than three volumes
// may be wired up.
void PlayerColliderTrigger::arm_others(bool on) {
  for (host::SceneObject* o : {otherTrigger1.get(), otherTrigger2.get(), otherTrigger3.get()})
    if (o)
      if (auto* box = o->get<host::BoxCollider>()) box->set_enabled(on);
}

void PlayerColliderTrigger::on_volume_enter(host::Collider& other) {
  const bool is_player = is_player_contact(other);
  if (!is_player && !is_npc_contact(other)) return;
  arm_others(false);
  playerornpcinsidetrigger = true;
  if (is_player) shrinkplayerboxcollider = true;
}

void PlayerColliderTrigger::on_volume_stay(host::Collider& other) {
  // There is one flag for all occupants, so an exit clears it even if someone else remains. The
  // next stay contact of whoever is left sets it again, but does not disarm the other volumes a
  // second time.
  if (is_player_contact(other) || is_npc_contact(other)) playerornpcinsidetrigger = true;
}

void PlayerColliderTrigger::on_volume_exit(host::Collider& other) {
  const bool is_player = is_player_contact(other);
  if (!is_player && !is_npc_contact(other)) return;
  arm_others(true);  // the first to leave re-arms them
  playerornpcinsidetrigger = false;
  if (is_player) growplayerboxcollider = true;
}

void PlayerColliderTrigger::on_frame() {
  closedoortimer = !playerornpcinsidetrigger;
  if (shouldshrinkplayerboundingbox && shrinkplayerboxcollider) {
    resize_player(playerBoxCollider, playernavmeshobst, kShrinkSize);
    shrinkplayerboxcollider = false;
  }
  // Growing is tested after shrinking. If the player enters and leaves between two frames and both
  // switches are on, both requests run here and the width ends at 1.750176, not 1.550176.
  if (shouldgrowplayerboundingbox && growplayerboxcollider) {
    resize_player(playerBoxCollider, playernavmeshobst, kGrowSize);
    growplayerboxcollider = false;
  }
}

HOST_REGISTER(PlayerColliderTrigger, host::Component) {
  t.field("otherTrigger1", &PlayerColliderTrigger::otherTrigger1, "volume disarmed while someone is inside");
  t.field("otherTrigger2", &PlayerColliderTrigger::otherTrigger2, "volume disarmed while someone is inside");
  t.field("otherTrigger3", &PlayerColliderTrigger::otherTrigger3, "volume disarmed while someone is inside");
  t.field("player", &PlayerColliderTrigger::player, "not read");
  t.field("playerBoxCollider", &PlayerColliderTrigger::playerBoxCollider, "the rig's box collider");
  t.field("playernavmeshobst", &PlayerColliderTrigger::playernavmeshobst, "the rig's navigation obstacle");
  t.field("shrinkplayerboxcollider", &PlayerColliderTrigger::shrinkplayerboxcollider, "pending shrink");
  t.field("growplayerboxcollider", &PlayerColliderTrigger::growplayerboxcollider, "pending grow");
  t.field("playerornpcinsidetrigger", &PlayerColliderTrigger::playerornpcinsidetrigger);
  t.field("closedoortimer", &PlayerColliderTrigger::closedoortimer, "read by nothing");
  t.field("timeelapsed", &PlayerColliderTrigger::timeelapsed, "not read");
  t.field("timetoclose", &PlayerColliderTrigger::timetoclose, "not read");
  t.field("playercantrigger", &PlayerColliderTrigger::playercantrigger, "not read");
  t.field("shouldshrinkplayerboundingbox", &PlayerColliderTrigger::shouldshrinkplayerboundingbox, "carry out the shrink");
  t.field("shouldgrowplayerboundingbox", &PlayerColliderTrigger::shouldgrowplayerboundingbox, "carry out the grow");
}

}  // namespace game
