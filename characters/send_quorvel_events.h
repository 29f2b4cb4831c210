#pragma once
// An animator state behaviour that relays its state's callbacks, under the
// name `_name` ("speech", "mouth"), to the components of the animator's
// object implementing the IQuorvelEvent interfaces. Update and IK receivers
// are looked up once per state entry (also when `enter` is off); exit
// receivers at every exit.
#include <string>
#include <vector>

#include "characters/quorvel_events.h"
#include "host/scene/component.h"

namespace game {

class SendQuorvelEvents : public host::StateBehaviour {
  HOST_TYPE(SendQuorvelEvents)
 public:
  std::string _name;
  bool enter = false, update = false, exit = false, iK = false;

  void on_state_enter(host::AnimatorRuntime& animator, const host::AnimatorStateInfo& state, int layer) override;
  void on_state_update(host::AnimatorRuntime& animator, const host::AnimatorStateInfo& state, int layer) override;
  void on_state_exit(host::AnimatorRuntime& animator, const host::AnimatorStateInfo& state, int layer) override;
  void on_state_ik(host::AnimatorRuntime& animator, const host::AnimatorStateInfo& state, int layer) override;

  std::vector<host::Ref<host::Component>> _iOnStateEnter, _iOnStateUpdate, _iOnStateExit, _iOnStateIK;
  bool _checkForOnStateUpdate = false, _checkForOnStateMove = false, _checkForOnStateIK = false;
};

}  // namespace game
