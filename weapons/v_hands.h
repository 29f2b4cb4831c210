#pragma once
// The bare hands (the unarmed slot). Shown and hidden by the weapon manager;
// the rig reads the hands' angles in flight mode. Of the scripted animations
// only their starts, which story events call, are built yet.
#include "host/anim/animator.h"
#include "host/scene/component.h"

namespace game {

class PlayerMovement;
class player_health;
class SceneTrigger;

class v_hands : public host::Component {
  HOST_TYPE(v_hands)
 public:
  host::Ref<player_health> playerhealth;
  host::Ref<PlayerMovement> MovingCharController;
  host::Ref<host::SceneObject> viewobject;  // unset: the view's own object
  bool followcamerapantilt = true;
  bool initializeplayerhands = false;
  bool restoreplayerhands = false;
  bool pressbuttonmode = false, pressomicronbuttonmode = false;
  host::Vec3 PlayerHandAngles, PlayerHandPos;
  bool playerhandanglesset = false, playerhandposset = false;
  bool shouldsethandsangle = false, shouldsethandspos = false;
  float timetoidle = 10;
  float timeelapsed = 0;
  host::Ref<SceneTrigger> scenetrigger;  // fired when a scripted animation ends

  // Activates the view and hides the ammunition counts and icon.
  void Show();
  void Hide();
  // The idle "admire" animation.
  void startAdmire();
  void finishAdmire();
  void SetEulerAngles(host::Vec3 angles) {
    PlayerHandAngles = angles;
    playerhandanglesset = true;
  }
  void SetPosition(host::Vec3 position) {
    PlayerHandPos = position;
    playerhandposset = true;
  }
  void setSceneObjTrigger(SceneTrigger* trigger);
  // The starts of the scripted animations, set on the hands' animator.
  void ExtendArmForAllerginShot();
  void presshudButton();
  void pressOmicronhudButton();
  void pressOmicronhudButtonglitch();

  void on_start() override;

 private:
  host::SceneObject& view_object() const { return viewobject ? *viewobject : object(); }
  void set_anim_bool(const char* name, bool on);
  void set_anim_int(const char* name, int value);
  void press_omicron(int state);
};

}  // namespace game
