#pragma once
// What the hands and the folder do to the display when drawn.
#include "game_flow/player_health.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"

namespace game {

// Hides the ammunition clip and total texts and the weapon icon.
inline void hide_ammo_display(player_health* hud) {
  if (!hud) return;
  hud->hideAmmoClipText();
  hud->hideAmmoTotalText();
  hud->hideAmmoIcon();
}

// Switches the renderer on a view's object (ShowRenderer, HideRenderer).
inline void set_view_renderer(host::SceneObject& view, bool on) {
  if (auto* r = view.get<host::Renderer>()) r->set_enabled(on);
}

}  // namespace game
