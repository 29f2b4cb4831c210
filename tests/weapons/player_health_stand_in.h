#pragma once
// A stand-in for the player's health and display component, registered
// under its name, until that class is part of the build. It records what
// the rig and the weapon views write to the display.
#include <string>

#include "host/scene/component.h"

namespace test {

class player_health : public host::Component {
  HOST_TYPE(player_health)
 public:
  bool isDead = false;
  std::string ammoclip, totalammo, ammoicon;
  bool clipShown = true, totalShown = true, iconShown = true;
  int armorGiven = 0, objectiveShows = 0;

  void UpdateAmmoClipText(int n) { ammoclip = std::to_string(n); }
  void UpdateAmmoTotalText(int n) { totalammo = std::to_string(n); }
  void UpdateAmmoIcon(std::string g) { ammoicon = std::move(g); }
  void hideAmmoClipText() { clipShown = false; }
  void showAmmoClipText() { clipShown = true; }
  void hideAmmoTotalText() { totalShown = false; }
  void showAmmoTotalText() { totalShown = true; }
  void hideAmmoIcon() { iconShown = false; }
  void GivePlayerArmor() { ++armorGiven; }
  void ShowObjectiveText() { ++objectiveShows; }
};

}  // namespace test
