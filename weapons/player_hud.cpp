/*
 * Finds the player_health component and works on it by name through the type registry. Each search
 * depends on the type being registered: if it is not, the finders return null and is_dead returns
 * false.
 */
#include "weapons/player_hud.h"

#include "host/reflect/registry.h"
#include "host/scene/world.h"

namespace game::player_hud {

namespace {
const host::TypeInfo* hud_type() { return host::TypeRegistry::instance().find(kTypeName); }
}  // namespace

// Types derived from player_health count as well.
bool is_player_health(const host::Component* c) {
  const host::TypeInfo* want = hud_type();
  if (!c || !want) return false;
  const host::TypeInfo* t = host::TypeRegistry::instance().type_of(*c);
  return t && t->is_a(*want);
}

host::Component* on(const host::SceneObject& object) {
  for (const auto& c : object.components())
    if (is_player_health(c.get())) return c.get();
  return nullptr;
}

host::Component* find(host::World& world) {
  if (!hud_type()) return nullptr;
  host::Component* out = nullptr;
  // The visit is not stopped at a match; testing `out` keeps the first one found.
  world.visit([&](host::SceneObject& o) {
    if (!out && o.active_in_hierarchy()) out = on(o);
  });
  return out;
}

void call(host::Component* hud, std::string_view op, const host::Arg& arg) {
  if (hud) hud->call(op, arg);
}

bool is_dead(const host::Component* hud) {
  if (!is_player_health(hud)) return false;
  const host::TypeInfo* t = host::TypeRegistry::instance().type_of(*hud);
  // A missing field, or one that is not a bool, reads as not dead.
  const host::FieldInfo* f = t ? t->find_field("isDead") : nullptr;
  if (!f) return false;
  host::Value v = f->get(static_cast<const host::ObjectBase*>(hud));
  return v.kind() == host::Value::Kind::Bool && v.as_bool();
}

}  // namespace game::player_hud
