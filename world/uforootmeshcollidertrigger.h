#pragma once
// The craft's ground sensor: a trigger volume on the craft.
//
// Touching a collider tagged "Terrain" reverses the climb (a rising craft
// takes -velocity; one that is not rising takes distanceoffset, or 10 when
// that is not positive) and holds back the forward drift; leaving the
// contact gives the saved speed back. Every physics step two rays on layer
// 16 measure the ground: a short one from raycaststart to raycasttarget that
// feeds distanceoffset, and an unlimited one toward raycastlanddisttarget
// whose distance makes the reactor shutdown button usable under 15 units.
#include "host/core/object.h"
#include "host/physics/collider.h"
#include "host/physics/physics.h"
#include "host/scene/component.h"
#include "host/ui/controls.h"

namespace game {

class ufo_root_parent;

class uforootmeshcollidertrigger : public host::Component {
  HOST_TYPE(uforootmeshcollidertrigger)
 public:
  static constexpr int kGroundLayer = 16;
  static constexpr float kShutdownHeight = 15;

  host::Ref<ufo_root_parent> uforootparentscript;
  host::Ref<host::MeshCollider> meshcollidertrigger;  // own object's when unset
  float tempvelocity = 0;
  bool adjustforcollision = false;
  host::Ref<host::Transform> raycaststart;
  host::Ref<host::Transform> raycasttarget;
  host::Ref<host::Transform> raycastlanddisttarget;
  host::RaycastHit hitInfo;
  host::RaycastHit hitlandInfo;
  host::Ref<host::Transform> startpos;
  float distanceoffset = 0;
  float distancetoground = 0;
  host::Ref<host::ui::Button> reactorshutdownbutton;

  void on_start() override;
  void on_step() override;
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

  bool getCollidedState() const { return adjustforcollision; }

 private:
  void touch_ground();
  void measure_offset();
  void measure_ground();
};

}  // namespace game
