#pragma once
// The on-screen move button floating in front of the player. Its click is
// bound in the scene to the rig's ToggleForwardMovement; this component hides
// and shows the button, and stops a walk in progress when it does.
#include "host/scene/component.h"
#include "host/ui/controls.h"
#include "host/ui/graphic.h"

namespace game {

class PlayerMovement;

class NavButton : public host::Component {
  HOST_TYPE(NavButton)
 public:
  host::Ref<host::SceneObject> player;  // not read
  bool Enabled = false;
  host::Ref<host::ui::Button> forwardbutton;
  host::Ref<host::ui::Image> forwardbuttonimage;
  host::Ref<PlayerMovement> playermovement;  // found at start
  bool moving = false;                       // written by nothing

  // Hides the button until setEnabledOverride; stops a walk (a run drops
  // to speed 2).
  void setDisabledOverride();
  void setEnabledOverride();
  // Shows or hides it, unless the player walks or the override holds it.
  void setEnabled(bool enabled);
  bool isMoving() const { return moving; }

  void on_start() override;

 private:
  void show(bool on);
};

}  // namespace game
