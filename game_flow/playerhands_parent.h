#pragma once
// A holder on the hands' parent object: it finds the rig at start and has
// no other behaviour (nothing writes `moving`).
#include "host/scene/component.h"
#include "host/scene/scene_object.h"

namespace game {

class PlayerMovement;

class playerhands_parent : public host::Component {
  HOST_TYPE(playerhands_parent)
 public:
  host::Ref<host::SceneObject> player;
  host::Ref<PlayerMovement> playermovement;  // found at start
  bool moving = false;

  bool isMoving() const { return moving; }

  void on_start() override;
};

}  // namespace game
