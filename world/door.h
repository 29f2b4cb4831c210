#pragma once
// A sliding part that travels in a straight line between two marks: plain
// doors, the doors of the elevator stops and the gantry crane tracks.
#include <vector>

#include "game_flow/settings.h"
#include "host/audio/audio.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"

namespace game {

class SceneTrigger;
class pulleyminimagnet;
class HangarDoor;

class door : public host::Component {
  HOST_TYPE(door)
 public:
  static constexpr int DOOR_CLOSED = 0;
  static constexpr int DOOR_OPEN = 1;

  // The settings component whose record's door list is read at scene start;
  // unset means no restore.
  host::Ref<Settings> GameSettings;
  // Carries this door's proximity volume (read for moveelevatoronclose).
  host::Ref<host::SceneObject> doortrigger;
  host::Vec3 direction, dir;  // stored with the scene, unused
  float movedist = 2.202f;    // stored with the scene, unused
  host::Vec3 doorstartPos;    // stored with the scene, unused
  // Destination of the current or next move, in the door's own space (local
  // under a parent, world otherwise).
  host::Vec3 doorendPos;
  // Position after the last step, same space.
  host::Vec3 currentposition;
  host::Ref<host::Transform> tempdoorpos;
  host::Ref<host::Transform> Target;   // closed mark
  host::Ref<host::Transform> Target2;  // open mark
  int DOOR_STATE = DOOR_CLOSED;        // changes only on arrival or restore
  bool ismoving = false;
  float speed = 0.25f;  // units per second
  host::Ref<host::SpatialAudioSource> doormove, doorstop, doorlocked;
  host::Ref<host::BoxCollider> doorcollider;  // looked up at scene start
  host::Ref<host::SceneObject> thisgameobject;
  // Crane tracks.
  host::Ref<door> gantrycranetrackouter;
  host::Ref<door> gantrycranetrackinner;
  std::vector<host::Ref<pulleyminimagnet>> pulleymagnetobjectscript;
  // The last opening was made by the door's own volume.
  bool triggeredbydoortrigger = false;
  // One shot: when this door next finishes closing, send its volume's
  // elevator to the other stop.
  bool moveelevatoronclose = false;
  bool islocked = false;  // read by the volumes, not by the door's own moves
  bool startlocked = false;
  bool triggersceneonclose = false;
  bool retrievingufo = false;
  host::Ref<SceneTrigger> scenetriggerscript;
  host::Ref<HangarDoor> hangardoorscript;

  void on_start() override;
  void on_step() override;

  void movedoor();
  void OpenDoor();
  void CloseDoor();
  int getDoorState() const { return DOOR_STATE; }
  bool isOpen() const { return DOOR_STATE == DOOR_OPEN; }
  bool isClosed() const { return DOOR_STATE == DOOR_CLOSED; }
  bool isLocked() const { return islocked; }
  void LockDoor() { islocked = true; }
  void UnLockDoor() { islocked = false; }
  void PlayLockedSound();
  void HideRenderer();
  void ShowRenderer();

 private:
  // A mark's position in the door's space; the door's own position when the
  // mark is unset.
  host::Vec3 mark_position(const host::Ref<host::Transform>& mark) const;
  host::Vec3 own_position() const;
  void set_own_position(host::Vec3 p);
  void set_up();
  bool restore();
  void arrive();
  void opening_chain();
  void closing_chain();
  void play_move_sound();
};

}  // namespace game
