#pragma once
// The gantry crane's magnet on its pulley.
//
// Seven animator states, each set by its operation (one bool true, the
// others false), with the wheel and the pulley sound following. Every frame
// (while active in its room) the magnet watches the lowering request: the
// craft root's in flight mode, the craft body's otherwise; the first request
// lowers it to attach, once per scene (the latch is `gantryprocessfinishing`
// with a gantry button linked, `gantryprocessbegun` without). `AttachUfo`
// and `DetachUfo` hang the carried object (root in flight mode, else body)
// on the body's attach point and let it go. Raised and attached, it opens
// the hangar door for each inner track that is not retrieving.
#include <vector>

#include "game_flow/game_object_base_class.h"
#include "host/anim/animator.h"
#include "host/audio/audio.h"
#include "host/core/object.h"
#include "host/render/effects.h"
#include "host/scene/scene_object.h"

namespace game {

class ufo_sportsmodel_fly;
class ufo_top;
class ufo_top_hatchanim;
class pulleywheel;
class HangarDoor;
class PhysicalButton;
class door;

class pulleyminimagnet : public GameObjectBaseClass {
  HOST_TYPE(pulleyminimagnet)
 public:
  host::Ref<host::Animator> anim;
  host::Ref<ufo_top> ufotopscript;
  host::Ref<ufo_sportsmodel_fly> ufosportsmodelflyscript;
  host::Ref<ufo_top_hatchanim> ufotophatchanimscript;
  host::Ref<host::SceneObject> ufo_root_parentGameObj;
  host::Ref<pulleywheel> pulleywheelscript;
  host::Ref<host::ParticleSystem> pulleycablescript;
  host::Ref<HangarDoor> hangardoorscript;
  std::vector<host::Ref<door>> gantrycranetrackinner;
  std::vector<host::Ref<door>> gantrycranetrackouter;
  host::Ref<PhysicalButton> physicalbuttonscript;
  host::Ref<host::SpatialAudioSource> magnetpulleymovesound, magnetpulleyattachsound, magnetpulleystopsound;
  bool gantryprocessbegun = false;
  bool gantryprocessfinishing = false;
  bool retrievingufo = false;
  bool ufoisattatched = false;
  // The animator's bools as last written.
  bool idle = false, lowertoattach = false, lowerwhileattached = false, lowered_idle = false,
       raised_attached_idle = false, raisetodetach = false, raisewhileattached = false;

  void on_start() override;
  void on_frame() override;

  void setStateIdle();
  void setStateLowerToAttach();
  void setStateLowerWhileAttached();
  void setStateLoweredIdle();
  void setStateRaiseAttachedIdle();
  void setStateRaiseToDetach();
  void setStateRaiseWhileAttached();

  // The hatch closes with the body settling rather than hovering.
  void beginUfoGantryProcess();
  // The button and every track retrieve; closed outer tracks start moving.
  void finishUfoGantryProcess();
  void AttachUfo();
  void DetachUfo();
  void playMagnetAttachSound();
  void playMagnetMoveSound();
  void setRetrievingUfoState(bool state) { retrievingufo = state; }
  bool getRetrievingUfoState() const { return retrievingufo; }

 private:
  enum class Wheel { Unchanged, Idle, Spin, Reverse };
  void set_state(bool pulleyminimagnet::*state, Wheel wheel, bool moving);
  // The root's object when the hatch is in flight mode, else none.
  host::SceneObject* carried_root() const;
  bool lowering_requested() const;
  void move_open_inner_tracks();
};

}  // namespace game
