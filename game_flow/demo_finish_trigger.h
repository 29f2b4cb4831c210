#pragma once
// A control's way to load a scene directly, without the loading screen.
#include "host/scene/component.h"

namespace game {

class DemoFinishTrigger : public host::Component {
  HOST_TYPE(DemoFinishTrigger)
 public:
  void LoadSceneByIndex(int index);
};

}  // namespace game
