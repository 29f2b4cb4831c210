/*
 * Moves the player's wedge into the reactor when a volume event enabled by its flag finds the
 * wedge being carried.
 */
#include "world/insert_fuel_wedge_trigger.h"

#include "game_flow/player_movement.h"
#include "game_flow/xrayanalysistrigger.h"
#include "host/scene/scene_object.h"
#include "weapons/weapon_manager.h"
#include "world/fuel_wedge_in_reactor.h"
#include "world/ufo_reactor_tuningtube.h"
#include "world/ufo_reactorbase.h"

namespace game {

// The three volume events share this, and on is the flag of the event that called. With several
// flags set, the first contact that finds the wedge does the work, and later ones stop at
// hasWedge, which is cleared here.
void InsertFuelWedgeTrigger::contact(host::Collider& other, bool on) {
  if (!on || !other.object().compare_tag("Player")) return;
  PlayerMovement* rig = playermovementscript.get();
  if (!rig) {
    log().error("fuel wedge volume has no player rig", name());
    return;
  }
  if (!rig->hasWedge) return;  // only the wedge the player carries goes in
  if (fuelwedgeinreactorscript) fuelwedgeinreactorscript->setActive(true);
  // Cleared before switchWeap, so the rig changes weapon with the wedge already gone.
  rig->hasWedge = false;
  rig->switchWeap();
  if (uforeactorbasescript) uforeactorbasescript->closeReactor();
  if (xrayanalysistriggerscript) xrayanalysistriggerscript->EnableTrigger();
  // Without this the volume stays live, and a rig that gets another wedge can insert it too. Only
  // a box collider is switched off.
  if (disableonfinish)
    if (auto* box = get<host::BoxCollider>()) box->set_enabled(false);
}

HOST_REGISTER(InsertFuelWedgeTrigger, host::Component) {
  using I = InsertFuelWedgeTrigger;
  t.field("xrayanalysistriggerscript", &I::xrayanalysistriggerscript, "x-ray volume armed after the insertion");
  t.field("uforeactorbasescript", &I::uforeactorbasescript, "the reactor chamber");
  t.field("uforeactortuningtubescript", &I::uforeactortuningtubescript);
  t.field("fuelwedgeinreactorscript", &I::fuelwedgeinreactorscript, "the wedge model inside the reactor");
  t.field("playermovementscript", &I::playermovementscript, "the player rig");
  t.field("weaponmanagerscript", &I::weaponmanagerscript);
  t.field("ontriggerenter", &I::ontriggerenter, "act when the player enters");
  t.field("ontriggerstay", &I::ontriggerstay, "act while the player stays");
  t.field("ontriggerexit", &I::ontriggerexit, "act when the player leaves");
  t.field("disableonfinish", &I::disableonfinish, "switch the box collider off after acting");
}

}  // namespace game
