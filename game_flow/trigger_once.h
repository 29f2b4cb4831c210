#pragma once
// Fires the story events listed on it when the player or an NPC touches it,
// then disarms itself.
#include <vector>

#include "game_flow/switched_volume.h"
#include "game_flow/trigger.h"
#include "host/core/object.h"
#include "host/scene/scene_object.h"

namespace game {

class Trigger_Once : public SwitchedVolume<trigger> {
  HOST_TYPE(Trigger_Once)
 public:
  bool onTriggerEnter = false, onTriggerStay = false, onTriggerExit = false;
  bool npcCanTrigger = false, playerCanTrigger = false;
  // Each object that carries a SceneTrigger is fired, in order.
  std::vector<host::Ref<host::SceneObject>> GameObjectsToTrigger;

  void on_start() override;

 private:
  VolumeSwitches switches() const override { return {onTriggerEnter, onTriggerStay, onTriggerExit}; }
  void contact(host::Collider& other) override;
  void fire_all();
};

}  // namespace game
