#pragma once
// The power switch lever on the hangar wall. `move` throws it (a locked
// switch stays put): switching on lights the lamp, and once the lever is on
// (`setStateOnIdle`, the clip's end) the craft body hovers along its path;
// switching off darkens the lamp, and once off (`setStateOffIdle`) the body's
// path ends and its sound stops. Each of the two objectives completes on
// switching on when its flag is set, else on switching off; the second's
// switch-off also releases the texture sequence.
#include <memory>

#include "host/anim/animator.h"
#include "host/audio/audio.h"
#include "host/core/object.h"
#include "host/render/material.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"

namespace game {

class ufo_sportsmodel_fly;
class ObjectiveCompleteTrigger;
class ImageSequenceTextureArray;
class SceneTrigger;
class PhysicalButton;

class HangarWall_PowerSwitch : public host::Component {
  HOST_TYPE(HangarWall_PowerSwitch)
 public:
  static constexpr int SWITCH_OFF = 0;
  static constexpr int SWITCH_ON = 1;

  host::Ref<host::Animator> anim;
  bool islocked = false;
  bool startlocked = false;
  host::Ref<host::SceneObject> switchlight;
  std::shared_ptr<host::Material> mattochangeto;
  std::shared_ptr<host::Material> origmaterial;
  int SWITCH_STATE = SWITCH_OFF;
  bool ismoving = false;
  host::Ref<host::SpatialAudioSource> switchonsound, switchoffsound;
  host::Ref<ufo_sportsmodel_fly> ufosportsmodelflyscript;
  bool triggerobjcompleteonSwitchOn = false;
  bool triggerobjcompleteonSwitchOn2 = false;
  host::Ref<ObjectiveCompleteTrigger> objectivecompletetriggerscript;
  host::Ref<ObjectiveCompleteTrigger> objectivecompletetriggerscript2;
  host::Ref<ImageSequenceTextureArray> imageseqtexturearrayscript;
  host::Ref<SceneTrigger> scenetriggerscript;

  void on_start() override;

  void move();
  void setStateSwitchOn();
  void setStateSwitchOff();
  void setStateOnIdle();
  void setStateOffIdle();
  bool isOff() const { return anim && anim->get_bool("offidle"); }
  bool isOn() const { return anim && anim->get_bool("onidle"); }
  bool isLocked() const { return islocked; }
  void Unlock() { islocked = false; }
  void unlockPhysicalButton(PhysicalButton* button);
  void lockPhysicalButton(PhysicalButton* button);

 private:
  void set_lever(const char* on);
  void set_lamp(const std::shared_ptr<host::Material>& m);
  void complete(ObjectiveCompleteTrigger* objective);
};

}  // namespace game
