#pragma once
// Tags that mark NPC colliders: the root tags of an NPC's object and the tags
// of the box colliders on its skeleton's bones.
#include <algorithm>
#include <array>
#include <string_view>

namespace game {

inline constexpr std::array<std::string_view, 2> NpcRootTags{"npc_enemy", "npc_scientist"};

inline constexpr std::array<std::string_view, 19> NpcBodyPartTags{
    "npc_upperbody", "npc_l_upperarm", "npc_r_upperarm", "npc_l_forearm", "npc_r_forearm",
    "npc_pelvis",    "npc_l_hand",     "npc_r_hand",     "npc_l_thigh",   "npc_r_thigh",
    "npc_l_calf",    "npc_r_calf",     "npc_l_foot",     "npc_r_foot",    "npc_neck",
    "npc_head",      "npc_l_toe",      "npc_r_toe",      "npc_spine2"};

inline bool is_npc_body_part_tag(std::string_view tag) {
  return std::find(NpcBodyPartTags.begin(), NpcBodyPartTags.end(), tag) != NpcBodyPartTags.end();
}
inline bool is_npc_root_tag(std::string_view tag) {
  return std::find(NpcRootTags.begin(), NpcRootTags.end(), tag) != NpcRootTags.end();
}

}  // namespace game
