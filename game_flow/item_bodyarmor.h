#pragma once
// The armour pickup: walked into or clicked, it gives the player armour 100
// and removes its pickup object. It works in every room state.
#include "game_flow/game_object_base_class.h"
#include "host/physics/collider.h"
#include "host/scene/scene_object.h"

namespace game {

class PlayerMovement;

class item_bodyarmor : public GameObjectBaseClass {
  HOST_TYPE(item_bodyarmor)
 public:
  host::Ref<PlayerMovement> MovingCharController;  // found at start when unset
  host::Ref<host::SceneObject> ItemArmor;          // the pickup object removed

  void PickUpItem();

  void on_start() override;
  void on_volume_enter(host::Collider& other) override;
};

}  // namespace game
