#pragma once
// The crane's pulley wheel: idle, spinning or spinning backwards, following
// the magnet.
#include "game_flow/game_object_base_class.h"
#include "host/anim/animator.h"
#include "host/core/object.h"

namespace game {

class pulleywheel : public GameObjectBaseClass {
  HOST_TYPE(pulleywheel)
 public:
  host::Ref<host::Animator> anim;
  bool isidle = false, spin = false, spin_reverse = false;  // the animator's bools as last written

  void on_start() override { SetStateIdle(); }
  void SetStateIdle();
  void SetStateSpin();
  void SetStateSpinReverse();
};

}  // namespace game
