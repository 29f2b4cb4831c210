#pragma once
// The speech states' callbacks as components receive them: SendQuorvelEvents,
// placed on an animator state, relays the state's enter, update and exit to
// every component of the animator's object that implements these.
#include <string>

#include "host/anim/animator.h"
#include "host/anim/state_behaviour.h"

namespace game {

class IQuorvelEvent_OnStateEnter {
 public:
  virtual ~IQuorvelEvent_OnStateEnter() = default;
  virtual void Animator_OnStateEnter(host::Animator& animator, host::AnimatorStateInfo state, int layer,
                                     const std::string& name) = 0;
};

class IQuorvelEvent_OnStateUpdate {
 public:
  virtual ~IQuorvelEvent_OnStateUpdate() = default;
  virtual void Animator_OnStateUpdate(host::Animator& animator, host::AnimatorStateInfo state, int layer,
                                      const std::string& name) = 0;
};

class IQuorvelEvent_OnStateExit {
 public:
  virtual ~IQuorvelEvent_OnStateExit() = default;
  virtual void Animator_OnStateExit(host::Animator& animator, host::AnimatorStateInfo state, int layer,
                                    const std::string& name) = 0;
};

// Nothing implements it; relayed all the same.
class IQuorvelEvent_OnStateIK {
 public:
  virtual ~IQuorvelEvent_OnStateIK() = default;
  virtual void Animator_OnStateIK(host::Animator& animator, host::AnimatorStateInfo state, int layer,
                                  const std::string& name) = 0;
};

}  // namespace game
