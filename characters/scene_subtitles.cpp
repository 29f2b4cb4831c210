/*
 * Chooses between a single subtitle and a timed queue for a scene and calls the matching
 * ShowSubtitle overload.
 */
#include "characters/scene_subtitles.h"

#include "characters/enemy_npc.h"

namespace game {

void show_scene_subtitles(enemy_npc& npc, const SceneSubtitles& s, int i) {
  std::vector<std::string>& text = *s.subtitletext;
  std::vector<float>& length = *s.subtitledisplaylength;
  if (!s.shouldsplit) {
    if (text.empty() || length.empty()) return;
    // The index must fit both lists: with three texts and two lengths, index 2 shows an empty text
    // for 0 seconds.
    const bool in = i >= 0 && static_cast<size_t>(i) < text.size() && static_cast<size_t>(i) < length.size();
    npc.ShowSubtitle(in ? text[static_cast<size_t>(i)] : std::string(), in ? length[static_cast<size_t>(i)] : 0.0f);
    return;
  }
  // One list with entries is enough to send both.
  if (!text.empty() || !length.empty()) {
    npc.ShowSubtitle(text, length);
    return;
  }
  const bool sub = i >= 0 && i < 3 && s.subtext[i] && s.sublength[i];
  npc.ShowSubtitle(sub ? *s.subtext[i] : std::vector<std::string>{}, sub ? *s.sublength[i] : std::vector<float>{});
  text.clear();
  length.clear();
}

}  // namespace game
