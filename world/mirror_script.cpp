/*
 * Registers the viewport mirror's settings type, which adds no fields.
 */
#include "world/mirror_script.h"

namespace game {

HOST_REGISTER(MirrorScript, MirrorSettings) { t.runs_in_editor(); }

}  // namespace game
