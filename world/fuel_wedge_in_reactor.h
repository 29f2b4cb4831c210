#pragma once
// The fuel wedge model inside the reactor, off until the wedge goes in.
#include "host/scene/component.h"
#include "host/scene/scene_object.h"

namespace game {

class FuelWedgeInReactor : public host::Component {
  HOST_TYPE(FuelWedgeInReactor)
 public:
  bool startactive = false;

  void on_start() override {
    if (!startactive) object().set_active(false);
  }
  void setActive(bool state) { object().set_active(state); }
};

}  // namespace game
