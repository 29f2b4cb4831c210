#pragma once
// What the hands and the folder do to the display when drawn.
#include "game_flow/player_health.h"

namespace game {

// Hides the ammunition clip and total texts and the weapon icon.
inline void hide_ammo_display(player_health* hud) {
  if (!hud) return;
  hud->hideAmmoClipText();
  hud->hideAmmoTotalText();
  hud->hideAmmoIcon();
}

}  // namespace game
