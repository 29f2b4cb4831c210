#pragma once
// A door that swings about a hinge object instead of sliding. At scene start
// the door is put under its hinge (`Doorhinge`); from then on it turns by
// setting the hinge's world rotation, toward the closed mark `Target` or the
// open mark `Target2`, and it has arrived once a step turns the hinge by
// less than half a degree. The degree mode swings it by `degrees` about its
// forward axis instead. Operations are called by clip events and controls.
#include "game_flow/game_object_base_class.h"
#include "host/audio/audio.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/scene/scene_object.h"

namespace game {

class HingedDoor : public GameObjectBaseClass {
  HOST_TYPE(HingedDoor)
 public:
  static constexpr int DOOR_CLOSED = 0;
  static constexpr int DOOR_OPEN = 1;
  // A step that turns the hinge by less than this (degrees, Euler distance) is an arrival.
  static constexpr float kArrivalDegrees = 0.5f;

  host::Ref<host::SceneObject> playertrigger;  // stored, unused
  host::Ref<host::SceneObject> Doorhinge;      // becomes the door's parent at scene start
  host::Vec3 doorstartPos, doorendPos, doorstartRot;  // stored, unused
  host::Vec3 doorendRot;  // degree mode: the hinge's target Euler angles
  host::Ref<host::Transform> tempdoorpos;  // unused
  host::Ref<host::Transform> tempdoorrot;  // the door's own transform, set at scene start
  host::Ref<host::Transform> Target;   // closed mark
  host::Ref<host::Transform> Target2;  // open mark
  host::Ref<host::Transform> GameObjectRelativeTo;  // unused
  int DOOR_STATE = DOOR_CLOSED;  // changes only on arrival
  bool usedegrees = false;
  float degrees = -30;  // degree mode: swing angle about the z angle
  bool ismoving = false;
  // Radians per second toward a mark; in from-to mode speed x step time is
  // each step's interpolation fraction; in degree mode degrees per second.
  float speed = 0.25f;
  host::Ref<host::SpatialAudioSource> doormove, doorstop, doorlocked;
  host::Ref<host::MeshCollider> doorcollider;  // looked up at scene start
  host::Ref<host::SceneObject> thisgameobject;
  bool islocked = false, startlocked = false;  // no operation here tests the lock
  bool rotateonYaxis = true;   // swinging direction: the door's forward vector
  bool rotateonXaxis = false;  // ... its right vector
  bool rotateonZaxis = false;  // ... its up vector
  bool usefromtorot = false;   // from-to mode
  host::Vec3 targetDir;        // from the hinge to the mark the next swing faces
  host::Vec3 targetcurDir;     // from the hinge to the other mark; unused
  host::Vec3 newDir;           // the facing direction of the last step
  host::Vec3 upDir;            // unused
  host::Vec3 prevrotation;     // the hinge's world Euler angles after the previous step
  host::Vec3 rotationaxis;     // the swinging direction of the last step
  host::Quat _lookRotation;    // from-to mode: the rotation facing `targetDir`

  void on_start() override;
  void on_step() override;

  void movedoor();
  void OpenDoor();
  void CloseDoor();
  bool isOpen() const { return DOOR_STATE == DOOR_OPEN; }
  bool isClosed() const { return DOOR_STATE == DOOR_CLOSED; }
  bool isLocked() const { return islocked; }
  void LockDoor() { islocked = true; }
  void UnLockDoor() { islocked = false; }
  void PlayLockedSound();
  void HideRenderer();
  void ShowRenderer();

  // The distance between two sets of Euler angles in degrees, each angle's
  // difference taken the short way round (359 and 1 are 2 apart).
  static float euler_distance(host::Vec3 a, host::Vec3 b);

 private:
  host::Transform* hinge() const;
  host::Vec3 direction_to(const host::Ref<host::Transform>& mark, bool normalise) const;
  void turn();
  void turn_by_degrees(float step);
  void arrive();
  void set_collider(bool on);
  void play(const host::Ref<host::SpatialAudioSource>& s);
};

}  // namespace game
