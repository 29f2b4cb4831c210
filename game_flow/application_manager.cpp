/*
 * Hands the quit request to the frame driver service and registers Quit as an operation.
 */
#include "game_flow/application_manager.h"

#include "host/app/frame_driver.h"
#include "host/scene/world.h"

namespace game {

void ApplicationManager::Quit() { world().service<host::FrameDriver>().request_quit(); }

HOST_REGISTER(ApplicationManager, host::Component) { t.op("Quit", &ApplicationManager::Quit); }

}  // namespace game
