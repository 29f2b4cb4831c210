#include "game_flow/objective_complete_trigger.h"

namespace game {

void ObjectiveCompleteTrigger::TimedTriggerStart(host::SceneObject* other) {
  ++fired_count_;
  last_cause_.reset(other);
}

HOST_REGISTER(ObjectiveCompleteTrigger, trigger) {
  t.op("TimedTriggerStart", &ObjectiveCompleteTrigger::TimedTriggerStart);
}

}  // namespace game
