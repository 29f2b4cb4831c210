#pragma once
// The reactor's tuning tube: detracted at start, detracting when the closed
// chamber asks, detracted again when its clip ends.
#include "game_flow/game_object_base_class.h"
#include "host/anim/animator.h"
#include "host/core/object.h"

namespace game {

class ufo_reactor_tuningtube : public GameObjectBaseClass {
  HOST_TYPE(ufo_reactor_tuningtube)
 public:
  host::Ref<host::Animator> anim;
  bool idle = true, detracted = true, retracted = false, retracting = false, detracting = false;

  void on_start() override;
  void detractTube();
  void finishDetractingTube();
};

}  // namespace game
