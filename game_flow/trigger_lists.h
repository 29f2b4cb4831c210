#pragma once
// Scene checks shared by the volumes that keep parallel lists: a bool or
// float list shorter than the object list it goes with, or an unset entry in
// an object list, is a scene error. It is reported once when the scene
// starts; at run time a missing entry counts as unset and is never read.
#include <string>
#include <vector>

#include "host/core/object.h"
#include "host/scene/component.h"

namespace game::trigger_lists {

inline bool flag(const std::vector<bool>& list, size_t i) { return i < list.size() && list[i]; }

class Check {
 public:
  Check(const host::Component& owner, std::string type) : owner_(owner), type_(std::move(type)) {}

  void parallel(const char* list, size_t list_size, const char* objects, size_t object_count) const {
    if (list_size >= object_count) return;
    owner_.log().error(type_ + ": " + list + " has " + std::to_string(list_size) + " entries for the " +
                           std::to_string(object_count) + " of " + objects + "; the missing ones count as unset",
                       owner_.name());
  }

  template <class T>
  void refs(const char* list, const std::vector<host::Ref<T>>& refs) const {
    for (size_t i = 0; i < refs.size(); ++i)
      if (!refs[i])
        owner_.log().error(type_ + ": entry " + std::to_string(i) + " of " + list + " is unset; it is skipped",
                           owner_.name());
  }

 private:
  const host::Component& owner_;
  std::string type_;
};

}  // namespace game::trigger_lists
