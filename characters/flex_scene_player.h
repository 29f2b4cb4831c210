#pragma once
// The flex scene sequencer: once armed it plays its list of flex scenes on
// its NPC.
//
// Only what the NPCs use so far: arming it.
#include "host/scene/scene_object.h"

namespace game {

class flex_scene_player : public host::Component {
  HOST_TYPE(flex_scene_player)
 public:
  bool eventtriggered = false;
  bool shouldwait = false;

  // Arms the sequencer; the object that caused it is not used.
  void FlexSceneTriggerEvent(host::SceneObject* /*cause*/) {
    eventtriggered = true;
    shouldwait = true;
  }
};

}  // namespace game
