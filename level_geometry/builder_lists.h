#pragma once
// The scene-wide lists of builder components that the box builders and the
// inner shell gather at scene start.
#include <string_view>
#include <vector>

#include "host/scene/component.h"
#include "host/scene/world.h"

namespace game {

// Every component of the world whose registered class is one of `names` or
// derives from it, one list per name; empty while a class is not registered.
std::vector<std::vector<host::Ref<host::Component>>> components_of(host::World& world,
                                                                   const std::vector<std::string_view>& names);

}  // namespace game
