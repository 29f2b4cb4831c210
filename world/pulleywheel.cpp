/*
 * Drives the wheel's animator from a table of three named bools: each setter passes the table and
 * a single member to `set_animator_state`, and the registration exposes the setters as operations
 * by name.
 */
#include "world/pulleywheel.h"

#include <array>

#include "world/animator_flags.h"

namespace game {

namespace {
using W = pulleywheel;
// A new state needs its member, an entry here and a setter.
constexpr std::array<AnimatorFlag<W>, 3> kFlags{{
    {"isidle", &W::isidle},
    {"spin", &W::spin},
    {"spin_reverse", &W::spin_reverse},
}};
}  // namespace

void pulleywheel::SetStateIdle() { set_animator_state<W>(*this, anim, kFlags, {&W::isidle}); }
void pulleywheel::SetStateSpin() { set_animator_state<W>(*this, anim, kFlags, {&W::spin}); }
void pulleywheel::SetStateSpinReverse() { set_animator_state<W>(*this, anim, kFlags, {&W::spin_reverse}); }

HOST_REGISTER(pulleywheel, GameObjectBaseClass) {
  t.field("anim", &W::anim, "the wheel's animator");
  t.op("SetStateIdle", &W::SetStateIdle);
  t.op("SetStateSpin", &W::SetStateSpin);
  t.op("SetStateSpinReverse", &W::SetStateSpinReverse);
}

}  // namespace game
