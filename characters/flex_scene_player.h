#pragma once
// The flex scene sequencer: once armed it plays its list of flex scenes on
// its NPC.
//
// Only what the NPCs use so far: arming it.
#include <string>
#include <vector>

#include "host/scene/scene_object.h"

namespace game {

class flex_scene_player : public host::Component {
  HOST_TYPE(flex_scene_player)
 public:
  bool eventtriggered = false;
  bool shouldwait = false;
  std::vector<std::string> flexfilenames;  // the scenes' flex files
  float audioclipdelay = 0;                // seconds before a scene's voice starts

  // The voice waits for the flex file's first event to start.
  void setAudioClipDelay(float seconds) { audioclipdelay = seconds; }
  void SetFlexFileToLoad(const std::string& name) { flexfilenames = {name}; }

  // Arms the sequencer; the object that caused it is not used.
  void FlexSceneTriggerEvent(host::SceneObject* /*cause*/) {
    eventtriggered = true;
    shouldwait = true;
  }
};

}  // namespace game
