#pragma once
// The scene-wide lists of builder components that the box builders and the
// inner shell gather at scene start.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "host/scene/component.h"
#include "host/scene/world.h"

namespace game {

class MeshMaker;

// Every box builder of the world into `meshmakers`, and into `lists` the
// components of the classes left, right, back, front, bottom, top and
// SubMesh, in that order, as many lists as are given.
void gather_builders(host::World& world, std::vector<host::Ref<MeshMaker>>& meshmakers,
                     std::initializer_list<std::vector<host::Ref<host::Component>>*> lists);

}  // namespace game
