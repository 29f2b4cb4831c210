#pragma once
// The craft body: the craft as a model without its cockpit, shown while the
// hatch is closed and the parts are hidden. Each state operation sets its
// bool copies (all others false) and writes the seven bools and "animspeed"
// to the animator. Every frame (while active in its room) a landing under
// way completes once the animator shows idle and lowered: unless the crane
// has been called, the parts come back, the hatch comes on and opens and the
// body goes off. While `shouldfollowpath` is set the body flies its path.
#include "game_flow/game_object_base_class.h"
#include "host/anim/animator.h"
#include "host/audio/audio.h"
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/scene/scene_object.h"

namespace game {

class ufo_top_hatchanim;
class ufo_base;
class PhysicalButton;
class navpath_manager;
class navpath_node;

class ufo_sportsmodel_fly : public GameObjectBaseClass {
  HOST_TYPE(ufo_sportsmodel_fly)
 public:
  host::Ref<host::Animator> anim;
  host::Ref<ufo_top_hatchanim> ufotophatchanimscript;
  host::Ref<ufo_base> ufobasescript;
  host::Ref<PhysicalButton> gantrylowerbutton;
  host::Ref<host::Transform> parentObjectToAttachTo;  // the magnet's attach point
  bool idle = false, gantry_lift_ufo = false, gantry_lower_ufo = false, gantry_lifted = false,
       gantry_lowered = false, ufo_hover = false, ufo_land = false;
  float animspeed = 0;
  float speed = 2;  // path speed, units per second
  bool finishlanding = false;  // a landing completes when the animator shows idle and lowered
  host::Ref<host::SceneObject> navpathmanobj;
  host::Ref<navpath_manager> navpathmanscript;
  host::Ref<navpath_node> nodetomodify;  // placed where the crane lets the body go
  bool shouldfollowpath = false;
  host::Ref<host::BoxCollider> ufoboxcollider;
  host::Ref<host::SpatialAudioSource> hoversound;
  bool begingantrymagnetlower = false;
  bool finishcurrentpath = false;

  void on_start() override;
  void on_frame() override;

  void ufoHover();
  void ufoLand();
  void Gantry_lift_ufo();
  void Gantry_lower_ufo();
  void Finish_lifting_ufo();
  void Finish_lowering_ufo();
  void FinishLandingUfo() { Finish_lowering_ufo(); }

  void MoveAlongPath();
  bool getFinishCurrentPathState() const { return finishcurrentpath; }
  void finishFollowPath() { finishcurrentpath = true; }
  void BeginGantryPulleyMagnetLower(bool state) { begingantrymagnetlower = state; }
  bool getGantryPulleyMagnetLowerState() const { return begingantrymagnetlower; }
  host::Transform* GetParentObjectToAttachTo() const { return parentObjectToAttachTo.get(); }
  void setNodePositionToCurrentPos();
  void PlayHoverSound();
  void StopHoverSound();
  void EnableMeshCollider() { set_mesh_collider(true); }
  void DisableMeshCollider() { set_mesh_collider(false); }
  void EnableBoxCollider() { set_box_collider(true); }
  void DisableBoxCollider() { set_box_collider(false); }

 private:
  void set_state(std::initializer_list<bool ufo_sportsmodel_fly::*> on);
  void complete_landing();
  void set_mesh_collider(bool on);
  // The box collider on and the mesh collider off, or the reverse.
  void set_box_collider(bool on);
};

}  // namespace game
