/*
 * Passes the given index straight to the scene manager service and registers the call as an
 * operation.
 */
#include "game_flow/demo_finish_trigger.h"

#include "host/app/scene_manager.h"
#include "host/scene/world.h"

namespace game {

void DemoFinishTrigger::LoadSceneByIndex(int index) { world().service<host::SceneManager>().load(index); }

HOST_REGISTER(DemoFinishTrigger, host::Component) { t.op("LoadSceneByIndex", &DemoFinishTrigger::LoadSceneByIndex); }

}  // namespace game
