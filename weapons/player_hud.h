#pragma once
// Calls into the player's health and display component (`player_health`).
//
// That class is not part of the build yet: until it is, the rig and the
// weapon views hold it as a plain component reference and reach its
// operations and its `isDead` field by name through the type registry. Once
// the class exists, these helpers give way to direct calls.
#include <string>
#include <string_view>

#include "host/scene/component.h"

namespace game::player_hud {

inline constexpr std::string_view kTypeName = "player_health";

// Whether `c` is a player_health component.
bool is_player_health(const host::Component* c);
// The first one in the world (active objects only), or null.
host::Component* find(host::World& world);
// The one on `object`, or null.
host::Component* on(const host::SceneObject& object);

// Calls one of its operations; nothing when `hud` is null.
void call(host::Component* hud, std::string_view op, const host::Arg& arg = {});
// Its `isDead` field; false when `hud` is null.
bool is_dead(const host::Component* hud);

inline void UpdateAmmoClipText(host::Component* hud, int amount) { call(hud, "UpdateAmmoClipText", amount); }
inline void UpdateAmmoTotalText(host::Component* hud, int amount) { call(hud, "UpdateAmmoTotalText", amount); }
inline void UpdateAmmoIcon(host::Component* hud, const std::string& glyph) { call(hud, "UpdateAmmoIcon", glyph); }
inline void hideAmmoClipText(host::Component* hud) { call(hud, "hideAmmoClipText"); }
inline void showAmmoClipText(host::Component* hud) { call(hud, "showAmmoClipText"); }
inline void hideAmmoTotalText(host::Component* hud) { call(hud, "hideAmmoTotalText"); }
inline void showAmmoTotalText(host::Component* hud) { call(hud, "showAmmoTotalText"); }
inline void hideAmmoIcon(host::Component* hud) { call(hud, "hideAmmoIcon"); }
inline void GivePlayerArmor(host::Component* hud) { call(hud, "GivePlayerArmor"); }
inline void ShowObjectiveText(host::Component* hud) { call(hud, "ShowObjectiveText"); }

}  // namespace game::player_hud
