/*
 * Shows and hides the move button together with its image, in step with the player rig. The two
 * override calls act at once: they store the override in the rig, stop a movement in progress and
 * switch the button. setEnabled is the weaker request and gives way to the rig's movement and
 * override.
 */
#include "game_flow/nav_button.h"

#include "game_flow/player_movement.h"
#include "host/scene/world.h"

namespace game {

void NavButton::on_start() {
  // May find no rig; the other methods then skip the rig steps and still switch the button.
  playermovement.reset(world().find_component<PlayerMovement>());
  Enabled = true;
  if (forwardbutton) forwardbutton->set_enabled(true);
  if (forwardbuttonimage && Enabled) forwardbuttonimage->set_enabled(true);
}

// Switches both the component and its object, so showing undoes a hide at either level.
void NavButton::show(bool on) {
  if (forwardbutton) {
    forwardbutton->set_enabled(on);
    forwardbutton->object().set_active(on);
  }
  if (forwardbuttonimage) {
    forwardbuttonimage->set_enabled(on);
    forwardbuttonimage->object().set_active(on);
  }
}

void NavButton::setDisabledOverride() {
  if (PlayerMovement* rig = playermovement.get()) {
    // From here setEnabled returns early, even for true, until setEnabledOverride clears this.
    rig->setHideNavButtonOverride(true);
    if (rig->isMoving()) {
      // Slows only a rig at run speed; any other speed is kept.
      if (rig->speed == rig->runspeed) rig->SetWalkSpeed(2);
      rig->StopRunningFootstepssound();
      rig->ToggleMovement(false);
    }
  }
  show(false);
}

void NavButton::setEnabledOverride() {
  if (PlayerMovement* rig = playermovement.get()) {
    rig->setHideNavButtonOverride(false);
    if (rig->isMoving()) {
      rig->StopRunningFootstepssound();
      rig->ToggleMovement(false);
    }
  }
  show(true);
}

// The check applies to hiding as well: setEnabled(false) during a walk changes nothing.
void NavButton::setEnabled(bool enabled) {
  PlayerMovement* rig = playermovement.get();
  if (rig && (rig->isMoving() || rig->shouldHideNavButton())) return;
  show(enabled);
}

HOST_REGISTER(NavButton, host::Component) {
  t.field("player", &NavButton::player);
  t.field("Enabled", &NavButton::Enabled);
  t.field("forwardbutton", &NavButton::forwardbutton);
  t.field("forwardbuttonimage", &NavButton::forwardbuttonimage);
  t.field("playermovement", &NavButton::playermovement);
  t.field("moving", &NavButton::moving);
  t.op("setDisabledOverride", &NavButton::setDisabledOverride);
  t.op("setEnabledOverride", &NavButton::setEnabledOverride);
  t.op("setEnabled", &NavButton::setEnabled);
}

}  // namespace game
