#pragma once
// A node volume of a nav path, with the small script it runs on the
// follower due at it (the manager's next node is this node):
//
//   waiting (`shouldwait`): once the NPC has stopped, play the node's flex
//     scenes one after another (each after `timetowaiton` seconds and after
//     the awaited story event), with subtitles and fixture events; with no
//     scenes, wait `timetowaiton` seconds and fire the fixtures. The wait
//     happens once per scene load.
//   then, at a middle node: fire the story event, hand the follower on to
//     the next node, arm a volume, give a new target, ride an elevator;
//   at an end node: take the player as the last node, or fire the story
//     event, swap the speech library, complete an objective, arm a volume
//     and hand the NPC to the next path or stop it (the node switches off).
//
// Followers are NPCs (root colliders tagged "npc_enemy" or "npc_scientist",
// found by object name) and the two craft ("ufo_vehicle" and "ssp_vehicle":
// an end node stops them, the second craft also hidden; a middle node hands
// them on, turning the second craft toward the next node when asked).
#include <string>
#include <vector>

#include "game_flow/trigger.h"
#include "host/audio/audio.h"

namespace game {

class Settings;
class flexeditor;
class navpath_manager;
class enemy_npc;
class SceneTrigger;
class ObjectiveCompleteTrigger;

class navpath_node : public trigger {
  HOST_TYPE(navpath_node)
 public:
  // ---- Editor-set fields ----
  host::Ref<Settings> GameSettings;
  std::string navpathName;
  bool IsEndNode = false, IsStartNode = false;
  bool shouldwait = false;
  bool loadnextflexresource = false;
  host::Ref<flexeditor> flexeditorobj;
  bool usemanualstartendtimes = false;
  std::vector<float> startendtimes;
  int playsceneindexonwait = 0;
  float timetowaiton = 0;
  host::Ref<host::SceneObject> NavPathManagerObject;
  host::Ref<navpath_manager> navpathManagerScript;
  host::Ref<host::SceneObject> NextNavPathManagerObject;
  host::Ref<navpath_manager> NextnavpathManagerScript;
  std::vector<host::Ref<host::SceneObject>> gameobjecttoTrigger;
  bool shouldLookAtnextNode = true;
  bool finalnodeplayer = false;
  bool faceplayer = false;
  bool shoulddisablenpcBoxCollider = false;
  std::vector<std::string> sceneanim;
  std::vector<bool> sceneanimplayed;
  std::vector<host::Ref<host::SpatialAudioSource>> audioclip;
  std::vector<float> audioclipdelay;
  host::Ref<SceneTrigger> scenetriggerobj;
  host::Ref<SceneTrigger> scenetriggertowaitfor;
  bool sceneobjtriggered = false;
  host::Ref<ObjectiveCompleteTrigger> ObjectiveCompleteTriggerObj;
  host::Ref<trigger> triggertoenable;
  int eventtype = 0;
  bool mouth = false;
  bool changenpctarget = false;
  host::Ref<host::SceneObject> newTarget;
  bool useElev = false;
  bool shouldmodifynpcshouldfollowpathvar = false, npcshouldfollowpath = false;
  bool reloadflexfiles = true;
  bool reloadflexfileswithgestures = false;
  bool showsubtitle = false;
  bool shouldsplit = false;
  std::vector<std::string> subtitletext;
  std::vector<float> subtitledisplaylength;
  std::vector<std::string> subtitle_subtext, subtitle_subtext2, subtitle_subtext3;
  std::vector<float> subtitle_subdisplaylength, subtitle_subdisplaylength2, subtitle_subdisplaylength3;

  // ---- Internal state ----
  host::Ref<enemy_npc> npcenemyscript;
  float starttime = 0, currenttime = 0;
  bool ismouth = false;
  int thisnode = 0;

  bool BoxColliderEnabled() const;
  void EnableBoxCollider();
  void PlayFlexSceneAnim(const std::string& /*name*/) {}

  void on_start() override;
  void on_frame() override;
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;

 private:
  bool due() const;
  void hand_on();
  void npc_stay(enemy_npc& npc);
  void wait_step(enemy_npc& npc);
  void due_step(enemy_npc& npc);
  void craft_stay(host::Collider& other);
  bool mark(int i) const;
  void refresh_mark(enemy_npc& npc, int i);
  void fire_fixtures();
  // The three library swaps of a node: S1 (`factor_one` false), S3 (true).
  void swap_to(enemy_npc& npc, flexeditor* library, bool factor_one);
  void swap_at_end(enemy_npc& npc, flexeditor* library, bool own);
  // The end node's steps run once per arrival.
  bool end_done_ = false;
};

}  // namespace game
