#pragma once
// The frame, impact and break-sound rules shared by the breakable props
// (`physics_breakable`, `physics_exploding_breakable`). Each prop keeps the
// fields under its own names; these read and write them.
#include <vector>

#include "host/audio/audio.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/core/random.h"
#include "host/scene/scene_object.h"
#include "host/scene/world.h"

namespace game {

inline constexpr float kBreakableClankDistance = 0.05f;
inline constexpr float kBreakableShatterDistance = 0.8f;

// Scene start: full health, the own clank, the motion baseline.
template <class Prop>
void breakable_start(Prop& p) {
  p.prop_currenthealth = p.prop_health;
  p.soundclank.reset(p.template get<host::SpatialAudioSource>());
  p.prevpos = p.transform().position();
  p.dist = 0;
  p.alive = true;
  if (p.breaksounds.empty()) p.log().error("breakable prop has no break sound", p.name());
}

// Its frame while the room is on: break at no health, or go once broken;
// then measure the distance moved in the frame.
template <class Prop>
void breakable_frame(Prop& p) {
  if (p.alive) {
    p.shouldplaysound = p.dist >= kBreakableClankDistance;
    if (p.prop_currenthealth <= 0) p.BreakProp();
  } else {
    p.world().destroy(p.object());
  }
  const host::Vec3 at = p.transform().position();
  p.dist = host::distance(p.prevpos, at);
  p.prevpos = at;
}

// A contact after moving: a hard one (0.8 in the last frame) breaks the prop
// in its next frame, a softer one clanks.
template <class Prop>
void breakable_contact(Prop& p) {
  if (!p.shouldplaysound) return;
  if (p.dist >= kBreakableShatterDistance)
    p.prop_currenthealth = 0;
  else if (p.soundclank && !p.soundclank->is_playing())
    p.soundclank->play();
}

// One of the break sounds, each with equal chance.
inline void play_break_sound(host::Random& random, const std::vector<host::Ref<host::SpatialAudioSource>>& sounds) {
  if (sounds.empty()) return;
  if (const auto& s = sounds[static_cast<size_t>(random.range(0, static_cast<int>(sounds.size())))]) s->play();
}

}  // namespace game
