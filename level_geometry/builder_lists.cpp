#include "level_geometry/builder_lists.h"

namespace game {

std::vector<std::vector<host::Ref<host::Component>>> components_of(host::World& world,
                                                                   const std::vector<std::string_view>& names) {
  const auto& registry = host::TypeRegistry::instance();
  std::vector<const host::TypeInfo*> types;
  for (std::string_view n : names) types.push_back(registry.find(n));
  std::vector<std::vector<host::Ref<host::Component>>> out(names.size());
  for (host::Component* c : world.find_components<host::Component>()) {
    const host::TypeInfo* t = registry.type_of(*c);
    if (!t) continue;
    for (size_t i = 0; i < types.size(); ++i)
      if (types[i] && t->is_a(*types[i])) out[i].emplace_back(c);
  }
  return out;
}

}  // namespace game
