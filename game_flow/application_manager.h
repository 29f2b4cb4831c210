#pragma once
// A control's way to quit the application.
#include "host/scene/component.h"

namespace game {

class ApplicationManager : public host::Component {
  HOST_TYPE(ApplicationManager)
 public:
  void Quit();
};

}  // namespace game
