#pragma once
// The bare hands (the unarmed slot). Besides idling they play the hands'
// part of scripted story scenes: the allergy shot a scientist gives, and the
// presses on the craft's cockpit display. A story event starts each
// scripted animation and, for its length, the hands hang on the rig's
// anchor instead of the camera; the clips' events do the scene's work and,
// at the end, fire the stored story trigger.
#include <memory>

#include "host/anim/animator.h"
#include "host/render/texture.h"
#include "host/scene/component.h"

namespace game {

class PlayerMovement;
class player_health;
class SceneTrigger;
class ObjectiveCompleteTrigger;
class overlaypanel;
class ufo_pilotseat;
class ufo_root_parent;
class ufo_arches_renderer;

// Where the hands hang on the anchor, by the mode fields.
struct HandsPose {
  host::Vec3 position;
  host::Vec3 angles;
};

class v_hands : public host::Component {
  HOST_TYPE(v_hands)
 public:
  static inline const host::Vec3 kHangPosition{0.3f, 0, 0.1f};

  host::Ref<player_health> playerhealth;
  host::Ref<PlayerMovement> MovingCharController;  // found at start
  host::Ref<host::SceneObject> viewobject;         // unset: the view's own object
  host::Ref<SceneTrigger> scenetrigger;            // fired when a scripted animation ends
  bool followcamerapantilt = true;
  bool initializeplayerhands = false;
  bool restoreplayerhands = false;
  bool pressbuttonmode = false, pressomicronbuttonmode = false;
  host::Vec3 PlayerHandAngles, PlayerHandPos;
  bool playerhandanglesset = false, playerhandposset = false;
  bool shouldsethandsangle = false, shouldsethandspos = false;
  float timetoidle = 10;
  float timeelapsed = 0;
  // The scientist who gives the shot (a friendly_npc), reached by the names
  // of its operations. May be unset.
  host::Ref<host::Component> npcscientist;
  host::Ref<ufo_pilotseat> ufopilotseatscript;
  host::Ref<ufo_root_parent> uforootparentscript;
  host::Ref<ufo_arches_renderer> ufoarchesrendererscript;
  host::Ref<ObjectiveCompleteTrigger> objectivecompletetriggerscript;  // may be unset
  host::Ref<overlaypanel> overlaypanelscript, overlaypanelselectedscript;          // row 3
  host::Ref<overlaypanel> overlaypanelscriptrow2, overlaypanelscriptselectedrow2;  // row 2
  host::Ref<overlaypanel> overlaypaneltexttochange1script, overlaypaneltexttochangeselected1script;
  host::Ref<overlaypanel> overlaypaneltexttochange2script, overlaypaneltexttochangeselected2script;
  std::shared_ptr<host::Sprite> spriteimage, spriteimageselected;
  std::shared_ptr<host::Sprite> texttochangespriteimage1, texttochangespriteimageselected1;
  std::shared_ptr<host::Sprite> texttochangespriteimage2, texttochangespriteimageselected2;
  std::shared_ptr<host::Sprite> OmicronImage, OmicronSelectedImage;
  bool attachmentlook = false;
  host::Ref<host::SceneObject> npc_right_hand_attachment, player_left_hand_bone;

  // ---- Called by code ----
  // Activates the view and hides the ammunition counts and icon.
  void Show();
  void Hide();
  void startAdmire();
  void setSceneObjTrigger(SceneTrigger* trigger);
  void ExtendArmForAllerginShot();
  void presshudButton();
  void pressOmicronhudButton();
  void pressOmicronhudButtonglitch();
  void SetEulerAngles(host::Vec3 angles);
  void SetPosition(host::Vec3 position);
  void RetractArmFromAllerginShot();

  // ---- Called by the hands' clips ----
  void SetArmIdleForAllerginShot();
  void FinishShotAnim();
  void FinishPressHudButtonAnim();
  void setHudRow3Pressed();
  void setHudRow3UnPressed();
  void setHudRow2Pressed();
  void setHudRow2UnPressed();
  void PressInitializeReactorButton();
  void PressOmicronModeButton();
  void PressOmicronModeButtonGlitch();
  void finishAdmire();
  void AlignNPCRightHandToPlayerLeftHand() { attachmentlook = true; }
  void UnAlignNPCRightHandToPlayerLeftHand() { attachmentlook = false; }
  void ShowRenderer();
  void HideRenderer();

  // `target`'s position in the frame of directions of `attachment`. Turns
  // nothing.
  static host::Vec3 NPCBoneAttachmentLookAt(const host::Transform& attachment, const host::Transform& target);

  // The anchor pose the mode fields choose.
  HandsPose anchor_pose() const;

  void on_start() override;
  void on_frame() override;

 private:
  host::SceneObject& view_object() const { return viewobject ? *viewobject : object(); }
  void set_anim_bool(const char* name, bool on);
  void set_anim_int(const char* name, int value);
  bool anim_bool(const char* name) const;
  int anim_int(const char* name) const;
  void press_omicron(int state);
  void set_omicron_images();
  void hang();
  void fire_stored_trigger();
  host::Ref<host::Animator> anim_;
};

}  // namespace game
