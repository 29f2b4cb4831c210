#pragma once
// A navigation obstacle: a box or upright cylinder around its object that
// the world's mesh carves out (grown by the agent radius), so that agents'
// paths go round it. It follows its object's position, yaw and scale, and
// its own size and centre, from the next physics step on. An obstacle on an
// object that also has an enabled agent is not carved (it would cut the
// floor from under that agent); a warning says so.
#include "host/nav/nav_mesh.h"
#include "host/scene/component.h"

namespace host {

class NavObstacle : public Component {
  HOST_TYPE(NavObstacle)
 public:
  NavObstacleShape::Kind shape = NavObstacleShape::Box;
  Vec3 size{1, 1, 1};  // box: along the object's axes; cylinder: diameter max(x, z), height y
  Vec3 center;         // in the object's space

  // The volume in world space as it stands now.
  NavObstacleShape world_shape() const;

  void on_enable() override;
  void on_disable() override;

 private:
  friend class NavWorld;
  int id_ = 0;               // in the world's mesh; 0 while not registered
  NavObstacleShape carved_;  // the shape last handed to the mesh
  bool warned_ = false;      // about sharing its object with an agent
};

}  // namespace host
