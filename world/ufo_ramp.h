#pragma once
// The craft's boarding ramp, hidden while the player sits.
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/render/renderer.h"
#include "host/scene/component.h"

namespace game {

class ufo_ramp : public host::Component {
  HOST_TYPE(ufo_ramp)
 public:
  host::Ref<host::Renderer> meshrenderer;        // the own object's, taken at scene start
  host::Ref<host::MeshCollider> meshcollider;    // the own object's, taken at scene start
  bool startdisabled = true;

  void on_start() override;
  void Enable() { set(true); }
  void Disable() { set(false); }

 private:
  void set(bool on);
};

}  // namespace game
