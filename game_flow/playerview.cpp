/*
 * Registers `playerview` with the host, exposing no fields or operations.
 */
#include "game_flow/playerview.h"

namespace game {

HOST_REGISTER(playerview, host::Component) {}

}  // namespace game
