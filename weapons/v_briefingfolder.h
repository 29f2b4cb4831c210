#pragma once
// The briefing folder held in hand (slot 7): shown, hidden, idles.
#include "host/anim/animator.h"
#include "host/scene/component.h"

namespace game {

class PlayerMovement;
class player_health;

class v_briefingfolder : public host::Component {
  HOST_TYPE(v_briefingfolder)
 public:
  host::Ref<player_health> playerhealth;
  host::Ref<PlayerMovement> MovingCharController;
  host::Ref<host::SceneObject> viewobject;  // unset: the view's own object
  float timetoidle = 10;
  bool followcamerapantilt = true;

  // Activates the view, sets "isidle" and hides the ammunition counts and icon.
  void Show();
  void Hide();

 private:
  host::SceneObject& view_object() const { return viewobject ? *viewobject : object(); }
};

}  // namespace game
