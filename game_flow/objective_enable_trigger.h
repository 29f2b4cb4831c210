#pragma once
// A volume, or an object fired from code, that sets new objective texts on
// the player display: they replace the lines in the display's next frame.
// Its volume is the box collider on its object; arming it is enabling that.
#include <string>

#include "game_flow/switched_volume.h"
#include "host/physics/collider.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"

namespace game {

class player_health;

class ObjectiveEnableTrigger : public SwitchedVolume<host::Component> {
  HOST_TYPE(ObjectiveEnableTrigger)
 public:
  bool onTriggerEnter = false, onTriggerStay = false, onTriggerExit = false;
  host::Ref<player_health> playerhealthscript;
  bool disableonfinish = true;  // disarm after acting
  bool resetandchangeobjtext = false;
  std::string objtext1, objtext2, objtext3;

  // Sets the texts; disarms only when disableonfinish is set and the box
  // collider is on. `other` is not used.
  void TimedTriggerStart(host::SceneObject* other);

 private:
  VolumeSwitches switches() const override { return {onTriggerEnter, onTriggerStay, onTriggerExit}; }
  void contact(host::Collider& other) override;
};

// The texts step shared with the complete trigger: with `reset` set, the
// display's completion marks are cleared, its replacement is requested and
// the three texts are prepared for it. Without it nothing changes.
void set_objective_texts(player_health* hud, bool reset, const std::string& t1, const std::string& t2,
                         const std::string& t3);

}  // namespace game
