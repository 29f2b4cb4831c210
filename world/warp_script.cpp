/*
 * Registers WarpScript on top of MirrorSettings, adding no fields or operations.
 */
#include "world/warp_script.h"

namespace game {

HOST_REGISTER(WarpScript, MirrorSettings) { t.runs_in_editor(); }

}  // namespace game
