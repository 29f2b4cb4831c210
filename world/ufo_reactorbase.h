#pragma once
// The reactor chamber: open at start, closing when the fuel wedge goes in,
// closed when its clip ends. Every frame (while active in its room) a closed,
// idle chamber has its tuning tube detract, once per scene.
#include "game_flow/game_object_base_class.h"
#include "host/anim/animator.h"
#include "host/core/object.h"

namespace game {

class ufo_reactor_tuningtube;

class ufo_reactorbase : public GameObjectBaseClass {
  HOST_TYPE(ufo_reactorbase)
 public:
  host::Ref<host::Animator> anim;
  bool idle = true, chamberclosed = false, chamberopened = true, chamberopening = false, chamberclosing = false;
  bool finishclosing = true;  // the tube is still to be detracted
  float animspeed = 1;
  host::Ref<ufo_reactor_tuningtube> uforeactortuningtubescript;

  void on_start() override;
  void on_frame() override;
  void closeReactor();
  void finishClosingReactor();
};

}  // namespace game
