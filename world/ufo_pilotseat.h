#pragma once
// The craft's pilot seat: seats the player (`PlayerSit`) and lets the player
// out (`PlayerExitCraft`), and drives the cockpit display, the reactor glow
// and hum, the warp and the panels' row glitch.
//
// Each physics step the seat copies the root's requests (warp, glitch,
// buttons) and, while the player sits, runs one of them:
// - warp: the warp camera's field of view widens to 179 degrees by 1.25 s,
//   narrows to 2 by 1.75 s and returns by 2 s (the sky changes once, as the
//   return begins); then a wait of `postwarpdelaylength` ends in the scene
//   change;
// - glitch: each panel in turn turns its text black (or hides it) and shows
//   its alternative image for the second half of its row's duration;
// - otherwise, once the glitch has begun: the extra buttons are revealed on
//   request, and an exit request opens the hatch and lets the player out.
// The warp and the glitch share `elapsedfxtime`; neither resets the warp's
// start values, so a second warp in one scene ends at once.
#include <vector>

#include "host/audio/audio.h"
#include "host/core/object.h"
#include "host/render/camera.h"
#include "host/render/effects.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"
#include "host/ui/controls.h"
#include "host/ui/graphic.h"

namespace game {

class PlayerMovement;
class PlayerWeaponStoreModule;
class player_health;
class weapon_manager;
class NavButton;
class ufo_top_hatchanim;
class ufo_top;
class SceneTrigger;
class ufo_root_parent;
class ufo_arches_renderer;
class MirrorScript;
class WarpScript;
class overlaypanel;
class ObjectiveCompleteTrigger;
class SceneLoadTrigger;
class ufo_ramp;

class ufo_pilotseat : public host::Component {
  HOST_TYPE(ufo_pilotseat)
 public:
  static constexpr float kWarpLength = 2, kWarpWidest = 1.25f, kWarpNarrowest = 1.75f;
  static constexpr float kWarpMaxFov = 179, kWarpMinFov = 2;
  static constexpr float kFarClip = 10000;

  host::Ref<PlayerMovement> playermovementscript;
  host::Ref<PlayerWeaponStoreModule> playerweaponstoremodulescript;
  bool shouldrestoreplayerweapsonsit = false;
  host::Ref<host::SceneObject> navpanelcanvas;
  host::Ref<host::SceneObject> playerhandsparenttransform;
  host::Ref<player_health> playerhealthscript;
  host::Ref<weapon_manager> weaponmanagerscript;
  host::Ref<host::Transform> playerseatmounttarget;
  host::Ref<host::Transform> exitcrafttransformtarget;
  host::Ref<NavButton> forwardbutton;
  host::Ref<ufo_top_hatchanim> ufotophatchanimscript;
  host::Ref<ufo_top> ufotopscript;
  host::Ref<host::ui::Canvas> alienhudcanvas;
  host::Ref<host::ParticleSystem> reactorglow;
  host::Ref<host::SpatialAudioSource> reactorhum;
  bool sitting = false;
  host::Ref<SceneTrigger> scenetriggerobj;
  host::Ref<ufo_root_parent> uforootparentscript;
  host::Ref<ufo_arches_renderer> ufoarchesrendererscript;
  host::Ref<MirrorScript> mirrorviewportscript;
  host::Ref<WarpScript> warpscriptobject;
  host::Ref<host::Camera> mirrorcamscript;
  float currenttime = 0;
  float elapsedfxtime = 0;
  float postwarpdelayelapsedtime = 0;
  float postwarpdelaylength = 2;
  bool reactorinitialized = false;
  float camorigfov = 0;
  bool storeorigcamfov = true;
  float fovincamount = 0, fovincamount2 = 0, fovincamount3 = 0;
  bool playwarpeffect = false;
  bool delaypostwarp = false;
  bool warpsndeffectplayed = false;
  bool playhudglitcheffect = false;
  bool enableHUDButtons = false;
  bool changetomarsskybox = true;
  bool warpviewonoverride = false;
  host::Ref<host::SpatialAudioSource> warpsoundeffect;
  host::Ref<host::SpatialAudioSource> glitchsoundeffect;
  host::Ref<host::Camera> warpcam;
  std::vector<host::Ref<overlaypanel>> overlaypanelstoglitch;
  std::vector<float> hudrowglitchduration;
  bool beginhudglitch = true;
  bool playhatchcloseanim = false;
  bool playhatchopenanim = false;
  bool starthudactive = false;
  bool shouldrotateuforoot = true;
  bool shouldactivateterrain = true;
  bool shouldcycleskybox = true;
  bool shouldexitcraft = false;
  bool reactivatehudonuforeenter = false;
  bool playercanenterexitcraft = false;
  std::vector<host::Ref<host::ui::Button>> buttonstoenable;
  host::Ref<ObjectiveCompleteTrigger> objectivecompletetriggerscript;
  int index = 0;
  host::Ref<SceneLoadTrigger> sceneloadtriggerscript;
  host::Ref<ufo_ramp> uforampscript;

  void on_start() override;
  void on_step() override;

  void PlayerSit(host::Transform* mount);
  void PlayerExitCraft(host::Transform* target);
  void ActivateHUD();
  void DeActivateHUD();
  void ActivateReactorGlow();
  void DeactivateReactorGlow();
  void setShouldExitCraft(bool state) { shouldexitcraft = state; }
  // One step of each effect.
  void WarpEffect(float length, float widest_at, float narrowest_at, float max_fov, float min_fov);
  void PlayHudGlitchEffect(const std::vector<float>& durations);

 private:
  void move_player(PlayerMovement& rig, host::Transform* mark, bool seated);
  void prepare_flight(bool seated);
  void show_bars(bool show);
  void serve_requests();
  void glitch_row_change(overlaypanel& panel);
  void set_warp_window_active(bool on);
  host::SceneObject* warp_window() const;
  bool missing_durations_reported_ = false;
};

}  // namespace game
