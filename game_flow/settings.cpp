/*
 * Keeps the first created component and a settings record in statics, while find_settings searches
 * the world and ignores both.
 */
#include "game_flow/settings.h"

#include "host/scene/world.h"

namespace game {

host::Ref<Settings> Settings::instance;
std::shared_ptr<GameSettings> Settings::s;

void Settings::reset_statics() {
  instance.reset();
  s.reset();
}

void Settings::on_create() {
  world().keep_across_loads(object());
  if (!instance)
    instance.reset(this);
  else
    log().warning("A Settings component has already started; this one stays but does not replace it", name());
  // Tested apart from instance, so a later component can still supply the record when the first
  // had none.
  if (!s) s = _settings;
}

Settings* find_settings(host::World& world) { return world.find_component<Settings>(true); }

HOST_REGISTER(Settings, host::Component) {
  t.field("_settings", &Settings::_settings, "the record carried across scenes");
}

}  // namespace game
