#pragma once
// The briefing folder held in hand (slot 7): shown, hidden, idles.
#include "host/anim/animator.h"
#include "host/scene/component.h"

namespace game {

class PlayerMovement;
class player_health;
class SceneTrigger;

class v_briefingfolder : public host::Component {
  HOST_TYPE(v_briefingfolder)
 public:
  host::Ref<player_health> playerhealth;
  host::Ref<PlayerMovement> MovingCharController;  // found at start
  host::Ref<host::SceneObject> viewobject;         // unset: the view's own object
  // Stored or switched as for the hands; they drive nothing here.
  host::Ref<SceneTrigger> scenetrigger;
  float timetoidle = 10;
  bool followcamerapantilt = true;
  bool attachmentlook = false;
  host::Ref<host::SceneObject> npc_right_hand_attachment, player_left_hand_bone;

  // Activates the view, sets "isidle" and hides the ammunition counts and icon.
  void Show();
  void Hide();
  void ShowRenderer();
  void HideRenderer();
  void setSceneObjTrigger(SceneTrigger* trigger);
  void AlignNPCRightHandToPlayerLeftHand() { attachmentlook = true; }
  void UnAlignNPCRightHandToPlayerLeftHand() { attachmentlook = false; }

  void on_start() override;

 private:
  host::SceneObject& view_object() const { return viewobject ? *viewobject : object(); }
  host::Ref<host::Animator> anim_;
};

}  // namespace game
