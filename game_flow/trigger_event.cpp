/*
 * Logs what enters, stays in and leaves a volume, and registers both that component and the
 * event-list holder with the host. The nested event type needs its own registration function
 * because it is a plain record, not a component.
 */
#include "game_flow/trigger_event.h"

#include "host/scene/scene_object.h"

namespace game {

void TriggerEvent::on_volume_enter(host::Collider& other) {
  isTriggered = true;
  log().info(other.object().name + " entered trigger", name());
}

void TriggerEvent::on_volume_stay(host::Collider& other) {
  isTriggered = true;
  log().info(other.object().name + " is within trigger", name());
}

void TriggerEvent::on_volume_exit(host::Collider& other) {
  // One flag serves all contacts, not a count. If two objects are inside and one leaves, it turns
  // false until the other's next stay event sets it again.
  isTriggered = false;
  log().info(other.object().name + " exited trigger", name());
}

HOST_REGISTER(TriggerEvent, host::Component) {
  t.field("isTriggered", &TriggerEvent::isTriggered, "something is inside");
}

// The nested event type is stored under its qualified name.
void AllEventsTrigger::TriggerEvent::host_register_type() {
  static bool done = false;
  if (done) return;
  // Set before the registration work, so a repeated or nested call returns at once.
  done = true;
  auto& info = host::detail::register_type<TriggerEvent, void>("AllEventsTrigger/TriggerEvent",
                                                               host::TypeKind::Record);
  host::TypeBuilder<TriggerEvent> t(info);
  t.field("listeners", &TriggerEvent::listeners, "operations called when the event is raised");
}

HOST_REGISTER(AllEventsTrigger, host::Component) {
  // The record type is registered before the four fields that use it are described.
  AllEventsTrigger::TriggerEvent::host_register_type();
  t.field("Ondisable", &AllEventsTrigger::Ondisable);
  t.field("Onenable", &AllEventsTrigger::Onenable);
  t.field("Onstart", &AllEventsTrigger::Onstart);
  t.field("Onevent", &AllEventsTrigger::Onevent);
  t.hidden("listenersAdded", &AllEventsTrigger::listenersAdded);
}

}  // namespace game
