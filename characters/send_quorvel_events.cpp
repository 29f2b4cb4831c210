/*
 * Finds the components of the animator's object that implement an event interface and calls them
 * with the state, the layer and the configured name. Each callback first checks its own switch and
 * that the runtime has a component. State entry arms the lookup flags; the first update or IK pass
 * then fills its list, which later passes reuse. Enter and exit rebuild their lists on every call.
 */
#include "characters/send_quorvel_events.h"

#include "host/anim/animator_runtime.h"
#include "host/scene/scene_object.h"

namespace game {

namespace {

// Keeps the components in the object's order. The list holds plain component references, not
// interface pointers, which is why call_each casts again.
template <class I>
std::vector<host::Ref<host::Component>> receivers(host::Animator& animator) {
  std::vector<host::Ref<host::Component>> out;
  for (const auto& c : animator.object().components())
    if (dynamic_cast<I*>(c.get())) out.emplace_back(c.get());
  return out;
}

template <class I, class Call>
void call_each(const std::vector<host::Ref<host::Component>>& list, Call call) {
  // The cast of an empty reference gives null, so such an entry is skipped.
  for (const host::Ref<host::Component>& r : list)
    if (auto* i = dynamic_cast<I*>(r.get())) call(*i);
}

}  // namespace

void SendQuorvelEvents::on_state_enter(host::AnimatorRuntime& runtime, const host::AnimatorStateInfo& state,
                                       int layer) {
  // Must come before the early return. The flags start out false, so with enter off and update on,
  // the update list would otherwise never be filled.
  _checkForOnStateUpdate = _checkForOnStateMove = _checkForOnStateIK = true;
  if (!enter || !runtime.component) return;
  host::Animator& a = *runtime.component;
  _iOnStateEnter = receivers<IQuorvelEvent_OnStateEnter>(a);
  call_each<IQuorvelEvent_OnStateEnter>(_iOnStateEnter,
                                        [&](auto& r) { r.Animator_OnStateEnter(a, state, layer, _name); });
}

void SendQuorvelEvents::on_state_update(host::AnimatorRuntime& runtime, const host::AnimatorStateInfo& state,
                                        int layer) {
  if (!update || !runtime.component) return;
  host::Animator& a = *runtime.component;
  // A component added after this first lookup gets no updates until the state is entered again.
  if (_checkForOnStateUpdate) {
    _iOnStateUpdate = receivers<IQuorvelEvent_OnStateUpdate>(a);
    _checkForOnStateUpdate = false;
  }
  call_each<IQuorvelEvent_OnStateUpdate>(_iOnStateUpdate,
                                         [&](auto& r) { r.Animator_OnStateUpdate(a, state, layer, _name); });
}

void SendQuorvelEvents::on_state_exit(host::AnimatorRuntime& runtime, const host::AnimatorStateInfo& state,
                                      int layer) {
  if (!exit || !runtime.component) return;
  host::Animator& a = *runtime.component;
  // Looked up afresh, so a component added while the state ran still hears its exit.
  _iOnStateExit = receivers<IQuorvelEvent_OnStateExit>(a);
  call_each<IQuorvelEvent_OnStateExit>(_iOnStateExit, [&](auto& r) { r.Animator_OnStateExit(a, state, layer, _name); });
}

void SendQuorvelEvents::on_state_ik(host::AnimatorRuntime& runtime, const host::AnimatorStateInfo& state, int layer) {
  if (!iK || !runtime.component) return;
  host::Animator& a = *runtime.component;
  // Has its own flag because the IK pass and the update can be switched on separately; neither
  // depends on the other having run.
  if (_checkForOnStateIK) {
    _iOnStateIK = receivers<IQuorvelEvent_OnStateIK>(a);
    _checkForOnStateIK = false;
  }
  call_each<IQuorvelEvent_OnStateIK>(_iOnStateIK, [&](auto& r) { r.Animator_OnStateIK(a, state, layer, _name); });
}

HOST_REGISTER_DATA(SendQuorvelEvents, host::StateBehaviour) {
  t.field("_name", &SendQuorvelEvents::_name, "the state name passed on (\"speech\", \"mouth\")");
  t.field("enter", &SendQuorvelEvents::enter, "relay the state's enter");
  t.field("update", &SendQuorvelEvents::update, "relay the state's updates");
  t.field("exit", &SendQuorvelEvents::exit, "relay the state's exit");
  t.field("iK", &SendQuorvelEvents::iK, "relay the state's inverse-kinematics pass");
}

}  // namespace game
