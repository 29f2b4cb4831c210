#pragma once
// TriggerEvent: a diagnostic volume that logs its contacts.
// AllEventsTrigger: holds four event lists for the scene editor; nothing
// raises them.
#include <vector>

#include "host/physics/collider.h"
#include "host/scene/component.h"
#include "host/ui/ui_call.h"

namespace game {

class TriggerEvent : public host::Component {
  HOST_TYPE(TriggerEvent)
 public:
  bool isTriggered = false;

  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;
};

class AllEventsTrigger : public host::Component {
  HOST_TYPE(AllEventsTrigger)
 public:
  // An event whose listeners take an object and the host's event data.
  struct TriggerEvent {
    using host_record_tag = void;
    static void host_register_type();
    std::vector<host::ui::UiCall> listeners;
  };

  TriggerEvent Ondisable, Onenable, Onstart, Onevent;
  bool listenersAdded = false;
};

}  // namespace game
