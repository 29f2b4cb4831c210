#pragma once
// The craft root: the one object that is the flyable craft.
//
// While `moving` is set, each physics step climbs toward the altitude mark
// (`Move`), turns about the vertical axis (`Pan`) and drifts forward
// (`Forward`, held back while the ground sensor touches ground), then writes
// the altitude readout: y x 200 followed by " m". The climb runs on the
// root's rigid body when it has one (straight up, stopping at the mark's
// height) and on its transform otherwise (straight at the mark). Passing
// within 50 of the first skybox mark and within 500 of the altitude mark
// each switch the sky once. On arrival the cockpit panels change, the
// motion stops, and the arrival objective and story event fire.
//
// The root also holds the request flags through which the cockpit display,
// the hands view, the texture sequence, the hatch and the crane magnet talk
// to each other; they are plain fields polled by their readers.
#include <memory>
#include <vector>

#include "host/core/math.h"
#include "host/core/object.h"
#include "host/physics/rigidbody.h"
#include "host/render/effects.h"
#include "host/render/material.h"
#include "host/render/texture.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"
#include "host/ui/controls.h"
#include "world/craft_children.h"

namespace game {

class ufo_base;
class terrain_model;
class overlaypanel;
class SceneTrigger;
class ObjectiveCompleteTrigger;
class ImageSequenceTextureArray;
class uforootmeshcollidertrigger;

class ufo_root_parent : public host::Component {
  HOST_TYPE(ufo_root_parent)
 public:
  ChildObjects ufoChildObjects;
  bool begingantrymagnetlower = false;
  // Flight mode values and the current mode: recorded state only, nothing
  // reads the mode to change the motion.
  int UFO_IDLE_MODE = 0;
  int UFO_OMICRON_MODE = 1;
  int UFO_DELTA_MODE = 2;
  int UFO_FLIGHT_MODE = 0;
  bool lockflightmode = true;
  float velocity = 25;      // climb, units per second along world up; negative descends
  float panspeed = 0.125f;  // degrees per second
  float fowspeed = 0.125f;  // units per second
  std::vector<host::Ref<host::ui::Button>> navigationbuttons;
  host::Ref<ufo_base> ufobasescript;
  host::Ref<host::Transform> targetaltitude;
  host::Ref<host::Transform> targetskyboxchangealt;
  host::Vec3 targetpos;
  host::Vec3 changeskyboxpos1;
  host::Vec3 startrotation;
  bool moving = false;
  bool changeskyboxalt = true;
  bool changeskyboxalt2 = true;
  host::Ref<host::Rigidbody> Uforigidbody;
  host::Vec3 currentposition;
  host::Ref<terrain_model> terrainmodelscript;
  host::Ref<host::SceneObject> terrainobject;
  std::vector<std::shared_ptr<host::Material>> newskyboxmat;
  bool omicroninitiated = false;  // cleared again when the player leaves the seat
  host::Ref<overlaypanel> overlaypanelscripttochange;
  host::Ref<overlaypanel> overlaypanelscripttochange2;
  host::Ref<overlaypanel> overlaypanelrow2;
  std::shared_ptr<host::Sprite> spriteimage;
  std::shared_ptr<host::Sprite> spriteimage2;
  std::shared_ptr<host::Sprite> spriteimage3;
  bool playwarpeffect = false;
  bool playhudglitcheffect = false;
  bool glitcheffectplayed = false;
  bool enableHUDButtons = false;
  host::Ref<SceneTrigger> scenetriggerscript;
  host::Ref<ImageSequenceTextureArray> imagesequencescript;
  std::shared_ptr<host::Material> tempskyboxmat;
  bool hastargetpos = false;
  bool shouldrotatechildobjs = true;
  host::Ref<ObjectiveCompleteTrigger> objectivecompletetriggerscript;
  host::Ref<host::Light> DirectionalLightScript;
  host::Ref<uforootmeshcollidertrigger> meshcollidertrigger;
  int matindx = 0;

  void on_start() override;
  void on_step() override;

  // Unless locked: idle or delta becomes Omicron, Omicron becomes delta.
  void ToggleFlightMode();
  // The first call of a seating sets the lock (and shows the hidden
  // navigation buttons when asked to); later ones do nothing until
  // omicroninitiated is cleared.
  void LockFlightMode(bool state);
  void ToggleMovement(bool state) { moving = state; }
  void ResetOmicronInitiated() { omicroninitiated = false; }
  void disableNavButtons();
  // The next sky material, in order, wrapping after the last.
  void CycleSkybox();
  void BeginGantryPulleyMagnetLower(bool state) { begingantrymagnetlower = state; }
  bool getGantryPulleyMagnetLowerState() const { return begingantrymagnetlower; }
  void SetVelocity(float v) { velocity = v; }
  void SetPanVelocity(float v) { panspeed = v; }
  void SetForwardVelocity(float v) { fowspeed = v; }

  void Move();
  void Pan();
  void Forward();

  void AttachUfoChildObjects() { attach_child_objects(ufoChildObjects, transform()); }
  void DetachUfoChildObjects() { detach_child_objects(ufoChildObjects); }
  // Turns the root by `angles` (local axes) once per child entry.
  void RotateChildObjects(host::Vec3 angles);
  void MakeNonKinematic() { make_child_objects_non_kinematic(ufoChildObjects); }
  void RemoveRigidBodiesOnChildren() { MakeNonKinematic(); }
  void EnableNonKinematic(bool kinematicstate);
  void MakeChildrenMeshCollidersConvex(bool convexstate) { set_child_mesh_colliders_convex(ufoChildObjects, convexstate); }
  void TiltAngleRight() { tilt(-kTilt); }
  void UnTiltAngleLeft() { tilt(-kTilt); }
  void UnTiltAngleRight() { tilt(kTilt); }
  void TiltAngleLeft() { tilt(kTilt); }
  void SetSKyBoxFrontImage(std::shared_ptr<host::Texture>) {}

 private:
  static constexpr float kTilt = 45;
  void tilt(float degrees) { transform().rotate({0, 0, degrees}); }
  void set_nav_buttons_active(bool on);
  void climb(float distance);
  void arrive();
  void write_altitude();
};

}  // namespace game
