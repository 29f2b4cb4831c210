/*
 * Turns an obstacle component into a world-space volume, and enters and leaves the world's
 * navigation service as the component is enabled and disabled; the service asks for that volume at
 * each step.
 */
#include "host/nav/nav_obstacle.h"

#include <cmath>

#include "host/nav/nav_world.h"
#include "host/scene/scene_object.h"
#include "host/scene/world.h"

namespace host {

HOST_REGISTER(NavObstacle, Component) {
  t.field("shape", &NavObstacle::shape, "0 box, 1 upright cylinder");
  t.field("size", &NavObstacle::size, "box size, or cylinder diameter (x, z) and height (y)");
  t.field("center", &NavObstacle::center, "centre in the object's space");
}

NavObstacleShape NavObstacle::world_shape() const {
  const Transform& t = transform();
  NavObstacleShape s;
  s.kind = shape;
  s.center = t.transform_point(center);
  Vec3 sc = t.lossy_scale();
  s.size = {std::fabs(size.x * sc.x), std::fabs(size.y * sc.y), std::fabs(size.z * sc.z)};
  Vec3 f = t.forward();
  // Yaw comes from the forward vector's ground projection: forward (1, 0, 0) gives atan2(1, 0), 90
  // degrees. Pointing straight up or down leaves no heading, so yaw is 0.
  s.yaw = std::fabs(f.x) + std::fabs(f.z) > 1e-6f ? std::atan2(f.x, f.z) * kRad2Deg : 0.0f;
  return s;
}

void NavObstacle::on_enable() { world().service<NavWorld>().add(*this); }

void NavObstacle::on_disable() {
  if (auto* nav = world().find_service<NavWorld>()) nav->remove(*this);
}

}  // namespace host
