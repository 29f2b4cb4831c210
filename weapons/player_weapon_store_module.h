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
//
// The stash also travels to the next scene: a scene exit copies it into the
// weapon store group of the carried-over record (and its save), and at the
// next scene's start the module of the same object name takes it back.
#include <vector>

#include "host/core/object.h"
#include "host/scene/component.h"

// The stash fields and their "PWSM_" fields in the carried-over record, in
// the order a scene exit copies them (PWSM_isUnarmed is never written).
#define GAME_WEAPON_STASH_FIELDS(X)                                                                  \
  X(hasPistol, PWSM_hasPistol) X(pistol_ammo_clipsize, PWSM_pistol_ammo_clip)                        \
  X(pistol_ammo_carrysize, PWSM_pistol_ammo) X(hasCsk, PWSM_hasCsk) X(hasM4, PWSM_hasM4)             \
  X(M4_ammo_clipsize, PWSM_M4_ammo_clip) X(M4_ammo_carrysize, PWSM_M4_ammo) X(hasRZ4, PWSM_hasRZ4)   \
  X(RZ4_ammo_clipsize, PWSM_RZ4_ammo_clip) X(RZ4_ammo_carrysize, PWSM_RZ4_ammo)                      \
  X(hasMAC10, PWSM_hasMAC10) X(MAC10_ammo_clipsize, PWSM_MAC10_ammo_clip)                            \
  X(MAC10_ammo_carrysize, PWSM_MAC10_ammo) X(hasSHOTGUN, PWSM_hasSHOTGUN)                            \
  X(SHOTGUN_ammo_clipsize, PWSM_SHOTGUN_ammo_clip) X(SHOTGUN_ammo_carrysize, PWSM_SHOTGUN_ammo)      \
  X(hasWedge, PWSM_hasWedge) X(hasBriefingfolder, PWSM_hasBriefingfolder)                            \
  X(activeweaptorestore, PWSM_activeweap)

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

  // Copies the stash into the weapon store group ("PWSM_" fields) of a
  // carried-over record or a save, as a scene exit does (the name and the
  // restore flag are the caller's).
  template <class Record>
  void copy_stash_to_record(Record& r) const {
#define GAME_STASH_FIELD(stash, record) r.record = stash;
    GAME_WEAPON_STASH_FIELDS(GAME_STASH_FIELD)
#undef GAME_STASH_FIELD
  }

  // Scene start: the record's stash when it is flagged for restoring and
  // names this module's object.
  void on_start() override;

 private:
  void copy_stash_to(PlayerWeaponStoreModule& other) const;
};

}  // namespace game
