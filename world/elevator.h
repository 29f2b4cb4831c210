#pragma once
// The car of a two-stop elevator. It travels in world space between
// `Target` (the closed stop) and `Target2` (the open stop) and opens the
// doors of the stop it reaches.
#include <vector>

#include "host/audio/audio.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"

namespace game {

class door;

class elevator : public host::Component {
  HOST_TYPE(elevator)
 public:
  static constexpr int ELEVATOR_CLOSED = 0;
  static constexpr int ELEVATOR_OPEN = 1;
  // Delay between the start sound and the travel sound.
  static constexpr float kMoveSoundDelay = 2.46f;

  host::Ref<host::SceneObject> elevatortriggerup, elevatortriggerdown;  // stored, unused
  host::Vec3 direction, dir;                                            // stored, unused
  float movedist = 2.202f;                                              // stored, unused
  host::Vec3 elevatorstartPos;                                          // stored, unused
  host::Vec3 elevatorendPos;  // world destination of the current or next move
  host::Ref<host::Transform> tempelevatorpos;
  host::Ref<host::Transform> Target;   // closed stop
  host::Ref<host::Transform> Target2;  // open stop
  int ELEVATOR_STATE = ELEVATOR_CLOSED;  // changes only on arrival
  bool ismoving = false;
  float speed = 0.25f;
  host::Ref<host::SpatialAudioSource> elevatormove, elevatorstart, elevatorstop, elevatorlocked;
  host::Ref<host::BoxCollider> elevatorcollider;  // looked up at scene start
  host::Ref<host::SceneObject> thisgameobject;
  bool triggeredbyelevatortrigger = false;
  bool islocked = false;
  bool startlocked = false;
  // Stop doors: index 0 at `Target`, index 1 at `Target2`.
  std::vector<host::Ref<door>> outerdoor, innerdoorleft, innerdoorright;
  bool doublesided = false;  // stored, unused

  void on_start() override;
  void on_step() override;

  void moveelevator();
  void OpenElevator();
  void CloseElevator();
  bool isOpen() const { return ELEVATOR_STATE == ELEVATOR_OPEN; }
  bool isClosed() const { return ELEVATOR_STATE == ELEVATOR_CLOSED; }
  bool isLocked() const { return islocked; }
  void LockElevator() { islocked = true; }
  void UnLockElevator() { islocked = false; }
  void PlayLockedSound();
  void HideRenderer();
  void ShowRenderer();

 private:
  host::Vec3 stop_position(const host::Ref<host::Transform>& stop) const;
  void play_departure_sounds();
  void arrive();
  void open_stop_doors(size_t index);
};

}  // namespace game
