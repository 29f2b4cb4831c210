#pragma once
// Gives the scenes access to the one GameSettings record. Sits on the object
// named "GlobalSettings", which survives scene loads.
#include <memory>

#include "game_flow/game_settings.h"
#include "host/scene/component.h"

namespace game {

class Settings : public host::Component {
  HOST_TYPE(Settings)
 public:
  std::shared_ptr<GameSettings> _settings;

  // The first settings component that started, and its record. The handle
  // clears itself when that component is destroyed.
  static host::Ref<Settings> instance;
  static std::shared_ptr<GameSettings> s;
  // Forgets both (a new run, or a test).
  static void reset_statics();

  void on_create() override;
};

// The first Settings component of the world (active or not), or null.
Settings* find_settings(host::World& world);

}  // namespace game
