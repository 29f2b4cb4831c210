#pragma once
// A volume that hands an NPC a path and sets it walking: on each contact
// event whose switch is set, by the player or an NPC, the NPC's agent and
// kinematic body come back on and it takes `navpathmanagerGO` as its path
// (and `newTarget` as its target when `changenpctarget`). Story events arm
// and disarm it through its own box collider.
#include "host/physics/collider.h"
#include "host/scene/component.h"

namespace game {

class enemy_npc;
class navpath_manager;

class npcnavagentresume : public host::Component {
  HOST_TYPE(npcnavagentresume)
 public:
  host::Ref<enemy_npc> npcscript;
  bool ontriggerenter = true, ontriggerstay = false, ontriggerexit = false;
  bool npccantrigger = true, playercantrigger = false;
  bool disableonexit = false;
  host::Ref<host::SceneObject> navpathmanagerGO;
  host::Ref<navpath_manager> navpathmanagerscript;
  bool changenpctarget = true;
  host::Ref<host::SceneObject> newTarget;

  void Enable();
  void Disable();

  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  void contact(host::Collider& other);
  void hand_over();
};

}  // namespace game
