#pragma once
// A push button that slides between its released and pressed marks with the
// sliding door's mechanics. Every move and gantry operation of a locked
// button does nothing but (for moves) play the locked sound. An unlocked
// press with an objective set arms it: the objective fires in the first
// physics step after `gototriggerdelay` seconds (a second press restarts the
// count) and switches on the x-ray finish volume. The gantry operations only
// forward to the crane magnet.
#include "game_flow/settings.h"
#include "host/audio/audio.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"

namespace game {

class ObjectiveCompleteTrigger;
class xrayanalysisfinishtrigger;
class pulleyminimagnet;

class PhysicalButton : public host::Component {
  HOST_TYPE(PhysicalButton)
 public:
  static constexpr int DOOR_CLOSED = 0;
  static constexpr int DOOR_OPEN = 1;

  host::Vec3 direction, dir;  // stored with the scene, unused
  float movedist = 2.202f;    // stored with the scene, unused
  host::Vec3 doorstartPos;    // unused
  host::Vec3 doorendPos;      // destination of the current or next slide
  host::Vec3 currentposition;
  host::Ref<host::Transform> tempdoorpos;
  host::Ref<host::Transform> Target;   // released mark
  host::Ref<host::Transform> Target2;  // pressed mark
  int DOOR_STATE = DOOR_CLOSED;
  bool ismoving = false;
  float speed = 0.25f;
  host::Ref<host::SpatialAudioSource> doormove, doorstop, doorlocked;
  host::Ref<host::MeshCollider> doorcollider;  // looked up at scene start
  host::Ref<host::SceneObject> thisgameobject;
  host::Ref<ObjectiveCompleteTrigger> gameobjecttotrigger;
  host::Ref<xrayanalysisfinishtrigger> xrayfinishtrigger;
  bool shouldtriggergo = false;
  float gototriggerdelay = 0;
  float curtime = 0;
  float timeelapsed = 0;
  bool lowergantry = false;  // read by the craft body when its lowering ends
  bool retrievingufo = false;
  bool triggeredbydoortrigger = false;
  bool moveelevatoronclose = false;
  bool islocked = false;
  bool startlocked = false;
  host::Ref<pulleyminimagnet> pulleyminimagnetscript;

  void on_start() override;
  void on_step() override;

  void movedoor();
  void OpenDoor();
  void CloseDoor();
  void beginUfoGantryProcess();
  void finishUfoGantryProcess();
  void setLowerGantry(bool state);
  void LockDoor() { islocked = true; }
  void UnLockDoor() { islocked = false; }
  bool isOpen() const { return DOOR_STATE == DOOR_OPEN; }
  bool isClosed() const { return DOOR_STATE == DOOR_CLOSED; }
  bool isLocked() const { return islocked; }
  void PlayLockedSound();
  void HideRenderer() { set_renderer(false); }
  void ShowRenderer() { set_renderer(true); }

 private:
  // A locked button plays its locked sound and the caller stops.
  bool refused();
  void aim(const host::Ref<host::Transform>& mark);
  void arrive();
  void count_down();
  void set_renderer(bool on);
};

}  // namespace game
