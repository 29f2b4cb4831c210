#pragma once
// The eye textures of an NPC, turned toward its target: the NPC and its
// speech driver move them the same way. The offset (clamped to x in ±0.15,
// y 0 when asked) is measured by turning `eyerot` toward the target and is
// applied to both eye materials turned by `angle` degrees.
#include <memory>

#include "host/core/math.h"
#include "host/render/material.h"
#include "host/scene/scene_object.h"

namespace game {

struct NpcEyes {
  bool lookatplayer = false;
  bool shouldclamp = false;
  float angle = 0;  // degrees
  host::Transform* eyerot = nullptr;
  const host::SceneObject* target = nullptr;
  host::Material* left = nullptr;
  host::Material* right = nullptr;
  // The speech driver leaves the textures alone while it looks at the
  // target without an eyerot; the NPC applies the offset it has.
  bool skip_without_eyerot = false;
};

// (x cos a - y sin a, y cos a + x sin a), a in degrees.
host::Vec2 rotate_degrees(host::Vec2 v, float degrees);

// Updates `offset` and the materials.
void move_eyes(const NpcEyes& eyes, host::Vec2& offset);

}  // namespace game
