/*
 * Intersects the pointer ray with the plane of each hittable graphic and keeps the best hit. The
 * hit point is taken into the graphic's local space for the rectangle test, and canvas sorting
 * order settles near ties in distance.
 */
#include "host/ui/raycast.h"

#include <cmath>

#include "host/ui/graphic.h"

namespace host::ui {

std::optional<UiHit> raycast(const World& world, const Ray& ray, float max_distance, float margin) {
  Vec3 dir = ray.direction.normalized();
  // A unit direction has squared length 1, so 0.5 tells it from a zero one; the negated test also
  // rejects a NaN distance.
  if (dir.sqr_length() < 0.5f || !(max_distance >= 0)) return std::nullopt;
  std::optional<UiHit> best;
  int best_order = 0;
  constexpr float kSamePlane = 1e-4f;
  for (Graphic* g : world.find_components<Graphic>()) {
    if (!g->hittable()) continue;
    const Transform& t = g->transform();
    Vec3 normal = t.forward();
    float denom = dot(dir, normal);
    if (std::fabs(denom) < 1e-6f) continue;  // ray runs along the plane
    float d = dot(t.position() - ray.origin, normal) / denom;
    if (!(d >= 0) || d > max_distance) continue;
    Vec3 p = ray.origin + dir * d;
    Vec3 local = t.inverse_transform_point(p);
    Vec3 s = t.lossy_scale();
    float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    // Turns world units into local ones: a margin of 0.1 at scale 2 becomes 0.05.
    float local_margin = scale > 1e-9f ? margin / scale : 0.0f;
    if (!g->contains_local(local, local_margin)) continue;
    int order = g->canvas() ? g->canvas()->sorting_order : 0;
    // Later graphics are drawn on top: they win a tie in distance and order.
    if (best && d > best->distance + kSamePlane) continue;
    if (best && std::fabs(d - best->distance) <= kSamePlane && order < best_order) continue;
    best = UiHit{g, p, d};
    best_order = order;
  }
  return best;
}

}  // namespace host::ui
