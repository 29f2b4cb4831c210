#include "game_flow/scene_trigger.h"

namespace game {

void SceneTrigger::TimedTriggerStart(host::SceneObject* other) {
  triggered = true;
  ++fired_count_;
  last_cause_.reset(other);
}

HOST_REGISTER(SceneTrigger, trigger) {
  t.hidden("triggered", &SceneTrigger::triggered);
  t.op("TimedTriggerStart", &SceneTrigger::TimedTriggerStart);
}

}  // namespace game
