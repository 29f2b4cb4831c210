#pragma once
// The non-player character: the armed guards directly, the scientists and
// scripted characters through their subclasses.
//
// Every physics step the NPC looks out for its target (the player) through a
// sight cone and a line-of-sight ray, chases it, stops at a set distance and
// shoots at it from events of its shooting clip; or, on a nav path, patrols
// toward the path's next node or escorts the player along it. It polls the
// hit record of the player's active weapon view for a hit on itself, takes
// the weapon's damage times a body-part multiplier, plays an injury bool
// chosen by the body part and starts dying below 1 health; the death clip's
// event hands the body to physics, drops the carried gun as a pickup and, for
// a mission-critical NPC, fails the mission. At scene start it restores its
// pose, health and path flag from the carried-over NPC lists.
//
// Subclasses call the steps they build on explicitly: nothing here is
// virtual, so calls made inside this class always reach this class's
// operations, while the host's calls by name (start, step, clip events)
// reach the most derived one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game_flow/game_object_base_class.h"
#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "game_flow/settings.h"
#include "host/anim/animator.h"
#include "host/audio/audio.h"
#include "host/data/template.h"
#include "host/nav/nav_agent.h"
#include "host/physics/physics.h"
#include "host/render/material.h"
#include "host/render/renderer.h"
#include "weapons/hitscan_gun.h"
#include "weapons/v_melee.h"
#include "weapons/weapon_hit_record.h"

namespace game {

class navpath_manager;
class flex_scene_player;
class flexeditor;
class SpeechBehavior;

class enemy_npc : public GameObjectBaseClass {
  HOST_TYPE(enemy_npc)
 public:
  enemy_npc();

  // ---- Fields, in declaration order ----
  host::Ref<player_health> playerhealth;  // replaced at start by the scene's one
  host::Ref<host::Transform> npcSight;     // eye point: origin and axis of the sight test
  bool InvertSightDirection = false;
  host::Ref<host::SceneObject> thisGameObject;  // switched by Hide and Show
  host::Ref<host::BoxCollider> npcBoxCollider;  // replaced at start: the root box collider
  host::Ref<host::SceneObject> npc_right_hand_attachment;
  host::Ref<host::SceneObject> player_left_hand_bone;
  bool reactedtodamage = false;  // hidden
  bool issitting = false;        // hidden
  host::Ref<host::Rigidbody> npcRigidBody;  // hidden; found at start
  host::Ref<host::Animator> anim;            // replaced at start

 protected:
  bool flexscenestarted = false;
  bool audioonlyflexscenestarted = false;
  host::Vec3 temptargetpos;
  host::Vec3 lastknownplayerPos;

 public:
  host::Ref<host::SceneObject> weapon;            // the carried gun, a child of the hand
  std::shared_ptr<host::Template> weaponprefab;   // pickup instanced at death in its place
  host::Ref<host::SceneObject> item;              // handed over by the speech hooks
  float speed = 4;                                // read by nothing

 protected:
  bool moving = false;  // the agent is not stopped

 public:
  host::Ref<host::SceneObject> Target;  // watched, chased, shot at and escorted
  bool CanSee = false;

 protected:
  bool prevCanSee = false;

 public:
  bool ScanforPlayer = false;
  bool attachmentlook = false;

 protected:
  bool playinggestureflexscene = false;
  bool playingaudioonlyflexscene = false;
  host::Ref<host::SpatialAudioSource> vraudioclip;
  host::Ref<host::AudioSource> audioclip;

 public:
  float Range = 4;  // the sight test runs only while the target is this close

 protected:
  bool isshooting = false;  // read by nothing

 public:
  float aim_proficiency = 200;  // spread of a shot: each axis moves by up to half of it
  float StopDistFromPlayer = 15;
  int weapon_damage = 4;
  int default_clip_size = 30;
  int clip_size = 0;  // hidden
  float rof = 1.5f;   // read by nothing: the shooting clip sets the rate of fire

 protected:
  float currenttime = 0;  // read by nothing

 public:
  float playerDistance = 0;
  float maxplayerdist = 15;

 protected:
  bool shouldplaymaxplyrdistsound = true;

