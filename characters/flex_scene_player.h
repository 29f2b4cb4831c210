#pragma once
// The flex scene sequencer: once armed it plays its list of flex scenes on
// its NPC.
//
// Only what the NPCs and the story events use so far: arming it, its files
// and the NPC that plays the scenes.
#include <string>
#include <vector>

#include "host/scene/scene_object.h"

namespace game {

class enemy_npc;

class flex_scene_player : public host::Component {
  HOST_TYPE(flex_scene_player)
 public:
  host::Ref<enemy_npc> npcscript;  // the NPC that plays the scenes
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
