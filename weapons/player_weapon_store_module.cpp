/*
 * Saves the rig's weapons and ammunition in a stash and puts them back later. Storing reads
 * ownership from the rig and the counts from the gun views, can pass a copy to a second module,
 * and then disarms the rig; restoring writes everything back and draws the guns one after another.
 * At start-up the stash can instead be filled from the settings record. One table of member
 * pointers ties each gun's slot, stash fields, rig flag and view together, so storing, copying and
 * restoring treat the guns alike.
 */
#include "weapons/player_weapon_store_module.h"

#include "game_flow/game_settings.h"
#include "game_flow/player_movement.h"
#include "game_flow/settings.h"
#include "host/scene/scene_object.h"
#include "weapons/hitscan_gun.h"
#include "weapons/v_shotgun.h"
#include "weapons/weapon_manager.h"

namespace game {

namespace {
using M = PlayerWeaponStoreModule;

// The five guns in the order of the restore, with their slot, their fields
// in the stash and on the rig, and their view.
struct StashedGun {
  // The view is reached through a function rather than a member pointer because the manager's
  // references have different gun types; each function converts its own to the common base.
  int slot;
  bool M::*has;
  int M::*clip;
  int M::*carry;
  bool PlayerMovement::*owned;
  HitScanGun* (*view)(const weapon_manager&);
};
// The pistol must stay first: the restore takes entry 0 before the blade and the rest after it.
const StashedGun kGuns[] = {
    {1, &M::hasPistol, &M::pistol_ammo_clipsize, &M::pistol_ammo_carrysize, &PlayerMovement::hasPistol,
     [](const weapon_manager& w) -> HitScanGun* { return w.pistol.get(); }},
    {2, &M::hasM4, &M::M4_ammo_clipsize, &M::M4_ammo_carrysize, &PlayerMovement::hasM4,
     [](const weapon_manager& w) -> HitScanGun* { return w.M4.get(); }},
    {3, &M::hasRZ4, &M::RZ4_ammo_clipsize, &M::RZ4_ammo_carrysize, &PlayerMovement::hasRZ4,
     [](const weapon_manager& w) -> HitScanGun* { return w.RZ4.get(); }},
    {4, &M::hasMAC10, &M::MAC10_ammo_clipsize, &M::MAC10_ammo_carrysize, &PlayerMovement::hasMAC10,
     [](const weapon_manager& w) -> HitScanGun* { return w.MAC10.get(); }},
    {5, &M::hasSHOTGUN, &M::SHOTGUN_ammo_clipsize, &M::SHOTGUN_ammo_carrysize, &PlayerMovement::hasSHOTGUN,
     [](const weapon_manager& w) -> HitScanGun* { return w.SHOTGUN.get(); }},
};
constexpr int kBladeSlot = 0;
}  // namespace

void PlayerWeaponStoreModule::on_start() {
  // The record is used only if its flag is set and its module name equals this object's name; in
  // every other case the stash keeps the values it already has.
  const game::GameSettings* g = GameSettings ? GameSettings->_settings.get() : nullptr;
  if (!g || !g->restoreplayerweaponstoremodule || g->playerweaponstoremodulename.empty() ||
      g->playerweaponstoremodulename != object().name)
    return;
  // The record's flag stays set: a later scene with a module of this name
  // takes the same stash again.
#define GAME_STASH_FIELD(stash, record) stash = g->record;
  // The list macro applies the assignment to each pair of stash field and record field, so a field
  // missing from that list is not carried over.
  GAME_WEAPON_STASH_FIELDS(GAME_STASH_FIELD)
#undef GAME_STASH_FIELD
}

// Reads everything from the rig before disarming it, because the switch at the end may change what
// is being saved.
void PlayerWeaponStoreModule::StorePlayerWeapons() {
  PlayerMovement* rig = playermovementscript.get();
  if (!rig) {
    log().error("weapon store has no player rig; nothing is stored", name());
    return;
  }
  weapon_manager* weapons = rig->weaponmanager.get();
  PlayerWeaponsInventory = rig->getWeaponsInInventory();
  for (const StashedGun& g : kGuns) {
    this->*g.has = rig->*g.owned;
    // Without a manager or a view the ownership flag is still stored, while the two counts keep
    // their earlier values.
    if (HitScanGun* view = weapons ? g.view(*weapons) : nullptr) {
      this->*g.clip = view->GetClipAmmoAmount();
      this->*g.carry = view->GetAmmoTotalAmount();
    }
  }
  hasCsk = rig->hasCsk;
  hasWedge = rig->hasWedge;
  hasBriefingfolder = rig->hasBriefingfolder;
  // Taken before the switch to -1 below, so that the slot really in hand is remembered and not the
  // unarmed one.
  activeweaptorestore = rig->active_weapon;
  if (playerweaponstoreobj) {
    copy_stash_to(*playerweaponstoreobj);
    // Only the receiving module is marked for a restore; this one's own mark is left alone.
    playerweaponstoreobj->restorePlayerWeapons = true;
  }
  if (weapons) weapons->SwitchToWeapon(-1);
  if (rig->switchweapbutton) rig->switchweapbutton->set_active(false);
}

// Copies the stash alone: the inventory list and the module's own flags and references are not
// passed on. A gun added to the table is copied without a change here, but the three items below
// have to be listed by hand.
void PlayerWeaponStoreModule::copy_stash_to(PlayerWeaponStoreModule& other) const {
  for (const StashedGun& g : kGuns) {
    other.*g.has = this->*g.has;
    other.*g.clip = this->*g.clip;
    other.*g.carry = this->*g.carry;
  }
  other.hasCsk = hasCsk;
  other.hasWedge = hasWedge;
  other.hasBriefingfolder = hasBriefingfolder;
  other.activeweaptorestore = activeweaptorestore;
}

// Applies whatever the stash holds, false flags included, so a gun the rig owns but the stash
// lacks is taken away. The stash is not emptied and can be restored again.
void PlayerWeaponStoreModule::RestorePlayerWeapons() {
  PlayerMovement* rig = playermovementscript.get();
  if (!rig) {
    log().error("weapon store has no player rig; nothing is restored", name());
    return;
  }
  weapon_manager* weapons = rig->weaponmanager.get();
  auto restore_gun = [&](const StashedGun& g) {
    rig->*g.owned = this->*g.has;
    if (!(this->*g.has) || !weapons) return;
    // The gun is drawn before its counts are set, because a view shown for the first time fills
    // them with its defaults. A rifle stashed with 12 loaded and 40 spare may come up as 30 and
    // 60, and only then gets 12 and 40; in the other order the defaults would win.
    weapons->SwitchToWeapon(g.slot);
    if (HitScanGun* view = g.view(*weapons)) {
      view->setClipAmount(this->*g.clip);
      view->setCarryAmount(this->*g.carry);
    }
  };
  restore_gun(kGuns[0]);  // the pistol comes before the blade
  rig->hasCsk = hasCsk;
  // The blade has no counts to restore; it is only drawn, in its place between the pistol and the
  // other guns.
  if (hasCsk && weapons) weapons->SwitchToWeapon(kBladeSlot);
  for (size_t i = 1; i < std::size(kGuns); ++i) restore_gun(kGuns[i]);
  rig->hasWedge = hasWedge;
  rig->hasBriefingfolder = hasBriefingfolder;
  // The guns were drawn in turn above, so the stashed slot is written last and then drawn, which
  // leaves the right weapon in hand.
  rig->active_weapon = activeweaptorestore;
  rig->isUnarmed = false;
  if (weapons) weapons->SwitchToWeapon(rig->active_weapon);
  if (rig->switchweapbutton) rig->switchweapbutton->set_active(true);
}

HOST_REGISTER(PlayerWeaponStoreModule, host::Component) {
  using W = PlayerWeaponStoreModule;
  t.field("GameSettings", &W::GameSettings, "settings component whose record carries the stash across scenes");
  t.field("playermovementscript", &W::playermovementscript, "the player rig");
  t.field("playerweaponstoreobj", &W::playerweaponstoreobj, "second module that receives a copy at every store");
  t.field("hasPistol", &W::hasPistol);
  t.field("pistol_ammo_clipsize", &W::pistol_ammo_clipsize);
  t.field("pistol_ammo_carrysize", &W::pistol_ammo_carrysize);
  t.field("hasCsk", &W::hasCsk);
  t.field("hasM4", &W::hasM4);
  t.field("M4_ammo_clipsize", &W::M4_ammo_clipsize);
  t.field("M4_ammo_carrysize", &W::M4_ammo_carrysize);
  t.field("hasRZ4", &W::hasRZ4);
  t.field("RZ4_ammo_clipsize", &W::RZ4_ammo_clipsize);
  t.field("RZ4_ammo_carrysize", &W::RZ4_ammo_carrysize);
  t.field("hasMAC10", &W::hasMAC10);
  t.field("MAC10_ammo_clipsize", &W::MAC10_ammo_clipsize);
  t.field("MAC10_ammo_carrysize", &W::MAC10_ammo_carrysize);
  t.field("hasSHOTGUN", &W::hasSHOTGUN);
  t.field("SHOTGUN_ammo_clipsize", &W::SHOTGUN_ammo_clipsize);
  t.field("SHOTGUN_ammo_carrysize", &W::SHOTGUN_ammo_carrysize);
  t.field("hasWedge", &W::hasWedge);
  t.field("hasBriefingfolder", &W::hasBriefingfolder);
  t.field("activeweaptorestore", &W::activeweaptorestore, "slot in hand when stored (-1 unarmed)");
  t.field("PlayerWeaponsInventory", &W::PlayerWeaponsInventory);
  t.field("restorePlayerWeapons", &W::restorePlayerWeapons);
  t.field("isUnarmed", &W::isUnarmed);
  t.field("triggered", &W::triggered);
  // Both operations can be called by name. The stash must have been filled before a restore, by a
  // store here, by a copy from another module, by the settings record at start-up or by its scene
  // fields.
  t.op("StorePlayerWeapons", &W::StorePlayerWeapons);
  t.op("RestorePlayerWeapons", &W::RestorePlayerWeapons);
}

}  // namespace game
