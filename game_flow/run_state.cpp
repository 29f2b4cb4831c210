// The game's process-wide state (the carried-over record, the save and
// option lists, the loading screen's request) belongs to one run of the
// game: it is reset whenever a world starts a new run.
#include "game_flow/game_save.h"
#include "game_flow/loading_screen_manager.h"
#include "game_flow/save_load.h"
#include "game_flow/settings.h"
#include "host/scene/run_reset.h"

namespace game {

namespace {

void reset_run_state() {
  Settings::reset_statics();
  SaveLoad::reset();
  SaveLoadGame::reset();
  LoadingScreenManager::reset_statics();
}

[[maybe_unused]] const bool registered = (host::add_run_reset(&reset_run_state), true);

}  // namespace

}  // namespace game
