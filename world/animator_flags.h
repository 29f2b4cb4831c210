#pragma once
// Craft machinery keeps copies of its animator's bool parameters as fields.
// A state operation sets the named copies true and every other copy false,
// then writes them all (and the speed float, when the class has one) to the
// animator, so field and animator never disagree.
#include <initializer_list>
#include <span>

#include "host/anim/animator.h"

namespace game {

template <class C>
struct AnimatorFlag {
  const char* parameter;
  bool C::*field;
};

// Writes every copy (and `speed` to `speed_parameter` when that is given) to
// `anim`; nothing when the animator is unset.
template <class C>
void write_animator_flags(const C& self, host::Animator* anim, std::span<const AnimatorFlag<C>> flags,
                          const char* speed_parameter = nullptr, float speed = 0) {
  if (!anim) return;
  for (const auto& f : flags) anim->set_bool(f.parameter, self.*f.field);
  if (speed_parameter) anim->set_float(speed_parameter, speed);
}

// Sets `on` true and the others false, then writes them.
template <class C>
void set_animator_state(C& self, host::Animator* anim, std::span<const AnimatorFlag<C>> flags,
                        std::initializer_list<bool C::*> on, const char* speed_parameter = nullptr, float speed = 0) {
  for (const auto& f : flags) self.*f.field = false;
  for (bool C::*f : on) self.*f = true;
  write_animator_flags(self, anim, flags, speed_parameter, speed);
}

}  // namespace game
