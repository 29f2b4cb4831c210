#pragma once
// The switchboard between the weapon views: shows the view of one weapon
// slot and hides the others, fires the slot in hand, routes ammunition.
//
// Weapon slots: 0 blade, 1 pistol, 2 rifle, 3 RZ4, 4 MAC10, 5 shotgun,
// 6 fuel wedge, 7 briefing folder; -1 and every other value the bare hands.
#include "host/scene/component.h"
#include "host/ui/graphic.h"

namespace game {

class PlayerMovement;
class HitScanGun;
class v_pistol;
class v_csk;
class v_ar15;
class v_rz4;
class v_mac10;
class v_shotgun;
class v_hands;
class v_wedge;
class v_briefingfolder;

class weapon_manager : public host::Component {
  HOST_TYPE(weapon_manager)
 public:
  int startweapon = 0;  // read by nothing
  // Read by nothing: the ownership that counts is the rig's.
  bool hasCSK = false, hasPistol = false, hasM4 = false, hasRZ4 = false, hasMAC10 = false, hasSHOTGUN = false,
       isUNARMED = false, hasWedge = false, hasBriefingfolder = false;
  host::Ref<v_pistol> pistol;
  host::Ref<v_csk> csk;
  host::Ref<v_ar15> M4;
  host::Ref<v_rz4> RZ4;
  host::Ref<v_mac10> MAC10;
  host::Ref<v_shotgun> SHOTGUN;
  host::Ref<v_hands> VHANDS;
  host::Ref<v_wedge> Wedge;
  host::Ref<v_briefingfolder> BriefingFolder;
  host::Ref<PlayerMovement> playermovement;
  bool shouldshowobjectivetext = true;

  // Makes `type` the slot in hand. The value goes into the rig's
  // active_weapon unchanged, also when it is out of range and the hands are
  // drawn.
  void SwitchToWeapon(int type);
  // Fires the slot in hand once (0 to 6; nothing for the others).
  void FireWeapon();
  // Slots 1 to 5 only.
  void GiveAmmo(int type, int amount);
  bool isAmmoFull(int type) const;
  // The gun of slots 1 to 5, or null.
  HitScanGun* gun(int type) const;
};

// Label of the on-screen switch-weapon button: the glyph of the weapon that
// the next switch would draw.
class SwitchWeaponButton : public host::Component {
  HOST_TYPE(SwitchWeaponButton)
 public:
  host::Ref<host::SceneObject> player;  // read by nothing
  bool Enabled = false;
  host::Ref<PlayerMovement> playermovement;
  host::Ref<host::ui::Text> switchweapontext;

  void on_start() override;
  void changebuttontext();
};

}  // namespace game