 public:
  float rotationDampening = 0;
  int npc_startingHealth = 100;
  int npc_currentHealth = 0;
  // The player's weapon views whose hit records are polled, by slot:
  // 1, 0, 2, 3, 4, 5, 6.
  host::Ref<v_pistol> vpistol;
  host::Ref<v_csk> vcsk;
  host::Ref<v_ar15> var15;
  host::Ref<v_rz4> vrz4;
  host::Ref<v_mac10> vmac10;
  host::Ref<v_shotgun> vshotgun;
  host::Ref<v_wedge> vwedge;
  bool damaged = false;  // hidden: a hit is pending application

 protected:
  bool hasNavPath = false;
  bool hasPlayerAsLastNode = false;
  bool scanrangereport = true;
  bool canseeplayerreport = true;

 public:
  bool isally = false;
  bool missioncritical = false;
  std::string missioncriticalmessage;
  bool isDead = false, isDying = false, isShot = false, isMoving = false, isReloading = false, isShooting = false,
       isIdle = false;
  bool wasShooting = false;
  bool unarmed = false;
  float DotProduct = 0, Angle = 0;
  host::Ref<host::SpatialAudioSource> weaponAudio, reloadAudio;
  std::vector<host::Ref<host::SpatialAudioSource>> dyingsound, injuredsound, reactionsound;
  host::Ref<host::NavAgent> navagent;  // hidden; found at start
  host::Ref<host::SceneObject> NavPathManagerObject;
  host::Ref<navpath_manager> navpathManagerScript;
  bool shouldfollowpath = false;
  host::Ref<host::Transform> MuzzlePoint;
  host::Ref<host::SpriteRenderer> ar2Muzzleflash1, ar2Muzzleflash2;
  float Fov = 80;  // half-angle of the sight cone, degrees
  std::string animbool = "shotinbutt_anim_hop_turn_270_cw";  // hidden
  bool boolstate = false;                                     // hidden; read by nothing

 protected:
  std::vector<std::string> defaultanimstates{"sit", "sit_M4", "Sit_Chair"};
  std::vector<std::string> defaulttransitionanimstates{"sit_to_stand", "sit_to_stand_M4", "Sit_Chair_to_Idle"};

 public:
  std::string defaultstate;
  int damagemultiplier = 0;  // hidden

 protected:
  std::vector<std::string> animparams;
  std::vector<std::string> flexanimparams;

 public:
  bool isBleeding = false;
  host::Ref<host::Component> npcbloodscript;  // the blood spawner; read by nothing

 protected:
  host::RaycastHit bloodHitInfo;

 public:
  float BloodSquirtRange = 20;  // read by nothing

 protected:
  float bloodDistance = 0;  // read by nothing

 public:
  host::Ref<host::SceneObject> BloodRayStart, BloodRayTarget;  // read by nothing

 protected:
  host::RaycastHit hitinfo, RaycastHitinfo, RaycastBloodHitinfo;

 public:
  host::Ref<PlayerMovement> playermovement;  // its active_weapon selects the record polled
  std::vector<host::Ref<host::BoxCollider>> bonecolliders;  // replaced at start
  host::Vec3 movement_velocity;

 protected:
  host::Vec3 prevpos;

 public:
  float velocity_magnitude = 0;
  bool diedfromexplosiveforce = false;
  bool useflexanimationreactions = false;
  host::Ref<host::SceneObject> flexsceneplayerGO, flexsceneplayerGO2, flexsceneplayerGO3;
  host::Ref<flex_scene_player> flexscenescript, flexscenescript2, flexscenescript3;
  host::Ref<flexeditor> flexeditorobj, flexeditorobj2, flexeditorobj3;
  host::Ref<SpeechBehavior> speechbehaviorscript;

 protected:
  bool reloadflexfiles = true;

 public:
  bool lookatplayer = true;
  std::shared_ptr<host::Material> LEye, REye;
  host::Vec2 eyetexoffset;
  float ST_Angle = 0;
  bool shouldclamp = false;
  host::Ref<host::Transform> eyerot;

 protected:
  std::vector<std::string> subtitlearry;
  std::vector<float> subtitleduration;
  int indx = 0;

