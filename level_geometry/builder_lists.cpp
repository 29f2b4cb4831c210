#include "level_geometry/builder_lists.h"

#include "level_geometry/mesh_maker.h"

namespace game {

namespace {

// Every component of the world whose registered class is one of `names` or
// derives from it, one list per name; empty while a class is not registered.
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

}  // namespace

void gather_builders(host::World& world, std::vector<host::Ref<MeshMaker>>& meshmakers,
                     std::initializer_list<std::vector<host::Ref<host::Component>>*> lists) {
  meshmakers.clear();
  for (MeshMaker* m : world.find_components<MeshMaker>()) meshmakers.emplace_back(m);
  static const std::vector<std::string_view> kClasses{"left", "right", "back", "front", "bottom", "top", "SubMesh"};
  auto found = components_of(world, std::vector<std::string_view>(kClasses.begin(), kClasses.begin() + lists.size()));
  size_t i = 0;
  for (auto* list : lists) *list = std::move(found[i++]);
}

}  // namespace game
