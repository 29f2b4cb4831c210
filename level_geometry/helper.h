#pragma once
// Tag search over an object and its descendants.
#include <optional>
#include <string_view>
#include <vector>

#include "host/scene/scene_object.h"

namespace game {

struct Helper {
  // The components of kind T on `parent` and its descendants (depth first;
  // inactive objects only with force_active) whose objects carry `tag`.
  // Nothing when there is no parent or tag, or no component of kind T at all;
  // an empty list when there are some but none carries the tag.
  template <class T>
  static std::optional<std::vector<T*>> FindComponentsInChildrenWithTag(const host::SceneObject* parent,
                                                                        std::string_view tag, bool force_active) {
    if (!parent || tag.empty()) return std::nullopt;
    std::vector<T*> all = parent->get_all_in_children<T>(force_active);
    if (all.empty()) return std::nullopt;
    std::erase_if(all, [tag](T* c) { return !c->object().compare_tag(tag); });
    return all;
  }
  // The first such component; null also when there is no parent or tag.
  template <class T>
  static T* FindComponentInChildWithTag(const host::SceneObject* parent, std::string_view tag, bool force_active) {
    if (!parent || tag.empty()) return nullptr;
    for (T* c : parent->get_all_in_children<T>(force_active))
      if (c->object().compare_tag(tag)) return c;
    return nullptr;
  }
};

}  // namespace game