 public:
  host::Ref<Settings> GameSettings;

  // ---- Called by other code ----
  void setHasNavPath(bool state);
  bool HasNavPath() const { return hasNavPath; }
  void setPlayerAsLastNavPathNode(bool state) { hasPlayerAsLastNode = state; }
  bool PlayerIsLastNode() const { return hasPlayerAsLastNode; }
  void DisableNavMeshAgent();
  void EnableNavMeshAgent();
  void DisableKinematic();  // dynamic
  void EnableKinematic();
  void EnableBoxCollider();
  void enableChildrenBoxColliders();
  void disableChildrenBoxColliders();
  void DisableRightArmBoneColliders();
  void EnableRightArmBoneColliders();
  void DisableLeftArmBoneColliders();
  void EnableLeftArmBoneColliders();
  void NPCLookAt(host::Vec3 position);
  void NPCBoneAttachmentLookAt(host::SceneObject* attachment, host::Vec3 position);
  // Health falls by the amount truncated toward zero (the explosions' message).
  void TakeDamage(float amount);
  void resetIsShotBool();
  void checkAndResetInjuredAnimBools();
  std::string getAnimBoolFromColliderTag(const std::string& tag);
  int getDamageMultiplierFromColliderTag(const std::string& tag);
  bool isBehindNpc(host::SceneObject* target) const;
  bool isInFrontOfNpc(host::SceneObject* target) const;
  bool isToLeftOfNpc(host::SceneObject* target) const;
  bool isToRightOfNpc(host::SceneObject* target) const;
  void setNpcShouldBleed(bool bleed) { isBleeding = bleed; }
  bool npcIsBleeding() const { return isBleeding; }

  // The hit record of a weapon slot (0 blade ... 6 fuel wedge). Any other
  // slot, or a slot whose view is unset, polls nothing: no damage, no names,
  // and the ray hits last fetched.
  int getDamageDealt(int slot) const;
  std::string getColliderToDamage(int slot) const;
  std::string getColliderTagToDamage(int slot) const;
  void setColliderToDamage(const std::string& name, int slot);
  host::RaycastHit getCollider(int slot);
  host::RaycastHit getRayCastHitInfo(int slot);
  host::RaycastHit getBloodRayCastHitInfo(int slot);

  // ---- Speech, gestures and subtitles (npc_speech.cpp) ----
  // Starts a flex scene: "-" is a sound alone, a name holding "g-" a gesture
  // (the bool after the first "g-"), any other name a spoken line (the
  // animator's "is_speech", and "ismouth" from `ismouth`). The source plays
  // after `delay` unless it is already playing. Always true.
  bool PlayFlexScene(const std::string& flexscenename, host::SpatialAudioSource* soundclip, float delay, bool ismouth);
  bool PlayFlexScene(const std::string& flexscenename, host::AudioSource* soundclip, float delay, bool ismouth);
  // The animator's "is_speech" and "ismouth" are both set.
  bool FlexSceneisPlaying() const;
  bool FlexSceneAudioIsPlaying() const;
  bool AudioOnlyFlexSceneisPlaying() const;
  bool FlexSceneStarted() const { return flexscenestarted; }
  void setFlexSceneStarted(bool state) { flexscenestarted = state; }
  bool audioOnlyFlexSceneStarted() const { return audioonlyflexscenestarted; }
  void setAudioOnlyFlexSceneStarted(bool state) { audioonlyflexscenestarted = state; }
  void setAudiOnlyFlexSceneisPlaying(bool state) { playingaudioonlyflexscene = state; }
  // One subtitle at once, on the player display.
  void ShowSubtitle(const std::string& txt, float length);
  // Replaces the subtitle queue; each entry follows once the display shows
  // no subtitle, until the shorter list ends.
  void ShowSubtitle(const std::vector<std::string>& txt, const std::vector<float>& length);
  void PlaySceneAnim(const std::string& /*name*/) {}
  // Clip events.
  void resetAllFlexStates();
  void resetGestureBool();
  void hideItem();
  void finishGiveBriefingDocument();
  void AlignNPCRightHandToPlayerLeftHand() { attachmentlook = true; }
  void UnAlignNPCRightHandToPlayerLeftHand();

