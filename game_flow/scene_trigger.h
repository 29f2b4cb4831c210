#pragma once
// A scripted story event: a volume in the level, or an object that other
// code fires, that sets the story's next beat going. Depending on its
// switches it puts an NPC on its path or off the player's side, points an
// NPC's speech at another flex library, starts a flex scene, unlocks the
// power switch, turns on the cockpit display, blocks or frees walking,
// resizes the player's collider, takes the player's weapons or gives them
// back, brings a second NPC onto a path, plays a scripted hands animation,
// moves path nodes to the player, and arms further volumes and events.
//
// The entry points are the player's contacts with the volume and
// TimedTriggerStart, which the story chain calls from code.
#include <set>
#include <string>
#include <vector>

#include "game_flow/trigger.h"
#include "host/core/math.h"
#include "host/nav/nav_obstacle.h"
#include "host/physics/collider.h"
#include "host/scene/scene_object.h"

namespace game {

class enemy_npc;
class w_wedge;
class navpath_manager;
class navpath_node;
class npcnavagentresume;
class flexeditor;
class flex_scene_player;
class NavButton;
class PlayerMovement;
class player_health;
class v_hands;
class HangarWall_PowerSwitch;
class ufo_pilotseat;

class SceneTrigger : public trigger {
  HOST_TYPE(SceneTrigger)
 public:
  // The player collider sizes of the movement block (box and obstacle).
  static constexpr host::Vec3 kShrinkSize{0.83f, 3.862667f, 0.83f};
  static constexpr host::Vec3 kGrowSize{1.750176f, 3.862667f, 1.750176f};

  host::Ref<enemy_npc> npcscript;  // taken from npcGameObj at scene start when that is set
  host::Ref<host::SceneObject> npcGameObj;
  host::Ref<enemy_npc> npc2script;  // taken from npc2GameObj when the event fires
  host::Ref<host::SceneObject> npc2GameObj;
  host::Ref<host::BoxCollider> npcBoxCollider;  // not read
  host::Ref<w_wedge> fuelwedgescript;
  host::Ref<navpath_manager> navpathmanscript;  // the second NPC's path
  host::Ref<host::SceneObject> navpathmanager;
  host::Ref<host::NavObstacle> playernavmeshobst;
  std::vector<int> PlayerWeaponsInventory;  // written when the weapons are taken, not read
  int activeweaptorestore = 0;
  bool onTriggerEnter = false, onTriggerStay = false, onTriggerExit = false;
  bool npcfollowpath = false;
  bool npc2followpath = false;  // not read
  bool npcflexanimscene = false;
  bool changeallyval = false;
  bool loadnpcreactionflexanims = false;
  bool shoulddisableplayernavmeshobjstacle = false;
  bool disableplayermovement = false;
  bool loadnextflexresource = false;  // not read
  bool playeranim = false;            // cleared once played
  bool triggered = false;
  bool hasPistol = false, hasCsk = true, hasM4 = false, hasRZ4 = false, hasMAC10 = false, hasSHOTGUN = false;
  bool isUnarmed = false;  // not read
  bool hasWedge = false, hasBriefingfolder = false;
  bool restorePlayerWeapons = false;  // cleared once done
  host::Ref<host::SceneObject> flexsceneplayerGO;  // not read
  int flexsceneobjindex = 0;                       // not read
  host::Ref<flexeditor> flexeditorobj;
  host::Ref<flex_scene_player> flexscenescript;
  bool disableonexit = false;
  host::Ref<NavButton> forwardbutton;
  host::Ref<PlayerMovement> playermovementscript;
  host::Ref<player_health> playerhealthscript;
  host::Ref<v_hands> vhands;
  bool pressbuttonmode = false, pressomicronbuttonmode = false, omicronbuttonglitchstate = false;
  host::Ref<SceneTrigger> scenetriggerobj;
  host::Ref<trigger> triggerobj;
  std::vector<host::Ref<host::SceneObject>> GameObjectsToTrigger;
  host::Ref<HangarWall_PowerSwitch> hangarwallswitchscript;
  host::Ref<ufo_pilotseat> ufopilotseatscript;
  host::Ref<navpath_node> nodetomodify, nodetomodify2;
  bool modify_Z_coord = false;
  bool shouldgrowplayerboxcollider = false, shouldshrinkplayerboxcollider = false;
  host::Ref<host::BoxCollider> playerBoxCollider;
  bool reloadflexfiles = true;
  bool reloadflexfileswithgestures = false;
  bool resetflexscenestartedvar = false;
  bool usetypetrigger = false;
  float TriggerStayDelay = 0;
  float elapsedtime = 0;  // stay time so far; never reset
  host::Ref<npcnavagentresume> triggerGOtoEnable;
  bool shouldsethandsangle = false, shouldsethandspos = false;
  host::Vec3 HandsLocalPos;

  // Fires the event; `other` (the caller's own object) is handed to the
  // flex scene sequencer.
  void TimedTriggerStart(host::SceneObject* other);
  bool getTriggeredState() const { return triggered; }

  // How often TimedTriggerStart ran, and the cause it was last given (unset
  // when none): what the callers' tests check.
  int fired_count() const { return fired_count_; }
  host::SceneObject* last_cause() const { return last_cause_.get(); }

  // The base start step is not run: `startdisabled` has no effect here.
  void on_start() override;
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  // The contact steps shared by enter and stay.
  void npc_follow_path();
  void flex_scene_on_contact(host::SceneObject* cause);
  void switch_off_obstacle();
  void block_movement();
  void switch_off_own_collider();

  // The TimedTriggerStart steps.
  void npc_reaction();
  void flex_scene(host::SceneObject* other);
  void free_movement();
  void give_weapons_back();
  void second_npc();
  void hands_animation();
  void take_weapons();
  void arm_chain();

  void resize_player(host::Vec3 size);
  // The node at (player x, own y, z), z chosen by the caller.
  void move_node(navpath_node* node, bool to_player_depth, float depth_offset);
  // Logs a fault of the scene once per kind, naming this event.
  void report_once(const std::string& what);
  std::set<std::string> reported_;
  int fired_count_ = 0;
  host::Ref<host::SceneObject> last_cause_;
};

}  // namespace game
