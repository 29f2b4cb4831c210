#pragma once
// A volume, or an object fired from code, that completes one objective line
// of the player display and carries the story on: it fires or arms the next
// objective-enable trigger and, fired from code, the scene exit and the
// story event set on it. Its volume is the box collider on its object.
#include <set>
#include <string>

#include "game_flow/switched_volume.h"
#include "host/physics/collider.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"
#include "host/ui/graphic.h"

namespace game {

class player_health;
class ObjectiveEnableTrigger;
class SceneLoadTrigger;
class SceneTrigger;

class ObjectiveCompleteTrigger : public SwitchedVolume<host::Component> {
  HOST_TYPE(ObjectiveCompleteTrigger)
 public:
  bool onTriggerEnter = false, onTriggerStay = false, onTriggerExit = false;
  host::Ref<host::ui::Text> ObjectiveTextToApplyTo;  // the line to complete
  float TimeToFade = 5;  // seconds from completion to the start of the fade
  host::Ref<player_health> playerhealthscript;
  bool disableonfinish = true;
  bool resetandchangeobjtext = false;
  bool usetimedtrigger = false;  // fire the next enable trigger instead of arming it
  host::Ref<ObjectiveEnableTrigger> objentrigger;
  host::Ref<SceneLoadTrigger> sceneloadtriggeronfinish;
  host::Ref<SceneTrigger> scenetriggerobjonfinish;
  std::string objtext1, objtext2, objtext3;

  // Completes the objective, then fires the scene exit and the story event;
  // `other` is kept only for last_cause().
  void TimedTriggerStart(host::SceneObject* other);

  // How often TimedTriggerStart ran, and the cause it was last given (unset
  // when none): what the callers' tests check.
  int fired_count() const { return fired_count_; }
  host::SceneObject* last_cause() const { return last_cause_.get(); }

 private:
  VolumeSwitches switches() const override { return {onTriggerEnter, onTriggerStay, onTriggerExit}; }
  void contact(host::Collider& other) override;
  void complete();
  void report_once(const std::string& what);
  std::set<std::string> reported_;
  int fired_count_ = 0;
  host::Ref<host::SceneObject> last_cause_;
};

}  // namespace game