  // ---- Called by the clips by name ----
  void FireWeapon();
  void playSound();
  void ShowMuzzleFlash();
  void HideMuzzleFlash();
  void playReloadSound();
  void resetIsReloadingBool();
  void PlayFootstepSound();
  void SetIdleState();
  void Death();

  // ---- No caller in code ----
  void Hide();
  void Show();
  void HideRenderer();
  void ShowRenderer();
  void ScanForPlayer();
  bool npcShouldStop(host::Vec3 position) const;
  void playDeathSound();
  bool ShootBloodRay(host::Transform* muzzle, host::Transform* target);
  host::RaycastHit getBloodRayCastHitInfo() const { return bloodHitInfo; }

  void on_start() override;
  void on_step() override;

  // The injury bools, cleared together, in the state machine's order.
  static const std::vector<std::string>& injury_bools();
  // The facial-shape bools.
  static const std::vector<std::string>& facial_shape_bools();

 protected:
  // Which branch of the step applies a pending hit; they differ in what an
  // injury does to the NPC's alertness and path.
  enum class HitVariant { Escort, Patrol, Free };

  // ---- The steps, for subclasses ----
  void npc_start();
  void npc_step();
  // Sight test against `target`: in the cone and first hit along the ray.
  bool npcCanSee(host::SceneObject* target);
  // Stop test: stops or resumes the agent by the distance to `target`.
  bool npcShouldStop(host::SceneObject* target);
  // One shot ray toward `target`, hurting the player on a hit.
  void npcShootPlayer(host::SceneObject* target);
  void apply_pending_hit(HitVariant variant);
  // A random entry of `sounds` (never the last of two or more), played.
  void play_random(const std::vector<host::Ref<host::SpatialAudioSource>>& sounds);

  // Animator access that leaves out parameters the graph lacks.
  void set_anim_bool(std::string_view name, bool value);
  bool get_anim_bool(std::string_view name) const;
  void set_anim_int(std::string_view name, int value);
  void set_anim_float(std::string_view name, float value);
  // Clears a flag and its animator bool where the animator has it set.
  void clear_where_set(bool& field, std::string_view name);
  // Sets false each bool of `names` that the animator has true.
  void clear_set_bools(const std::vector<std::string>& names);
  // The reaction is over: the injury bools of `injuries` and "isShot"
  // cleared; a scanning NPC has found the player.
  void reset_is_shot(const std::vector<std::string>& injuries);
  // Each facial-shape bool of `shapes` false, "reference" true.
  void reset_flex_states(const std::vector<std::string>& shapes);
  // Idle, reload and walk off; the shooting state on (clearing any injury) unless already there.
  void enter_shooting();

  WeaponHitRecord* record(int slot) const;
  // Drops the carried gun as its pickup (once).
  void drop_weapon();
  // The death's first steps (flags, sound, the given injury bools cleared,
  // "isDead") and its last (a critical NPC fails the mission; agent off).
  void death_flags(const std::vector<std::string>& injuries);
  void death_end();
  // Arms the flex scene player on `holder` (looked up into `script` once),
  // caused by the player.
  void trigger_flex_scene(host::Ref<flex_scene_player>& script, host::SceneObject* holder);
  int active_slot() const;
  float distance_to(const host::SceneObject* target) const;

 private:
  // Dot product and angle (degrees) bounds of the direction tests.
  bool sight_test(host::SceneObject* target, float min_dot, float max_angle) const;
  bool ready() const;
  void restore();
  void escort_step();
  void patrol_step();
  void free_step();
  // While scanning and in range: the sight test; whether it saw the target.
  bool scan();
  void explosion_cleanup();
  void eyes();
  bool next_node_position(host::Vec3& out) const;
  void set_destination(host::Vec3 p);
  void flex_library_swap();
  bool play_flex_scene(const std::string& name, host::SoundSource* source, float delay, bool ismouth);
  // At the end of every step, whatever the NPC's state.
  void subtitle_queue_step();
  // Saturates at the int range; a surviving NPC loses its blast-death flag.
  void lower_health(long long amount);
  void LookatPlayer();
  void LookatTarget(host::Vec3 position);
};

}  // namespace game
