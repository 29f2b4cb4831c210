/*
 * Turns the player's contact with a box volume into an interlude on the player display. The enter
 * and stay callbacks check their switch, the box's armed state and the object's name, then
 * `start_interlude` loads the display with fade times, target and trigger type. Nothing moves at
 * that point; the display acts on the loaded values later. `PlayerTeleport` is the direct route to
 * the rig and skips the display.
 */
#include "game_flow/player_teleport_trigger.h"

#include "game_flow/trigger.h"
#include "host/scene/scene_object.h"
#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "weapons/weapon_manager.h"

namespace game {

namespace {
// Compares the name of the collider's own object, so a differently named child of the player does
// not count.
bool is_player_object(const host::Collider& other) { return other.object().name == "Player"; }
}  // namespace

void PlayerTeleportTrigger::start_interlude() {
  player_health* hud = playerhealthscript;
  if (!hud) {
    log().error("PlayerTeleportTrigger: no player display (playerhealthscript) to run the interlude", object().name);
    return;
  }
  hud->fadeintime = fadeintime;
  hud->fadeouttime = fadeouttime;
  // Drops any tint left on the image, so the fade does not start from an earlier colour.
  if (hud->damageImage) hud->damageImage->color = host::Color::clear();
  hud->Interlude = true;
  hud->InterludeFadeIn = true;
  hud->teleporttarget = target;
  hud->typeoftrigger = typeoftrigger;
}

// Moves the rig within this call, without a fade, and does nothing when no rig is set.
void PlayerTeleportTrigger::PlayerTeleport(host::Transform* targ) {
  if (playermovementscript) playermovementscript->Teleport(targ);
}

void PlayerTeleportTrigger::on_volume_enter(host::Collider& other) {
  if (ontriggerenter && own_box_armed(*this) && is_player_object(other)) start_interlude();
}

void PlayerTeleportTrigger::on_volume_stay(host::Collider& other) {
  if (!ontriggerstay || !own_box_armed(*this)) return;
  // With a delay of 1 and steps of 0.25, four calls bring the count to 1.0 and the fifth gets past
  // this test. A delay of 0 lets the first call through.
  if (elapsedtime < TriggerStayDelay) {
    elapsedtime += time().delta;  // whoever stays inside
    return;
  }
  if (is_player_object(other)) start_interlude();
}

// Needs both `ontriggerexit` and `disableonexit`. Once the box is disarmed, the enter and stay
// callbacks stop at `own_box_armed`.
void PlayerTeleportTrigger::on_volume_exit(host::Collider& other) {
  if (ontriggerexit && disableonexit && is_player_object(other)) disarm_own_box(*this);
}

HOST_REGISTER(PlayerTeleportTrigger, host::Component) {
  t.field("playermovementscript", &PlayerTeleportTrigger::playermovementscript, "the player rig");
  t.field("playerhealthscript", &PlayerTeleportTrigger::playerhealthscript, "the player display that runs the interlude");
  t.field("weaponmanagerscript", &PlayerTeleportTrigger::weaponmanagerscript, "not read");
  t.field("target", &PlayerTeleportTrigger::target, "where the player goes");
  t.field("disableonexit", &PlayerTeleportTrigger::disableonexit, "disarm when the player leaves");
  t.field("ontriggerstay", &PlayerTeleportTrigger::ontriggerstay, "act while the player stays");
  t.field("ontriggerenter", &PlayerTeleportTrigger::ontriggerenter, "act on the player entering");
  t.field("ontriggerexit", &PlayerTeleportTrigger::ontriggerexit, "act on the player leaving");
  t.field("typeoftrigger", &PlayerTeleportTrigger::typeoftrigger, "at black: 0 teleport, 1 release the next scene");
  t.field("TriggerStayDelay", &PlayerTeleportTrigger::TriggerStayDelay, "seconds of stay before the stay acts");
  t.field("elapsedtime", &PlayerTeleportTrigger::elapsedtime, "stay time so far; never reset");
  t.field("fadeouttime", &PlayerTeleportTrigger::fadeouttime, "seconds of the fade back");
  t.field("fadeintime", &PlayerTeleportTrigger::fadeintime, "seconds of the fade to black");
  t.op("PlayerTeleport", &PlayerTeleportTrigger::PlayerTeleport);
}

}  // namespace game
