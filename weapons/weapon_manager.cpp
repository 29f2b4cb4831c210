/*
 * Switches between the weapon views and routes fire and ammunition calls to the view a slot number
 * names. SwitchToWeapon stores the slot in the rig's active_weapon, hides the other views and
 * shows the chosen one; FireWeapon later reads that same number, so the selection lives in the rig
 * and not here. The ammunition calls reach the guns through gun(). The button at the end asks the
 * rig for the next weapon and shows its icon as text.
 */
#include "weapons/weapon_manager.h"

#include <initializer_list>

#include "game_flow/player_movement.h"
#include "host/scene/world.h"
#include "weapons/hitscan_gun.h"
#include "game_flow/player_health.h"
#include "weapons/v_briefingfolder.h"
#include "weapons/v_hands.h"
#include "weapons/v_melee.h"

namespace game {

namespace {
// The views in the order their calls are listed per slot; the guns' values
// are their slots.
enum View { kBlade, kPistol, kRifle, kRz4, kMac10, kShotgun, kHands, kWedge, kFolder };
constexpr std::initializer_list<View> kViewOrder = {kBlade,   kPistol, kRifle, kRz4,  kMac10,
                                                    kShotgun, kHands,  kWedge, kFolder};

template <class V>
void show_or_hide(V* view, bool show) {
  // A view left unset is skipped.
  if (view) show ? view->Show() : view->Hide();
}
}  // namespace

// Stores the slot before the views change, whatever its value: 9 shows the hands and stays in
// active_weapon, where FireWeapon finds no view for it. Whether the player owns the weapon is not
// checked here.
void weapon_manager::SwitchToWeapon(int type) {
  PlayerMovement* rig = playermovement.get();
  if (rig) rig->active_weapon = type;

  auto call = [&](View v, bool show) {
    switch (v) {
      case kBlade: return show_or_hide(csk.get(), show);
      case kHands: return show_or_hide(VHANDS.get(), show);
      case kWedge: return show_or_hide(Wedge.get(), show);
      case kFolder: return show_or_hide(BriefingFolder.get(), show);
      default: return show_or_hide(gun(v), show);
    }
  };
  // Calls the views in the order given; `shown` must be in the list, or nothing is shown.
  auto run = [&](std::initializer_list<View> order, View shown) {
    for (View v : order) call(v, v == shown);
  };
  auto show_switch_button = [&] {
    if (rig) rig->Show(rig->switchweapbutton);
  };

  switch (type) {
    case 0:
      // The blade comes last because hiding the wedge brings the ammunition counts back, and the
      // blade's Show has to hide them after that.
      run({kPistol, kRifle, kRz4, kMac10, kShotgun, kHands, kWedge, kFolder, kBlade}, kBlade);
      show_switch_button();
      break;
    case 1: case 2: case 3: case 4: case 5:
      // The cast holds only for 1 to 5, where View values equal slots: slot 6 is the wedge, but
      // View value 6 is kHands.
      run(kViewOrder, static_cast<View>(type));
      show_switch_button();
      break;
    case 6:
      run(kViewOrder, kWedge);
      break;
    case 7:
      run(kViewOrder, kFolder);
      // Cleared after one use, so drawing the folder again does not repeat the text until the flag
      // is set anew.
      if (shouldshowobjectivetext) {
        if (rig && rig->PlayerHealthScript) rig->PlayerHealthScript->ShowObjectiveText();
        shouldshowobjectivetext = false;
      }
      if (rig && rig->briefingcanvasvisible) rig->ShowCanvas(rig->briefingcanvasui);
      break;
    default:
      run({kPistol, kBlade, kRifle, kRz4, kMac10, kShotgun, kWedge, kFolder, kHands}, kHands);
      if (VHANDS) VHANDS->startAdmire();
      break;
  }
}

void weapon_manager::FireWeapon() {
  if (!playermovement) return;
  switch (playermovement->active_weapon) {
    case 0: if (csk) csk->fireCSK(); break;
    case 1: if (pistol) pistol->FirePistol(); break;
    case 2: if (M4) M4->FireAr15(); break;
    case 3: if (RZ4) RZ4->FireRZ4(); break;
    case 4: if (MAC10) MAC10->FireMAC10(); break;
    case 5: if (SHOTGUN) SHOTGUN->FireShotgun(); break;
    case 6: if (Wedge) Wedge->fireWedge(); break;
    default: break;
  }
}

// Null for a slot that holds no gun, or whose gun is unset; the callers rely on this to do
// nothing.
HitScanGun* weapon_manager::gun(int type) const {
  switch (type) {
    case 1: return pistol.get();
    case 2: return M4.get();
    case 3: return RZ4.get();
    case 4: return MAC10.get();
    case 5: return SHOTGUN.get();
    default: return nullptr;
  }
}

void weapon_manager::GiveAmmo(int type, int amount) {
  if (HitScanGun* g = gun(type)) g->GiveAmmo(amount);
}

// Both counts must reach their limits: with limits of 30 and 90, 30 and 89 is not full. A slot
// without a gun is not full either.
bool weapon_manager::isAmmoFull(int type) const {
  const HitScanGun* g = gun(type);
  return g && g->GetClipAmmoAmount() >= g->default_clip_size && g->GetAmmoTotalAmount() >= g->default_maxcarryammo;
}

HOST_REGISTER(weapon_manager, host::Component) {
  t.field("startweapon", &weapon_manager::startweapon);
  t.field("hasCSK", &weapon_manager::hasCSK);
  t.field("hasPistol", &weapon_manager::hasPistol);
  t.field("hasM4", &weapon_manager::hasM4);
  t.field("hasRZ4", &weapon_manager::hasRZ4);
  t.field("hasMAC10", &weapon_manager::hasMAC10);
  t.field("hasSHOTGUN", &weapon_manager::hasSHOTGUN);
  t.field("isUNARMED", &weapon_manager::isUNARMED);
  t.field("hasWedge", &weapon_manager::hasWedge);
  t.field("hasBriefingfolder", &weapon_manager::hasBriefingfolder);
  t.field("pistol", &weapon_manager::pistol);
  t.field("csk", &weapon_manager::csk);
  t.field("M4", &weapon_manager::M4);
  t.field("RZ4", &weapon_manager::RZ4);
  t.field("MAC10", &weapon_manager::MAC10);
  t.field("SHOTGUN", &weapon_manager::SHOTGUN);
  t.field("VHANDS", &weapon_manager::VHANDS);
  t.field("Wedge", &weapon_manager::Wedge);
  t.field("BriefingFolder", &weapon_manager::BriefingFolder);
  t.field("playermovement", &weapon_manager::playermovement);
  t.field("shouldshowobjectivetext", &weapon_manager::shouldshowobjectivetext);
  t.op("SwitchToWeapon", &weapon_manager::SwitchToWeapon);
  t.op("FireWeapon", &weapon_manager::FireWeapon);
}

// ---------------------------------------------------------------- button

void SwitchWeaponButton::on_start() {
  // Replaces a rig set in the scene by the one found in the world; without one, changebuttontext
  // leaves the label alone.
  playermovement.reset(world().find_component<PlayerMovement>());
  Enabled = true;
}

void SwitchWeaponButton::changebuttontext() {
  if (!playermovement || !switchweapontext) return;
  switchweapontext->text = playermovement->getWeapIconFromSlotNumber(playermovement->getNextWeaponInQue());
}

HOST_REGISTER(SwitchWeaponButton, host::Component) {
  t.field("player", &SwitchWeaponButton::player);
  t.field("Enabled", &SwitchWeaponButton::Enabled);
  t.field("playermovement", &SwitchWeaponButton::playermovement);
  t.field("switchweapontext", &SwitchWeaponButton::switchweapontext);
  t.op("changebuttontext", &SwitchWeaponButton::changebuttontext);
}

}  // namespace game
