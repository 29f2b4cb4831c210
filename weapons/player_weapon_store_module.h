#pragma once
// The stash of the player's weapons while seated in the craft.
//
// `StorePlayerWeapons` copies what the player owns, each gun's magazine and
// carried ammunition (read whether or not the gun is owned) and the slot in
// hand into the stash (and into the linked module, marked for restoring),
// then shows the hands and hides the switch-weapon button; the player's
// ownership flags stay as they were. `RestorePlayerWeapons` gives the flags
// back, switching to each owned gun (pistol, blade, rifle, RZ4, MAC10,
// shotgun) and setting its counts, then switches to the stored slot and
// shows the button again.
#include <vector>

#include "host/core/object.h"
#include "host/scene/component.h"

namespace game {

class Settings;
class PlayerMovement;

class PlayerWeaponStoreModule : public host::Component {
  HOST_TYPE(PlayerWeaponStoreModule)
 public:
  host::Ref<Settings> GameSettings;
  host::Ref<PlayerMovement> playermovementscript;
  host::Ref<PlayerWeaponStoreModule> playerweaponstoreobj;  // receives a copy at every store
  bool hasPistol = false;
  int pistol_ammo_clipsize = 0, pistol_ammo_carrysize = 0;
  bool hasCsk = false;
  bool hasM4 = false;
  int M4_ammo_clipsize = 0, M4_ammo_carrysize = 0;
  bool hasRZ4 = false;
  int RZ4_ammo_clipsize = 0, RZ4_ammo_carrysize = 0;
  bool hasMAC10 = false;
  int MAC10_ammo_clipsize = 0, MAC10_ammo_carrysize = 0;
  bool hasSHOTGUN = false;
  int SHOTGUN_ammo_clipsize = 0, SHOTGUN_ammo_carrysize = 0;
  bool hasWedge = false;
  bool hasBriefingfolder = false;
  int activeweaptorestore = 0;
  std::vector<int> PlayerWeaponsInventory;
  bool restorePlayerWeapons = false;
  bool isUnarmed = false;
  bool triggered = false;

  void StorePlayerWeapons();
  void RestorePlayerWeapons();

 private:
  void copy_stash_to(PlayerWeaponStoreModule& other) const;
};

}  // namespace game
