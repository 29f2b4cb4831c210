/*
 * Registers StateBehaviour with no fields and matches state names by their hash.
 */
#include "host/anim/state_behaviour.h"

#include "host/core/strings.h"

namespace host {

HOST_REGISTER_DATA(StateBehaviour, void) {}

bool AnimatorStateInfo::is_name(std::string_view n) const { return valid() && string_hash(n) == short_name_hash; }

}  // namespace host
