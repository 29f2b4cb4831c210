#pragma once
// The player rig: walks the player along the gaze, keeps the view-following
// canvases and anchors in place, holds the weapon inventory, and at scene
// start restores the carried-over pose, weapons and ammunition.
//
// Weapon slots and their ownership flags: 0 hasCsk (blade), 1 hasPistol,
// 2 hasM4 (rifle), 3 hasRZ4, 4 hasMAC10, 5 hasSHOTGUN, 6 hasWedge, 7
// hasBriefingfolder; any other slot is the bare hands (isUnarmed).
#include <array>
#include <string>
#include <vector>

#include "host/anim/animator.h"
#include "host/audio/audio.h"
#include "host/scene/component.h"
#include "host/vr/pointer.h"

namespace game {

class Settings;
class GameSettings;
class weapon_manager;
class player_health;
class ufo_root_parent;
namespace Velmor {
class GazeClick;
}

class PlayerMovement : public host::Component {
  HOST_TYPE(PlayerMovement)
 public:
  static constexpr int kSlotCount = 8;

  // ---- Fields, in declaration order ----
  host::Ref<Settings> GameSettings;
  host::Ref<Velmor::GazeClick> gazeclick;  // may be unset
  host::Ref<host::SceneObject> player;     // not used by the rig
  float speed = 4;
  float runspeed = 12;  // at or above it the running footsteps play
  bool isCrouching = false, isSemiCrouching = false;
  bool startRecentered = false;
  std::vector<int> PlayerWeaponsInventory;  // the last owned-slot list
  std::vector<int> WeaponInventory;         // working list behind it
  host::Ref<host::Animator> vplayerweapon;  // not used by the rig
  host::Ref<weapon_manager> weaponmanager;  // found at start
  bool playercanfire = true;
  host::Ref<player_health> PlayerHealthScript;  // on this object; found at start
  bool moving = false;
  bool hidenavbutton = false;
  bool playerhands_ref_attached = false;
  host::Ref<host::SceneObject> playerhandsref;  // the hands anchor
  host::Ref<host::SceneObject> player_hand_rot;  // not used by the rig
  host::Ref<host::SceneObject> navcanvas;
  host::Ref<host::SceneObject> warpeffect;  // may be unset
  bool briefingcanvasrotate = false;
  host::Ref<host::SceneObject> briefingcanvas;
  host::Ref<host::SceneObject> briefingtransform;
  host::Ref<host::SceneObject> briefingcanvasui;
  host::Ref<host::SceneObject> switchweapbutton;
  host::Ref<host::SceneObject> gamemenutogglecanvas, gamemenucanvas;
  host::Ref<host::SceneObject> npcNurseRef;  // not used by the rig
  std::string animtoplay;                    // not used by the rig
  int active_weapon = 0;
  bool hasPistol = false;
  bool hasCsk = true;
  bool hasM4 = false;
  bool hasRZ4 = false;
  bool hasMAC10 = false;
  bool hasSHOTGUN = false;
  bool isUnarmed = false;
  bool hasWedge = false;
  bool hasBriefingfolder = false;
  std::array<bool, kSlotCount> ownsweapon{};  // the flags as they were at the last disarm
  int defaultweapon = 0;
  bool briefingcanvasvisible = false;
  bool inflightmode = false;
  host::Ref<ufo_root_parent> uforootparentscript;
  int forward = 0, backward = 1;
  int direction = 0;
  float distance = 0;
  float warpeffectdistance = 0;
  float briefingdistance = 0;
  float playerhandsrefdistance = 0;
  host::Ref<host::PointerBase> vrpointer;  // not used by the rig
  float startTime = 0;                     // not used by the rig
  float touchTime = 3;                     // not used by the rig
  float yangle = 0, camyangle = 0;
  host::Ref<host::SoundSource> weapon_pickup, bodyarmor_pickup, runningfootsteps;
  host::Ref<host::Component> sceneman;  // LoadSceneOnClick; not used by the rig

  // ---- Walking ----
  void ToggleForwardMovement();
  void ToggleBackwardMovement();
  void ToggleMovement(bool state) { moving = state; }
  void StopMoving();
  void SetRunSpeed(float value) { speed = value; }
  void SetWalkSpeed(float walkspeed);
  void StopRunningFootstepssound();
  bool isMoving() const { return moving; }
  bool shouldHideNavButton() const { return hidenavbutton; }
  void setHideNavButtonOverride(bool state) { hidenavbutton = state; }

  // ---- View and body ----
  void Recenter();
  // Puts the rig at the target facing yaw 90, then recentres the view.
  void Teleport(host::Transform* target);
  void Teleport(host::Transform* target, float x, float y, float z);
  void DisablePlayerGravity();  // seated: kinematic, everything frozen
  void EnablePlayerGravity();   // walking: dynamic, rotation frozen
  void setFlightMode(bool state);
  void setRotateBriefingCanvase(bool state) { briefingcanvasrotate = state; }

  // ---- Weapons and items ----
  int getActiveWeapon() const { return active_weapon; }
  bool PlayerCanShoot() const { return playercanfire; }
  void SetPlayerCanShoot(bool state) { playercanfire = state; }
  void PickupWeapon(int type, int ammoamount);
  bool isAmmoFull(int activeweap) const;
  void PickupItemArmor();
  void DisarmPlayer();
  void switchWeap();
  std::vector<int> getWeaponsInInventory();
  // The slot the next switch would draw; -1 when no slot is owned.
  int getNextWeaponInQue();
  static std::string getWeapIconFromSlotNumber(int weapnum);
  static bool existsinarray(int itemtocheckfor, const std::vector<int>& weaponinv);
  // The ownership flag of slot 0..7 (null for any other slot).
  bool* owned(int slot);

  // ---- Objects ----
  void Show(host::SceneObject* o);
  void Hide(host::SceneObject* o);
  void ShowCanvas(host::SceneObject* o);
  void HideCanvas(host::SceneObject* o);
  void ShowRenderer(host::SceneObject* o);
  void HideRenderer(host::SceneObject* o);
  void ToggleMenuVisibility();

  void on_start() override;
  void on_step() override;

 private:
  game::GameSettings* record() const;
  host::Transform& camera() const;
  float camera_yaw() const;
  void draw(int slot);
  void measure_distances();
  // Puts a view-following canvas `d` ahead of `p` along `dir`, turned to
  // the view's yaw.
  void place_canvas(host::SceneObject* canvas, host::Vec3 p, host::Vec3 dir, float d);
  // Puts the warp effect ahead of `p` along `f`, turned as the view.
  void place_warp_effect(host::Vec3 p, host::Vec3 f);
  void turn_briefing_transform();
  host::Vec3 briefing_forward() const;
  void keep_layers_apart();
  // The carried-over ownership flags, then every owned slot drawn with its
  // carried-over ammunition.
  void restore_inventory(const game::GameSettings& g);
  // Draws the default weapon (bare hands when it names no slot).
  void apply_default_weapon();
  // Reopens the briefing canvas that was open when the record was taken.
  void open_briefing_canvas(const game::GameSettings& g);
  // The start of a rig that takes the inventory over, with or without the pose.
  void restore_carried_over(const game::GameSettings& g);
  void find_weapon_manager_and_health();
  host::SoundSource* walking_footsteps() const;
  void move();

  host::Ref<host::Transform> camera_;
};

}  // namespace game
