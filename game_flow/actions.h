#pragma once
// Operations scenes bind to pointer events: the object's renderer colour and
// an upward push of its rigid body.
#include "host/scene/component.h"

namespace game {

class Actions : public host::Component {
  HOST_TYPE(Actions)
 public:
  void changeRenderGreen();
  void changeRenderRed();
  void changeRenderGray();
  void changeRenderYellow();
  void verticalVelocity();

 private:
  void colour(host::Color c);
};

}  // namespace game
