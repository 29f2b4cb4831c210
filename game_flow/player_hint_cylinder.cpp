/*
 * Sets each marker's first state from the settings record, then lets contact() hand the turn from
 * marker to marker. Without a record, the state left by start_trigger() stands.
 */
#include "game_flow/player_hint_cylinder.h"

#include "game_flow/settings.h"
#include "host/scene/scene_object.h"

namespace game {

void PlayerHintCylinder::on_start() {
  start_trigger();
  game::GameSettings* g = GameSettings ? GameSettings->_settings.get() : nullptr;
  if (!g) return;
  if (!g->ShowLocationHints) {
    Disable();
    Hide();
  } else if (startHidden) {
    // Hidden only: this branch does not disarm the marker.
    Hide();
  }
}

void PlayerHintCylinder::contact(host::Collider& other) {
  if (!armed() || other.object().name != "Player") return;
  // This marker goes off before the next comes on, so further contact events stop at the armed()
  // test. A last marker has no next one and ends the chain here.
  Disable();
  Hide();
  if (PlayerHintCylinder* next = hintcylindertotriggeronfinish) {
    next->Show();
    next->Enable();
  }
}

HOST_REGISTER(PlayerHintCylinder, trigger) {
  t.field("onTriggerEnter", &PlayerHintCylinder::onTriggerEnter, "act on the player entering");
  t.field("onTriggerStay", &PlayerHintCylinder::onTriggerStay, "act while the player stays");
  t.field("onTriggerExit", &PlayerHintCylinder::onTriggerExit, "act on the player leaving");
  t.field("startHidden", &PlayerHintCylinder::startHidden, "hidden at start while hints are on");
  t.field("hintcylindertotriggeronfinish", &PlayerHintCylinder::hintcylindertotriggeronfinish, "the next marker");
  t.field("GameSettings", &PlayerHintCylinder::GameSettings, "gives the location-hint option");
}

}  // namespace game
