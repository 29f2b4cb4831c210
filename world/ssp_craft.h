#pragma once
// The second path-following craft. It takes its scale at scene start and
// flies toward its path's next node every frame while `shouldfollowpath` is
// set; the path's end node stops and hides it.
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"

namespace game {

class navpath_manager;
class navpath_node;

class SSP_Craft : public host::Component {
  HOST_TYPE(SSP_Craft)
 public:
  host::Vec3 startScale{1, 1, 1};
  host::Ref<host::SceneObject> navpathmanobj;
  host::Ref<navpath_manager> navpathmanscript;
  host::Ref<navpath_node> nodetomodify;
  bool shouldfollowpath = false;
  float speed = 2;

  void on_start() override { transform().set_local_scale(startScale); }
  void on_frame() override {
    if (shouldfollowpath) MoveAlongPath();
  }
  void MoveAlongPath();
  void SSPCraft_LookAt(host::Vec3 point) { transform().look_at(point); }
};

}  // namespace game
