#pragma once
// The objective-completion volume. For now only the firing from code that
// the craft and its fixtures call, recorded like the story event's; the
// marking on the display and the chain come with the objectives' own work.
#include "game_flow/trigger.h"
#include "host/scene/scene_object.h"

namespace game {

class ObjectiveCompleteTrigger : public trigger {
  HOST_TYPE(ObjectiveCompleteTrigger)
 public:
  // Completes the objective; `other` is the object that caused it.
  void TimedTriggerStart(host::SceneObject* other);

  // How often it fired, and the cause of the last firing (unset when none).
  int fired_count() const { return fired_count_; }
  host::SceneObject* last_cause() const { return last_cause_.get(); }

 private:
  int fired_count_ = 0;
  host::Ref<host::SceneObject> last_cause_;
};

}  // namespace game
