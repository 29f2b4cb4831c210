/*
 * Builds the runtime type descriptions behind name and class lookup and the assignability test. A
 * lookup asks the type registry first and falls back to a fixed table of asset classes. Types for
 * registered classes are made on demand, bases first, and kept for the life of the program, so the
 * returned pointers can be stored.
 */
#include "host/data/runtime_type.h"

#include <map>
#include <memory>
#include <vector>

#include "host/anim/animator_graph.h"
#include "host/audio/audio.h"
#include "host/data/data_object.h"
#include "host/data/template.h"
#include "host/reflect/registry.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/texture.h"

namespace host {
namespace {

// The host's asset classes, each after its base.
class AssetClasses {
 public:
  AssetClasses() {
    const RuntimeType* asset = add<Asset>("Asset", nullptr);
    add<Texture>("Texture", asset);
    add<Sprite>("Sprite", asset);
    add<Material>("Material", asset);
    add<Shader>("Shader", asset);
    add<Mesh>("Mesh", asset);
    add<AudioClip>("AudioClip", asset);
    add<AnimatorGraph>("AnimatorGraph", asset);
    add<TextAsset>("TextAsset", asset);
    add<Template>("Template", asset);
    add<DataObject>("DataObject", asset);
  }
  const RuntimeType* find(std::string_view name) const {
    for (const auto& t : types_)
      if (t->name() == name) return t.get();
    return nullptr;
  }
  const RuntimeType* find(std::type_index type) const {
    for (const auto& t : types_)
      if (t->type() == type) return t.get();
    return nullptr;
  }

 private:
  template <class T>
  const RuntimeType* add(const char* name, const RuntimeType* base) {
    types_.push_back(std::make_unique<RuntimeType>(name, std::type_index(typeid(T)), base));
    return types_.back().get();
  }
  // Held by pointer so that a type's address survives growth of the vector; derived types and
  // callers keep that address.
  std::vector<std::unique_ptr<RuntimeType>> types_;
};

const AssetClasses& asset_classes() {
  static const AssetClasses classes;
  return classes;
}

// One runtime type per registered type, made on first use. A registered
// root class that is also an asset class (DataObject) continues with that
// class's base, so data objects are assets.
const RuntimeType* of_registered(const TypeInfo& info) {
  static std::map<const TypeInfo*, std::unique_ptr<RuntimeType>> made;
  if (auto it = made.find(&info); it != made.end()) return it->second.get();
  const RuntimeType* base = nullptr;
  // The base is made first, by recursion up to a class without a registered base. For DataObject
  // the table's entry supplies Asset as base, not itself.
  if (info.base)
    base = of_registered(*info.base);
  else if (const RuntimeType* same = asset_classes().find(info.type))
    base = same->base();
  auto [it, added] = made.emplace(&info, std::make_unique<RuntimeType>(info.name, info.type, base));
  return it->second.get();
}

}  // namespace

const RuntimeType* RuntimeType::find(std::string_view name) {
  if (const TypeInfo* info = TypeRegistry::instance().find(name)) return of_registered(*info);
  return asset_classes().find(name);
}

const RuntimeType* RuntimeType::of(std::type_index type) {
  if (const TypeInfo* info = TypeRegistry::instance().find(type)) return of_registered(*info);
  return asset_classes().find(type);
}

bool RuntimeType::is_assignable_to(const RuntimeType& to) const {
  // Comparing the class as well as the address matters because one class can have two
  // descriptions: DataObject has one in the asset table and, once registered, another in `made`.
  for (const RuntimeType* t = this; t; t = t->base_)
    if (t == &to || t->type_ == to.type_) return true;
  return false;
}

}  // namespace host
