#pragma once
// An animator state behaviour that, in a state named "good", plays the combo
// shapes of its flex reader's first event into the animator. Nothing gives
// it a reader, so in the game it does nothing.
#include <memory>

#include "characters/flex_anim_loader.h"
#include "host/anim/state_behaviour.h"
#include "host/scene/component.h"

namespace game {

class enemy_npc;

class npc_flex_speak : public host::StateBehaviour {
  HOST_TYPE(npc_flex_speak)
 public:
  host::Ref<host::SceneObject> npc_char;
  std::shared_ptr<flexAnimLoader> flexLoader;

  enemy_npc* npc_script = nullptr;
  float speedMulti = 1;

  void on_state_enter(host::AnimatorRuntime& animator, const host::AnimatorStateInfo& state, int layer) override;
};

// A state behaviour that compares its state's tag with `flextag` and does
// nothing with the result.
class lip_puckerer_behavior : public host::StateBehaviour {
  HOST_TYPE(lip_puckerer_behavior)
 public:
  std::string flextag;
  void on_state_enter(host::AnimatorRuntime& /*animator*/, const host::AnimatorStateInfo& state, int /*layer*/) override {
    (void)state.is_tag(flextag);
  }
};

}  // namespace game
