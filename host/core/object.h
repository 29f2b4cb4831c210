#pragma once
// Base of everything with an instance id that handles can point at: scene
// objects, components and assets.
#include <memory>
#include <string>

#include "host/core/ids.h"

namespace host {

class ObjectBase;

// Shared with every handle; cleared when the object is gone.
struct LifeBlock {
  ObjectBase* ptr = nullptr;
};

class ObjectBase {
 public:
  ObjectBase() : id_(next_instance_id()), life_(std::make_shared<LifeBlock>()) { life_->ptr = this; }
  ObjectBase(const ObjectBase&) = delete;
  ObjectBase& operator=(const ObjectBase&) = delete;
  virtual ~ObjectBase() { life_->ptr = nullptr; }

  int instance_id() const { return id_; }
  const std::shared_ptr<LifeBlock>& life() const { return life_; }

 private:
  int id_;
  std::shared_ptr<LifeBlock> life_;
};

// A handle that tests as unset once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  Ref(T& r) { reset(&r); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    reset(o.get());
  }

  void reset(T* p = nullptr) {
    ptr_ = p;
    life_ = p ? static_cast<const ObjectBase*>(p)->life() : nullptr;
  }
  T* get() const { return (life_ && life_->ptr) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeBlock> life_;
};

template <class T>
Ref<T> ref(T* p) {
  return Ref<T>(p);
}

// Shared data loaded from a file once per run (meshes, textures, clips,
// animator graphs, templates, data objects...). `path` is where it came from,
// or empty for one made in code.
class Asset : public ObjectBase {
 public:
  std::string path;
  std::string name;
};

}  // namespace host
