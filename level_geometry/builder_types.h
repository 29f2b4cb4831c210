#pragma once
// The short type names the level geometry builders write their fields with.
#include <memory>

#include "host/core/object.h"
#include "host/data/template.h"
#include "host/scene/component.h"

namespace game {

struct BuilderTypes {
  template <class T>
  using Ref = host::Ref<T>;
  using Object = Ref<host::SceneObject>;
  using Template = std::shared_ptr<host::Template>;
  // Components of builder classes that are looked up by their type name.
  using AnyComponent = Ref<host::Component>;
};

}  // namespace game
