#pragma once
// Fires the story events listed on it when the player or an NPC touches it,
// then disarms itself.
#include <vector>

#include "game_flow/trigger.h"
#include "host/core/object.h"
#include "host/scene/scene_object.h"

namespace game {

class Trigger_Once : public trigger {
  HOST_TYPE(Trigger_Once)
 public:
  bool onTriggerEnter = false, onTriggerStay = false, onTriggerExit = false;
  bool npcCanTrigger = false, playerCanTrigger = false;
  // Each object that carries a SceneTrigger is fired, in order.
  std::vector<host::Ref<host::SceneObject>> GameObjectsToTrigger;

  void on_start() override;
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  void contact(host::Collider& other);
  void fire_all();
};

}  // namespace game
