#pragma once
// Scene objects and their transforms.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/core/math.h"
#include "host/core/object.h"
#include "host/scene/component.h"

namespace host {

class World;
class Scene;

class Transform final : public Component {
  HOST_TYPE(Transform)
 public:
  // Local pose, relative to the parent.
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
  void set_local_position(Vec3 p);
  void set_local_rotation(Quat q);
  void set_local_scale(Vec3 s);
  void set_local_euler_angles(Vec3 e) { set_local_rotation(Quat::euler(e)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossy_scale() const;
  Vec3 euler_angles() const { return rotation().euler_angles(); }
  void set_position(Vec3 p);
  void set_rotation(Quat q);
  void set_euler_angles(Vec3 e) { set_rotation(Quat::euler(e)); }
  void set_position_and_rotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  // Turns so that forward points at `target`.
  void look_at(Vec3 target, Vec3 up = Vec3::up());
  void translate(Vec3 delta_world) { set_position(position() + delta_world); }
  void rotate(Vec3 euler_local);

  Mat4 local_to_world() const { return pose().matrix; }
  Mat4 world_to_local() const;
  Vec3 transform_point(Vec3 local) const { return pose().matrix.multiply_point3x4(local); }
  Vec3 inverse_transform_point(Vec3 world) const { return world_to_local().multiply_point3x4(world); }
  Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
  Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int child_count() const { return static_cast<int>(children_.size()); }
  Transform* child(int i) const;
  // Direct child by object name (or a "a/b" path); null when none.
  Transform* find(std::string_view path) const;
  Transform& root();
  bool is_child_of(const Transform& ancestor) const;  // true for itself too
  int sibling_index() const;
  void set_sibling_index(int i);

  // Re-parents; with keep_world the world pose stays, otherwise the local pose does.
  void set_parent(Transform* parent, bool keep_world = true);
  void detach_children();

  // Changes when this transform or an ancestor moved; physics and renderers
  // compare it to what they last saw. Writing the value a transform already
  // has changes nothing.
  uint64_t change_stamp() const;
  // The newest stamp any transform has taken: unchanged means no transform
  // anywhere moved since it was last read.
  static uint64_t latest_stamp();
  // Changes whenever any transform changes its parent.
  static uint64_t hierarchy_version();

 private:
  friend class World;
  friend class SceneObject;
  // The world pose, kept until this transform or an ancestor moves.
  struct Pose {
    Mat4 matrix;
    Quat rotation;
    Vec3 scale;
    uint64_t stamp = 0;   // change_stamp() it was made at; 0: none yet
    uint64_t latest = 0;  // latest_stamp() when last found current
    bool has_inverse = false;
    Mat4 inverse;
  };
  const Pose& pose() const;
  void touch();
  // What change_stamp() reads first, side by side: physics asks every step.
  Transform* parent_ = nullptr;
  uint64_t stamp_ = 0;
  // change_stamp() as of latest_stamp() == memo_latest_.
  mutable uint64_t memo_latest_ = 0, memo_stamp_ = 0;
  Vec3 local_position_;
  Quat local_rotation_;
  Vec3 local_scale_ = Vec3::one();
  std::vector<Transform*> children_;
  mutable Pose pose_;
};

class SceneObject final : public ObjectBase {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool is_static = false;

  ~SceneObject() override;

  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  Scene* scene() const { return scene_; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool on);
  bool compare_tag(std::string_view t) const { return tag == t; }
  // Marked for destruction at the end of the frame.
  bool pending_destroy() const { return pending_destroy_; }

  // Components, Transform first.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* add() {
    auto c = std::make_unique<T>();
    T* p = c.get();
    attach(std::move(c));
    return p;
  }
  // Adds a component of a registered type by name; null when unknown.
  Component* add(std::string_view type_name);
  Component* add(std::unique_ptr<Component> c) { return attach(std::move(c)); }

  // Look-ups include subclasses and go in component order; "children" and
  // "parents" include the object itself and go depth first.
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (T* p = as<T>(*c); p && !c->destroyed_) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_all() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (T* p = as<T>(*c); p && !c->destroyed_) out.push_back(p);
    return out;
  }
  // The component as a T, or null: by the registry's type ids for a
  // registered component class, otherwise by a cast.
  template <class T>
  static T* as(Component& c) {
    if constexpr (std::is_base_of_v<Component, T>) {
      const int id = TypeRegistry::instance().component_id<std::remove_cv_t<T>>();
      if (id >= 0) return c.is_kind(id) ? static_cast<T*>(&c) : nullptr;
    }
    return dynamic_cast<T*>(&c);
  }
  template <class T>
  T* get_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* p = get<T>()) return p;
    for (Transform* ch : transform_->children())
      if (T* p = ch->object().get_in_children<T>(include_inactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_all_in_children(bool include_inactive = false) const {
    std::vector<T*> out;
    collect_in_children<T>(out, include_inactive);
    return out;
  }
  template <class T>
  T* get_in_parents(bool include_inactive = false) const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (include_inactive || t->object().active_in_hierarchy())
        if (T* p = t->object().get<T>()) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_all_in_parents(bool include_inactive = false) const {
    std::vector<T*> out;
    for (const Transform* t = transform_; t; t = t->parent())
      if (include_inactive || t->object().active_in_hierarchy())
        for (T* p : t->object().get_all<T>()) out.push_back(p);
    return out;
  }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  SceneObject() = default;
  Component* attach(std::unique_ptr<Component> c);
  template <class T>
  void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (T* p : get_all<T>()) out.push_back(p);
    for (Transform* ch : transform_->children()) ch->object().collect_in_children<T>(out, include_inactive);
  }

  World* world_ = nullptr;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool pending_destroy_ = false;
  bool created_ = false;  // components got their creation step
  bool in_batch_ = false;  // waits in the world's open batch
  size_t slot_ = 0;       // index in the world's object table
};

template <class T>
T* Component::get() const {
  return owner_->get<T>();
}
template <class T>
T* Component::get_in_children(bool include_inactive) const {
  return owner_->get_in_children<T>(include_inactive);
}
template <class T>
T* Component::get_in_parents(bool include_inactive) const {
  return owner_->get_in_parents<T>(include_inactive);
}

}  // namespace host
