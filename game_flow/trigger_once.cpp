/*
 * Sets off a list of story events from an accepted contact. contact() checks that the volume is
 * armed and who touched it, then fire_all() starts the SceneTrigger of each listed object and
 * passes it this volume's object. Disable() comes after, so the events start before the volume is
 * switched off.
 */
#include "game_flow/trigger_once.h"

#include "game_flow/scene_trigger.h"

namespace game {

void Trigger_Once::on_start() { start_trigger(); }

void Trigger_Once::contact(host::Collider& other) {
  if (!armed()) return;
  if (playerCanTrigger && is_player_contact(other)) {
    fire_all();
    Disable();
  }
  if (npcCanTrigger && is_npc_contact(other)) {
    fire_all();
    Disable();
  }
}

void Trigger_Once::fire_all() {
  // Copied: a story event may change this volume's list.
  std::vector<host::Ref<host::SceneObject>> targets = GameObjectsToTrigger;
  // Empty entries and objects without a SceneTrigger are skipped without a message; the others
  // still fire, in list order.
  for (const auto& target : targets) {
    auto* event = target ? target->get<SceneTrigger>() : nullptr;
    if (event) event->TimedTriggerStart(&object());
  }
}

HOST_REGISTER(Trigger_Once, trigger) {
  t.field("onTriggerEnter", &Trigger_Once::onTriggerEnter, "act on contact enter");
  t.field("onTriggerStay", &Trigger_Once::onTriggerStay, "act on contact stay");
  t.field("onTriggerExit", &Trigger_Once::onTriggerExit, "act on contact exit");
  t.field("npcCanTrigger", &Trigger_Once::npcCanTrigger, "NPC contacts set it off");
  t.field("playerCanTrigger", &Trigger_Once::playerCanTrigger, "player contacts set it off");
  t.field("GameObjectsToTrigger", &Trigger_Once::GameObjectsToTrigger, "objects whose story events are fired");
}

}  // namespace game
