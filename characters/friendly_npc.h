#pragma once
// The unarmed scientist: an NPC with its own injury bools (the "_unarmed"
// set) and facial-shape list. Each physics step it takes a hit on itself
// first, by its own table and whatever its room flag, then runs the NPC
// step; it may answer a hit with a flex scene, and it dies in its last pose
// instead of being handed to physics.
//
// The host's calls by name (start, step, clip events such as Death and
// resetIsShotBool) reach the operations here; code inside enemy_npc still
// reaches the enemy_npc ones.
#include <string>
#include <vector>

#include "characters/enemy_npc.h"

namespace game {

class friendly_npc : public enemy_npc {
  HOST_TYPE(friendly_npc)
 public:
  friendly_npc();

  std::string getAnimBoolFromColliderTag(const std::string& tag);
  void checkAndResetInjuredAnimBools();
  void resetIsShotBool();
  void resetAllFlexStates();
  void Death();
  // Give-shot clip event: the scientist holds the arm out.
  void setHoldArmIdle() { set_anim_int("give_player_shot_state", 2); }
  // The player's hands view has taken the shot.
  void setFinishGivePlayerShot() { set_anim_int("give_player_shot_state", 3); }

  void on_start() override;
  void on_step() override;

  static const std::vector<std::string>& unarmed_injury_bools();

 protected:
  // Takes a hit on itself by the friendly tables, then the NPC step.
  void friendly_step();

  std::vector<std::string> Fnpcanimparams;
  std::vector<std::string> Fnpcflexanimparams;
};

}  // namespace game
