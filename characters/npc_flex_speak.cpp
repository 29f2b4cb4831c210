/*
 * On entry to a matching animator state, copies the combo weights of the first loaded event into
 * animator parameters of the same name and sets the playback speed from their timestamps.
 */
#include "characters/npc_flex_speak.h"

#include "characters/enemy_npc.h"
#include "host/anim/animator_runtime.h"

namespace game {

void npc_flex_speak::on_state_enter(host::AnimatorRuntime& animator, const host::AnimatorStateInfo& state, int /*layer*/) {
  npc_script = npc_char ? npc_char->get<enemy_npc>() : nullptr;
  speedMulti = state.speed_multiplier;
  if (!state.is_name("good") || !flexLoader || flexLoader->flexanimationevents.empty()) return;
  for (const flexeventparams& p : flexLoader->flexanimationevents.front().flexevent) {
    if (!p.typecombo) continue;
    for (size_t i = 0; i < p.timestamp.size() && i < p.weightvalue.size(); ++i) {
      // Each positive timestamp overwrites the speed, so the last one wins: a 2 s state with
      // timestamp 0.5 plays at 4. Zero is skipped because it would divide by zero.
      if (p.timestamp[i] > 0) animator.speed = state.length / p.timestamp[i];
      if (animator.has_parameter(p.name)) animator.set_float(p.name, p.weightvalue[i]);
    }
  }
}

HOST_REGISTER_DATA(npc_flex_speak, host::StateBehaviour) {}

HOST_REGISTER_DATA(lip_puckerer_behavior, host::StateBehaviour) {
  t.field("flextag", &lip_puckerer_behavior::flextag, "the tag compared with the state's");
}

}  // namespace game
