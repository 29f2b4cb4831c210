#pragma once
// The pointer ray against the rectangles of the graphics on canvases.
#include <optional>

#include "host/core/math.h"
#include "host/ui/event.h"

namespace host {
class World;
namespace ui {

class Graphic;

struct UiHit {
  Graphic* graphic = nullptr;
  Vec3 point;
  float distance = 0;
};

// The nearest hittable graphic along the ray within max_distance. `margin`
// widens every rectangle by that many world units (the pointer's radius).
// Graphics in the same plane: the higher canvas sorting order wins, then
// the one drawn later (scene order, depth first).
std::optional<UiHit> raycast(const World& world, const Ray& ray, float max_distance, float margin = 0);

}  // namespace ui
}  // namespace host
