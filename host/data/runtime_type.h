#pragma once
// Runtime types of what the resource store holds, found by name, with the
// is-assignable test. A name is looked up among the registered types first
// (data objects, components: TypeRegistry), then among the host's asset
// classes ("Asset", "Texture", "Material", ...). Each type knows its base.
//
//   const RuntimeType* t = RuntimeType::find("ResourceDB");
//   t->is_assignable_to(*RuntimeType::of<host::Asset>());  // true
#include <string>
#include <string_view>
#include <typeindex>

namespace host {

class RuntimeType {
 public:
  RuntimeType(std::string name, std::type_index type, const RuntimeType* base)
      : name_(std::move(name)), type_(type), base_(base) {}

  // Null when no type has that name.
  static const RuntimeType* find(std::string_view name);
  // Null for a class neither registered nor one of the asset classes.
  static const RuntimeType* of(std::type_index type);
  template <class T>
  static const RuntimeType* of() {
    return of(std::type_index(typeid(T)));
  }

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  const RuntimeType* base() const { return base_; }
  // This type is `to` or derives from it.
  bool is_assignable_to(const RuntimeType& to) const;

 private:
  std::string name_;
  std::type_index type_;
  const RuntimeType* base_;
};

}  // namespace host
