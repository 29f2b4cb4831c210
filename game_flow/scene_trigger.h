#pragma once
// A scripted story event. For now it only records that it fired and what
// caused it; the story steps themselves come with the event's own work.
#include "game_flow/trigger.h"
#include "host/scene/scene_object.h"

namespace game {

class SceneTrigger : public trigger {
  HOST_TYPE(SceneTrigger)
 public:
  // Fired at least once; stays set.
  bool triggered = false;

  // The base start step is not run: `startdisabled` has no effect here.
  void on_start() override {}

  // Fires the event; `other` is the object that caused it (the caller's own
  // object when a volume, door or path node fires it).
  void TimedTriggerStart(host::SceneObject* other);
  bool getTriggeredState() const { return triggered; }

  // How often it fired, and the cause of the last firing (unset when none).
  int fired_count() const { return fired_count_; }
  host::SceneObject* last_cause() const { return last_cause_.get(); }

 private:
  int fired_count_ = 0;
  host::Ref<host::SceneObject> last_cause_;
};

}  // namespace game
