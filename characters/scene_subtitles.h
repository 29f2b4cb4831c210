#pragma once
// The subtitles of a flex scene, as the flex scene sequencer and the path
// nodes show them through their NPC: one line per scene, or (split) a timed
// sequence: the whole lists when they have entries, else the sub-sequence of
// scene 0, 1 or 2 (none for a later scene), after which the lists are empty.
#include <string>
#include <vector>

namespace game {

class enemy_npc;

struct SceneSubtitles {
  bool shouldsplit = false;
  std::vector<std::string>* subtitletext = nullptr;
  std::vector<float>* subtitledisplaylength = nullptr;
  const std::vector<std::string>* subtext[3] = {};
  const std::vector<float>* sublength[3] = {};
};

void show_scene_subtitles(enemy_npc& npc, const SceneSubtitles& s, int scene);

}  // namespace game
