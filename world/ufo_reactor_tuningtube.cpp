/*
 * Holds the tube's state as booleans and passes them to its animator through one shared table.
 * detractTube marks the movement as running, and finishDetractingTube replaces that with the
 * resting state.
 */
#include "world/ufo_reactor_tuningtube.h"

#include <array>

#include "world/animator_flags.h"

namespace game {

namespace {
using T = ufo_reactor_tuningtube;
// Each string has to match a parameter name in the animator.
constexpr std::array<AnimatorFlag<T>, 5> kFlags{{
    {"idle", &T::idle},
    {"detracted", &T::detracted},
    {"retracted", &T::retracted},
    {"retracting", &T::retracting},
    {"detracting", &T::detracting},
}};
}  // namespace

void ufo_reactor_tuningtube::on_start() { write_animator_flags<T>(*this, anim, kFlags); }
void ufo_reactor_tuningtube::detractTube() { set_animator_state<T>(*this, anim, kFlags, {&T::detracting}); }
// The end state needs both flags, the same pair that is true by default.
void ufo_reactor_tuningtube::finishDetractingTube() {
  set_animator_state<T>(*this, anim, kFlags, {&T::idle, &T::detracted});
}

HOST_REGISTER(ufo_reactor_tuningtube, GameObjectBaseClass) {
  t.field("anim", &T::anim, "the tube's animator");
  t.field("idle", &T::idle);
  t.field("detracted", &T::detracted);
  t.field("retracted", &T::retracted);
  t.field("retracting", &T::retracting);
  t.field("detracting", &T::detracting);
  t.op("detractTube", &T::detractTube);
  t.op("finishDetractingTube", &T::finishDetractingTube);
}

}  // namespace game
