/*
 * Turns an eye pivot toward a target and converts the result into one texture offset shared by
 * both eye materials.
 */
#include "characters/npc_eyes.h"

#include <algorithm>
#include <cmath>

namespace game {

host::Vec2 rotate_degrees(host::Vec2 v, float degrees) {
  const float a = degrees * 3.14159265358979f / 180;
  return {v.x * std::cos(a) - v.y * std::sin(a), v.y * std::cos(a) + v.x * std::sin(a)};
}

void move_eyes(const NpcEyes& e, host::Vec2& offset) {
  constexpr float kClamp = 0.15f;
  if (e.shouldclamp) offset = {std::clamp(offset.x, -kClamp, kClamp), 0};
  if (e.lookatplayer) {
    if (!e.eyerot && e.skip_without_eyerot) return;
    if (e.eyerot && e.target) {
      e.eyerot->look_at(e.target->transform().position());
      // Read after look_at has turned the pivot: a local y of 0.4 becomes 0.15. Without the clamp
      // the offset keeps its earlier value.
      if (e.shouldclamp) offset = {std::clamp(e.eyerot->local_rotation().y, -kClamp, kClamp), 0};
    }
  }
  // The turned copy goes to the materials while offset stays unturned, so the angle does not add
  // up over frames.
  const host::Vec2 o = rotate_degrees(offset, e.angle);
  if (e.right) e.right->set_main_texture_offset(o);
  if (e.left) e.left->set_main_texture_offset(o);
}

}  // namespace game
